/*
 * Checks the order in which the engine calls a behaviour's methods, from creation through frames
 * to destruction, and how activation, enabling, parents and templates change it. Probe appends
 * each call to one global list; a test acts on objects, runs frames and compares the list. The
 * world steps 0.02 seconds a frame, so one fixed step falls in each frame and delays can be
 * counted in frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Templates.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {
// Lives outside the probes, so the calls made while a probe is destroyed can still be read
// afterwards.
std::vector<std::string> gCalls;

class Probe : public Behaviour {
 public:
  // AddComponent on an active object calls Awake at once, so an id assigned to its result appears
  // only in later calls.
  std::string id = "p";
  void Awake() override { gCalls.push_back(id + ".Awake"); }
  void OnEnable() override { gCalls.push_back(id + ".OnEnable"); }
  void Start() override { gCalls.push_back(id + ".Start"); }
  void Update() override { gCalls.push_back(id + ".Update"); }
  void LateUpdate() override { gCalls.push_back(id + ".LateUpdate"); }
  void FixedUpdate() override { gCalls.push_back(id + ".FixedUpdate"); }
  void OnDisable() override { gCalls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { gCalls.push_back(id + ".OnDestroy"); }
};

using Calls = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { gCalls.clear(); }
  test::TestWorld w{0.02f};
};
}  // namespace

TEST_F(Lifecycle, FrameOrderFromCreationToDestroy) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Probe>();
  EXPECT_EQ(gCalls, (Calls{"p.Awake", "p.OnEnable"}));
  gCalls.clear();
  w.Frame();  // one fixed step of 0.02 in a 0.02 frame
  EXPECT_EQ(gCalls, (Calls{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
  gCalls.clear();
  Destroy(go);
  EXPECT_EQ(gCalls, Calls{});  // at the end of the frame, not at once
  // Destroy has only scheduled the removal, so go is still valid here; the Ref turns false once
  // the object has gone.
  Ref<GameObject> ref(go);
  w.Frame();
  EXPECT_EQ(gCalls,
            (Calls{"p.FixedUpdate", "p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, InactiveParentDefersAwakeUntilActivated) {
  auto* parent = GameObject::Create("parent");
  parent->SetActive(false);
  auto* child = GameObject::Create("child", &parent->transform());
  child->AddComponent<Probe>();
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  w.Frames(2);
  EXPECT_EQ(gCalls, Calls{});
  parent->SetActive(true);
  EXPECT_EQ(gCalls, (Calls{"p.Awake", "p.OnEnable"}));
  gCalls.clear();
  parent->SetActive(false);
  EXPECT_EQ(gCalls, (Calls{"p.OnDisable"}));
  gCalls.clear();
  parent->SetActive(true);  // Awake only once; Start still pending until a frame runs
  w.Frame();
  EXPECT_EQ(gCalls, (Calls{"p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledBehaviourSkipsFrameCallsAndStartWaits) {
  auto* p = GameObject::Create("a")->AddComponent<Probe>();
  // Awake and OnEnable have already run inside AddComponent, but no frame has, so Start is still
  // pending and has to wait for the behaviour to be enabled again.
  p->SetEnabled(false);
  gCalls.clear();
  w.Frames(2);
  EXPECT_EQ(gCalls, Calls{});
  p->SetEnabled(true);
  w.Frame();
  EXPECT_EQ(gCalls, (Calls{"p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

TEST_F(Lifecycle, HierarchyFindsAndReparenting) {
  auto* root = GameObject::Create("Canvas");
  auto* menu = GameObject::Create("MainMenu", &root->transform());
  auto* play = GameObject::Create("Play", &menu->transform());
  play->tag = "Player";
  EXPECT_EQ(GameObject::Find("Canvas/MainMenu/Play"), play);
  EXPECT_EQ(GameObject::Find("Play"), play);
  EXPECT_EQ(GameObject::FindWithTag("Player"), play);
  EXPECT_EQ(play->path(), "Canvas/MainMenu/Play");
  menu->SetActive(false);
  EXPECT_EQ(GameObject::Find("Play"), nullptr);  // finds only active objects
  // A search from a transform goes down by child names and, unlike GameObject::Find, also reaches
  // inactive objects.
  EXPECT_EQ(root->transform().Find("MainMenu/Play"), &play->transform());

  root->transform().SetPosition({10, 0, 0});
  // A yaw of 90 turns local +z to world +x, so play at local z 1 under a root at x 10 ends up at x
  // 11.
  root->transform().SetRotation(math::Euler(0, 90, 0));
  play->transform().SetLocalPosition({0, 0, 1});
  EXPECT_NEAR(play->transform().position().x, 11.f, 1e-4f);
  play->transform().SetParent(nullptr);  // world position stays
  EXPECT_NEAR(play->transform().position().x, 11.f, 1e-4f);
  EXPECT_EQ(play->parent(), nullptr);
  // Its own flag was never cleared; only the inactive menu above it had held it back.
  EXPECT_TRUE(play->activeInHierarchy());
}

TEST_F(Lifecycle, DelayedDestroyAndComponentDestroy) {
  auto* go = GameObject::Create("a");
  auto* p = go->AddComponent<Probe>();
  Ref<Probe> ref(p);
  // At 0.02 a frame, 0.1 seconds is reached in the fifth frame.
  Destroy(go, 0.1f);
  w.Frames(4);  // 0.08 s
  EXPECT_TRUE(ref);
  w.Frame();
  EXPECT_FALSE(ref);

  auto* keep = GameObject::Create("b");
  auto* q = keep->AddComponent<Probe>();
  Ref<Probe> qref(q);
  // Destroying a component leaves its object in place, only without that component.
  Destroy(q);
  w.Frame();
  EXPECT_FALSE(qref);
  EXPECT_EQ(keep->GetComponent<Probe>(), nullptr);
}

TEST_F(Lifecycle, InstantiateAwakesAfterTheCopyIsPlaced) {
  Vector3 seenAt{-1.f};
  struct Spy : Behaviour {
    Vector3* out = nullptr;
    int value = 0;
    // `out` is null until the builder sets it, so an Awake run inside AddComponent would write
    // through a null pointer. Run after placing, it adds position (5,0,0) and value 1 on each
    // axis, giving (6,1,1).
    void Awake() override { *out = transform().position() + Vector3(static_cast<float>(value)); }
  };
  Templates::Register("spy", [&] {
    auto* go = GameObject::Create("spy");
    auto* s = go->AddComponent<Spy>();
    s->out = &seenAt;
    s->value = 1;  // set after AddComponent, yet Awake must see it
    return go;
  });
  GameObject* copy = Instantiate(Templates::Get("spy"), {5, 0, 0}, Quaternion(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(seenAt, Vector3(6, 1, 1));
  EXPECT_FALSE(Templates::Get("nothing"));
}

TEST_F(Lifecycle, DisablingOthersDuringUpdateIsSafe) {
  struct Killer : Behaviour {
    Ref<GameObject> victim;
    void Update() override {
      // The Ref empties once the victim is destroyed, so in the following frames Update stops
      // here.
      if (!victim) return;
      victim->SetActive(false);
      Destroy(victim.get());
    }
  };
  auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
  auto* victim = GameObject::Create("victim");
  victim->AddComponent<Probe>()->id = "v";
  w.Frame();  // both started
  gCalls.clear();
  killer->victim = victim;
  // In the first of these frames FixedUpdate runs before any Update, so the victim still gets it.
  // The killer's Update then disables the victim, which loses its Update and LateUpdate, and
  // OnDestroy follows at the end of the frame.
  w.Frames(3);
  // The victim updates after the killer; once disabled it gets no more frame calls.
  EXPECT_EQ(gCalls, (Calls{"v.FixedUpdate", "v.OnDisable", "v.OnDestroy"}));
  EXPECT_FALSE(killer->victim);
}

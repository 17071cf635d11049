// The game's own animation data: every file loads, and the hero graphs behave as the hero
// controller expects (state names, gait speeds, the pick-up callbacks and graph swap).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/AnimContent.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace mc;

namespace {

const char* const kGraphs[] = {"hero_common", "hero_base",      "hero_base_carry",
                               "hero_fly",    "hero_fly_carry", "hero_climb",
                               "hero_swim",   "enemy_robot",    "person"};

TEST(AnimContent, EveryGraphAndClipSetLoads) {
  for (const char* name : kGraphs) EXPECT_NO_THROW(AnimContent::Controller(name)) << name;
  for (const char* name : {"enemy_robot", "people", "traffic"})
    EXPECT_NO_THROW(AnimContent::Clips(name)) << name;
  // Comparing the two results checks that a second request returns the same controller, not an
  // equal copy.
  EXPECT_EQ(AnimContent::Controller("hero_base"), AnimContent::Controller("hero_base"));  // shared
}

// Files that only some pieces of the game play are checked when the game starts all the same.
TEST(AnimContent, LoadAllChecksEveryFileOfTheFolder) {
  // Works on a copy of the animation folder, so that one file can be damaged without touching the
  // real content.
  test::TempDir dir;
  std::filesystem::copy(AnimContent::root(), dir.path(), std::filesystem::copy_options::recursive);
  AnimContent::SetRoot(dir.path());
  EXPECT_NO_THROW(AnimContent::LoadAll());
  // Overwrites the clip set with JSON that parses but has a number where the clip's name belongs.
  std::ofstream(dir.path() / "clips" / "people.json")
      << R"({"name": "people", "clips": [{"name": 1}]})";
  // The first LoadAll has already read the good file; clearing the cache makes the second one read
  // the damaged one.
  AnimContent::ClearCache();
  // Caught by hand instead of with EXPECT_THROW because the message is checked too: it has to name
  // the file, the place in the JSON and that something else was expected there.
  try {
    AnimContent::LoadAll();
    ADD_FAILURE() << "a bad clip set was not noticed";
  } catch (const AnimationDataError& e) {
    EXPECT_NE(std::string(e.what()).find("people.json: clips[0].name: expected"), std::string::npos)
        << e.what();
  }
  // The root is shared by the whole test program, so it is put back for the tests that run after
  // this one.
  AnimContent::SetRoot(ContentDir() / "anim");
}

// The hero swaps between these graphs while playing and sets the same parameters by name on
// whichever is active, so each must have the full list. A negative index means the name was not
// found.
TEST(AnimContent, HeroGraphsShareTheHerosParametersAndLayers) {
  const char* params[] = {"AxisX",   "AxisY",     "Grounded", "Jump",      "CanLand", "Balancing",
                          "Walking", "Sprinting", "Sneaking", "Dance",     "Pull",    "Push",
                          "Throw",   "StandUp",   "PickUp",   "Evade_F",   "Evade_B", "Evade_L",
                          "Evade_R", "WallRunL",  "WallRunR", "WallRunUp", "RandomM", "Top",
                          "Sword",   "Bow",       "Rifle",    "Pistol"};
  for (const char* graph :
       {"hero_base", "hero_base_carry", "hero_fly", "hero_fly_carry", "hero_climb", "hero_swim"}) {
    auto c = AnimContent::Controller(graph);
    for (const char* p : params) EXPECT_GE(c->FindParameter(p), 0) << graph << " lacks " << p;
    // An ASSERT, because the next lines index layers 1 and 2 and would read past the end of a
    // shorter list.
    ASSERT_GE(c->layers().size(), 3u) << graph;
    EXPECT_TRUE(c->layers()[1].ikPass) << graph;  // feet placement
    EXPECT_TRUE(c->layers()[2].ikPass) << graph;  // aim look
  }
  auto base = AnimContent::Controller("hero_base");
  for (const char* s : {"WalkTree.TreeW", "SprintTree.TreeS", "SneakTree.TreeSn", "WallRun.RunL",
                        "WallRun.RunR", "WallRun.RunUp"})
    EXPECT_GE(base->FindState(0, s), 0) << s;
}

// Plays the hero's part for the graph: it records the animation events in the order they arrive,
// feeds in the ground test and adds up the root motion.
class HeroStandIn : public Behaviour, public AnimationEventReceiver {
 public:
  std::vector<std::string> calls;
  HeroStandIn() {
    AddAnimationEvent("SwitchPersonInHand", [this] { calls.push_back("SwitchPersonInHand"); });
    AddAnimationEvent("HasPickedUp", [this] { calls.push_back("HasPickedUp"); });
    AddAnimationEvent("HandleLandingEffect", [this] { calls.push_back("HandleLandingEffect"); });
    // Does the hero's share of the pick-up: it ends the request and swaps in the carrying graph.
    // Nothing else in these tests makes that swap, so the pick-up test depends on it.
    AddAnimationEvent("pickupAnimHandler", [this] {
      calls.push_back("pickupAnimHandler");
      auto* a = GetComponent<Animator>();
      a->SetBool("PickUp", false);
      a->SetRuntimeAnimatorController(AnimContent::Controller("hero_base_carry"));
    });
  }
  Vector3 moved{0.f};
  // As the hero does on each physics step: the ground test result goes to the graph.
  void FixedUpdate() override {
    // Written again on each physics step, so a test must change `grounded` and not the parameter,
    // which would be overwritten.
    GetComponent<Animator>()->SetBool("Grounded", grounded);
    GetComponent<Animator>()->SetBool("CanLand", true);
  }
  bool grounded = true;
  // The sum is never reset; SpeedWith takes the difference between two readings.
  void OnAnimatorMove() override { moved += GetComponent<Animator>()->deltaPosition(); }
};

class HeroGraph : public test::AnimWorld {
 protected:
  void SetUp() override {
    go = GameObject::Create("robot");
    anim = go->AddComponent<Animator>(AnimContent::Controller("hero_base"));
    hero = go->AddComponent<HeroStandIn>();
  }
  // Lets the gait settle for 25 frames, checks the state, then returns the distance covered in the
  // next 50. It is a distance and not a speed, but every gait gets the same 50 frames, so the
  // results compare as speeds do. The gait's flag is cleared at the end while AxisY stays at 1, so
  // the next gait is entered from a moving hero.
  float SpeedWith(const char* gait, const char* expectState) {
    if (gait) anim->SetBool(gait, true);
    anim->SetFloat("AxisY", 1.f);
    w.Frames(25);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName(expectState)) << expectState;
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsTag("MoveTree"));
    Vector3 before = hero->moved;
    w.Frames(50);
    if (gait) anim->SetBool(gait, false);
    return glm::length(hero->moved - before);
  }
  GameObject* go = nullptr;
  Animator* anim = nullptr;
  HeroStandIn* hero = nullptr;
};

// Only the order of the gaits is fixed, sprint over run over walk over sneak, so clips can be
// retuned freely within it. The last check makes sure that even sneaking really moves.
TEST_F(HeroGraph, GaitsRunAtTheirOwnSpeeds) {
  float run = SpeedWith(nullptr, "MoveTree.TreeM");
  float walk = SpeedWith("Walking", "WalkTree.TreeW");
  float sprint = SpeedWith("Sprinting", "SprintTree.TreeS");
  float sneak = SpeedWith("Sneaking", "SneakTree.TreeSn");
  EXPECT_GT(sprint, run);
  EXPECT_GT(run, walk);
  EXPECT_GT(walk, sneak);
  EXPECT_GT(sneak, 0.3f);
}

TEST_F(HeroGraph, PickUpCallsBackInOrderAndEndsInTheCarryingGraph) {
  w.Frames(5);
  anim->SetBool("PickUp", true);
  w.Seconds(3.0);
  // Compares the whole list, so a missing, repeated or misplaced call fails, as does a stray
  // landing effect.
  EXPECT_EQ(hero->calls,
            (std::vector<std::string>{"SwitchPersonInHand", "HasPickedUp", "pickupAnimHandler"}));
  EXPECT_EQ(anim->runtimeAnimatorController(), AnimContent::Controller("hero_base_carry"));
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsTag("MoveTree"));
}

TEST_F(HeroGraph, AFallEndsInALandingWithItsEffect) {
  hero->grounded = false;
  // Long enough for the graph to leave the ground state and settle in the fall before the landing
  // is asked for.
  w.Frames(30);
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Air.Fall"));
  hero->grounded = true;
  w.Frames(20);
  // The effect must have come exactly once by now; the return to the move tree is given 30 more
  // frames.
  EXPECT_EQ(hero->calls, (std::vector<std::string>{"HandleLandingEffect"}));
  w.Frames(30);
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("MoveTree.TreeM"));
}

// Each case raises one flag and expects a state with the given tag. RandomM is set every time, and
// only the dance uses a value other than 0.
TEST_F(HeroGraph, JumpAndOneShotsReachTheTagsTheHeroResetsBy) {
  struct Case {
    const char* flag;
    int randomM;
    const char* tag;
  } cases[] = {{"Jump", 0, "Jump"},       {"Dance", 2, "Dance"},   {"Pull", 0, "Action"},
               {"StandUp", 0, "StandUp"}, {"Evade_F", 0, "Evade"}, {"WallRunL", 0, "WallRun"}};
  for (auto& c : cases) {
    // The loop lowers no flag itself, so each case relies on Rebind to begin from a fresh graph.
    anim->Rebind();
    anim->SetInteger("RandomM", c.randomM);
    anim->SetBool(c.flag, true);
    w.Frames(15);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsTag(c.tag)) << c.flag;
    // With no transition running, the tag belongs to a state that has been fully reached within
    // the 15 frames.
    EXPECT_FALSE(anim->IsInTransition(0)) << c.flag;
  }
  // Checked once for all cases: a logged complaint about something that does not exist fails the
  // test even if every tag matched.
  EXPECT_FALSE(Log::Contains("does not exist"));
}

}  // namespace

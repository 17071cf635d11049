/*
 * Covers movement that comes from the animation. A state's velocity samples are blended by the
 * current parameters, scaled by time and turned into deltaPosition and deltaRotation, which the
 * Animator applies to the transform itself unless an enabled behaviour on the object has an
 * OnAnimatorMove. In that case the behaviour does the moving and the animator keeps off, so the
 * motion is never applied twice. Many tests run 50 frames of 0.02 s, so that the distance covered
 * equals the speed per second.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace mc;

namespace {

// TreeM spreads its samples over two axes, with rest in the middle: forward 4, back 2 and sideways
// 3 units per second. TreeW uses AxisY alone and tops out at 1.5. The transition from walk to run
// is the one with a real fade, of 1 s, while the others switch at once. Turn rotates 45 degrees
// per second and runs at speed 2.
constexpr const char* kGraph = R"({
  "name": "rm",
  "parameters": [{"name": "AxisX", "type": "Float"}, {"name": "AxisY", "type": "Float"},
                 {"name": "Walking", "type": "Bool"}, {"name": "Spin", "type": "Bool"}],
  "layers": [{"name": "Base Layer", "states": [
    {"name": "MoveTree.TreeM", "rootMotion": {"parameters": ["AxisX", "AxisY"], "samples": [
      {"at": [0, 0], "velocity": [0, 0, 0]}, {"at": [0, 1], "velocity": [0, 0, 4]},
      {"at": [0, -1], "velocity": [0, 0, -2]}, {"at": [1, 0], "velocity": [3, 0, 0]},
      {"at": [-1, 0], "velocity": [-3, 0, 0]}]},
     "transitions": [
       {"to": "WalkTree.TreeW", "conditions": [{"parameter": "Walking", "mode": "If"}], "duration": 0},
       {"to": "Turn", "conditions": [{"parameter": "Spin", "mode": "If"}], "duration": 0}]},
    {"name": "WalkTree.TreeW", "rootMotion": {"parameters": ["AxisY"], "samples": [
      {"at": 0, "velocity": [0, 0, 0]}, {"at": 1, "velocity": [0, 0, 1.5]}]},
     "transitions": [{"to": "MoveTree.TreeM", "conditions": [{"parameter": "Walking", "mode": "IfNot"}], "duration": 1}]},
    {"name": "Turn", "speed": 2, "rootMotion": {"turn": 45}}
  ]}]})";

// Takes the motion over, as the hero does: reads the deltas, moves itself scaled.
class Mover : public Behaviour {
 public:
  // The sum of the deltas as handed over, before moveSpeed, so that tests can tell the animator's
  // motion from the movement made with it.
  Vector3 total{0.f};
  int calls = 0;
  float moveSpeed = 1.f;
  void OnAnimatorMove() override {
    auto* a = GetComponent<Animator>();
    total += a->deltaPosition();
    ++calls;
    transform().SetPosition(transform().position() + a->deltaPosition() * moveSpeed);
    // Needed because the animator no longer turns the object either once this callback has taken
    // over.
    transform().SetRotation(transform().rotation() * a->deltaRotation());
  }
};

class Bystander : public Behaviour {};   // no OnAnimatorMove of its own
class InheritedMover : public Mover {};  // Mover's, from a class in between

class RootMotion : public test::AnimWorld {
 protected:
  void SetUp() override {
    go = GameObject::Create("robot");
    go->AddComponent<Bystander>();
    anim = go->AddComponent<Animator>(Graph(kGraph));
  }
  GameObject* go = nullptr;
  Animator* anim = nullptr;
};

TEST_F(RootMotion, SpeedComesFromTheAxesAndTheGait) {
  // `perSecond` is the expected blend. AxisY 0.5 lies halfway between the samples at 0 and 1, so
  // running gives 2 and walking 0.75. AxisX -0.5 gives half of -3.
  struct Case {
    float x, y;
    bool walking;
    Vector3 perSecond;
  } cases[] = {
      {0, 1, false, {0, 0, 4}},   {0, 0.5f, false, {0, 0, 2}},      {0, -1, false, {0, 0, -2}},
      {1, 0, false, {3, 0, 0}},   {-0.5f, 0, false, {-1.5f, 0, 0}}, {0, 0, false, {0, 0, 0}},
      {0, 1, true, {0, 0, 1.5f}}, {0, 0.5f, true, {0, 0, 0.75f}},
  };
  for (auto& c : cases) {
    go->transform().SetPosition(Vector3(0.f));
    // The component is shared by all rows. Loading a new graph puts it back into its default state
    // with default parameters, so a row doesn't inherit the gait of the one before.
    anim->SetRuntimeAnimatorController(nullptr);
    anim->SetRuntimeAnimatorController(Graph(kGraph));
    anim->SetFloat("AxisX", c.x);
    anim->SetFloat("AxisY", c.y);
    anim->SetBool("Walking", c.walking);
    w.Frame();  // enters the gait
    // Measured after the first frame, so the step in which the gait may change doesn't count
    // towards the distance.
    Vector3 start = go->transform().position();
    w.Frames(50);
    Vector3 moved = go->transform().position() - start;
    EXPECT_NEAR(moved.x, c.perSecond.x, 1e-3f) << c.x << "," << c.y << " walking " << c.walking;
    EXPECT_NEAR(moved.z, c.perSecond.z, 1e-3f) << c.x << "," << c.y << " walking " << c.walking;
    EXPECT_NEAR(glm::length(anim->velocity()), glm::length(c.perSecond), 1e-3f);
  }
}

TEST_F(RootMotion, DeltasAreInWorldSpaceAlongTheObjectsFacing) {
  go->transform().SetRotation(math::Euler(0, 90, 0));  // facing +X
  // 4 units per second for one 0.02 s frame are 0.08, and they point along X because the object
  // has been turned by 90 degrees.
  anim->SetFloat("AxisY", 1.f);
  w.Frame();
  EXPECT_NEAR(anim->deltaPosition().x, 4.f * 0.02f, 1e-5f);
  EXPECT_NEAR(anim->deltaPosition().z, 0.f, 1e-5f);
}

TEST_F(RootMotion, ABehaviourWithOnAnimatorMoveTakesOverTheMotion) {
  auto* mover = go->AddComponent<Mover>();
  mover->moveSpeed = 1.5f;
  anim->SetFloat("AxisY", 1.f);
  w.Frames(50);
  EXPECT_EQ(mover->calls, 50);
  EXPECT_NEAR(mover->total.z, 4.f, 1e-3f);
  // Only the behaviour moved the object: 4 m scaled by its own factor, not added twice.
  EXPECT_NEAR(go->transform().position().z, 6.f, 1e-3f);
  mover->SetEnabled(false);  // a disabled behaviour is not asked; the animator moves again
  w.Frames(50);
  EXPECT_EQ(mover->calls, 50);
  // The second stretch adds the plain 4 m: 6 + 4 = 10. With the factor of 1.5 still in play it
  // would be 12.
  EXPECT_NEAR(go->transform().position().z, 10.f, 1e-3f);
}

TEST_F(RootMotion, AnOnAnimatorMoveFromABaseClassTakesOverAsWell) {
  // Runs the same check for a class with its own override and for one that gets it from its
  // parent. The second lambda spells out its return type because a lambda converts to a function
  // pointer only if the return types match exactly.
  struct Case {
    const char* name;
    Mover* (*add)(GameObject*);
  } cases[] = {
      {"its own", [](GameObject* o) { return o->AddComponent<Mover>(); }},
      {"inherited", [](GameObject* o) -> Mover* { return o->AddComponent<InheritedMover>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* robot = GameObject::Create(c.name);
    robot->AddComponent<Bystander>();
    auto* animator = robot->AddComponent<Animator>(Graph(kGraph));
    Mover* mover = c.add(robot);
    mover->moveSpeed = 0.5f;
    animator->SetFloat("AxisY", 1.f);
    w.Frames(50);
    EXPECT_EQ(mover->calls, 50);
    // 4 units per second at factor 0.5 make 2. If the animator moved the object as well, it would
    // end up at 6.
    EXPECT_NEAR(robot->transform().position().z, 2.f, 1e-3f) << "moved once, at half speed";
  }
}

TEST_F(RootMotion, ApplyRootMotionOffLeavesTheObjectButKeepsTheDeltas) {
  anim->applyRootMotion = false;
  anim->SetFloat("AxisY", 1.f);
  // changeVersion() moves on when the transform is written, so an equal value shows that nothing
  // was written, which an unchanged position alone wouldn't.
  auto version = go->transform().changeVersion();
  w.Frames(10);
  EXPECT_EQ(go->transform().position(), Vector3(0.f));
  EXPECT_EQ(go->transform().changeVersion(), version);
  EXPECT_NEAR(anim->deltaPosition().z, 0.08f, 1e-5f);
}

TEST_F(RootMotion, StandingStillNeverTouchesTheTransform) {
  // With both axes at 0 the delta is zero, and even a write of the same position must be left out
  // so that nothing depending on the transform is marked as changed.
  auto version = go->transform().changeVersion();
  w.Frames(10);
  EXPECT_EQ(go->transform().changeVersion(), version);
}

TEST_F(RootMotion, TurnRateScalesWithStateSpeed) {
  anim->SetBool("Spin", true);
  // Takes the zero-length transition, so the 50 frames that follow are spent wholly in Turn: 45
  // degrees times speed 2 for 1 s.
  w.Frame();
  ASSERT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Turn"));
  w.Frames(50);  // 45°/s at speed 2
  EXPECT_NEAR(go->transform().eulerAngles().y, 90.f, 0.05f);
}

TEST_F(RootMotion, FadesBlendTheMotionOfBothStates) {
  anim->SetFloat("AxisY", 1.f);
  anim->SetBool("Walking", true);
  // Enters the walk and settles there, so that clearing the parameter starts the fade from
  // walking.
  w.Frames(2);
  anim->SetBool("Walking", false);  // 1 s fade from walk (1.5) back to run (4)
  w.Frames(26);
  ASSERT_TRUE(anim->IsInTransition(0));
  // Reads the progress of the fade from the animator, so the test doesn't depend on which frame
  // started it. At 0.5, for example, the speed is 0.75 + 2 = 2.75 and the delta of one frame
  // 0.055.
  float weight = anim->GetAnimatorTransitionInfo(0).normalizedTime;
  float expected = (1.5f * (1.f - weight) + 4.f * weight) * 0.02f;
  EXPECT_NEAR(anim->deltaPosition().z, expected, 0.02f * 0.03f);
}

}  // namespace

/*
 * Checks the animator's state machine against a small inline graph, stepping a test world by hand
 * in frames of 0.02 s. Most expectations are therefore frame counts turned into seconds and
 * divided by a state's length. The first fixture gives each test a fresh robot playing kGraph and
 * covers parameters, transitions, timing, layers and graph swaps. The second has a behaviour
 * switch off and create animators from a callback while the animation phase is running.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimParam.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace mc;

namespace {

// Idle comes first and is where the tests start. Speed moves it to Move.Run and back at 0.5, Go
// fades it into Wave over 0.1 s, and Hit reaches Hurt from any state. Wave and Hurt do not loop
// and return to Idle by exit time. The second layer exists for the layer tests.
constexpr const char* kGraph = R"({
  "name": "t",
  "parameters": [
    {"name": "Go", "type": "Bool"}, {"name": "Hit", "type": "Trigger"},
    {"name": "Speed", "type": "Float"}, {"name": "Mode", "type": "Int", "default": 2},
    {"name": "Rate", "type": "Float", "default": 1}
  ],
  "layers": [
    {"name": "Base Layer", "states": [
      {"name": "Idle", "tag": "Rest", "length": 1, "transitions": [
        {"to": "Move.Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5}], "duration": 0},
        {"to": "Wave", "conditions": [{"parameter": "Go", "mode": "If"}], "duration": 0.1}]},
      {"name": "Move.Run", "length": 0.5, "speedParameter": "Rate", "transitions": [
        {"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.5}], "duration": 0}]},
      {"name": "Wave", "length": 1, "loop": false, "transitions": [{"to": "Idle", "exitTime": 0.75, "duration": 0}]},
      {"name": "Hurt", "tag": "Hit", "length": 0.4, "loop": false, "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0}]}
    ],
    "anyState": [{"to": "Hurt", "conditions": [{"parameter": "Hit", "mode": "If"}], "duration": 0}]},
    {"name": "Upper", "weight": 0.25, "states": [{"name": "Empty"}]}
  ]})";

// The object is made in SetUp, after the base fixture has added the animation system to the world.
class AnimatorTest : public test::AnimWorld {
 protected:
  void SetUp() override {
    go = GameObject::Create("robot");
    anim = go->AddComponent<Animator>(Graph(kGraph));
  }
  // Reports the current state, which during a fade is still the one being left.
  bool In(const char* state, int layer = 0) const {
    return anim->GetCurrentAnimatorStateInfo(layer).IsName(state);
  }
  GameObject* go = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepTheirTypes) {
  EXPECT_FALSE(anim->GetBool("Go"));
  EXPECT_EQ(anim->GetInteger("Mode"), 2);
  EXPECT_FLOAT_EQ(anim->GetFloat("Rate"), 1.f);
  anim->SetBool("Go", true);
  anim->SetInteger("Mode", 7);
  anim->SetFloat("Speed", 0.25f);
  EXPECT_TRUE(anim->GetBool("Go"));
  EXPECT_EQ(anim->GetInteger("Mode"), 7);
  EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 0.25f);
  // Unknown names and wrong types change nothing and warn once per name.
  anim->SetFloat("Go", 3.f);
  anim->SetFloat("Nope", 1.f);
  anim->SetFloat("Nope", 2.f);
  EXPECT_TRUE(anim->GetBool("Go"));
  EXPECT_FLOAT_EQ(anim->GetFloat("Nope"), 0.f);
  // Two writes and one read used the missing name, yet a single line may mention it.
  int warnings = 0;
  for (auto& line : Log::lines())
    warnings += line.find("'Nope' does not exist") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(Log::Contains("'Go' is not a Float"));
}

// At namespace scope: clang 14 crashes on a consteval-built local.
constexpr AnimParam kGo{"Go"}, kSpeed{"Speed"}, kHit{"Hit"}, kNope{"Nope"}, kGone{"Gone"},
    kSpee{"Spee"};

// A parameter named in code reads and writes the same value as its name, keeps its type, and
// one the graph lacks changes nothing and warns as a name does.
TEST_F(AnimatorTest, ParametersNamedInCodeAreTheSameAsTheirNames) {
  anim->SetBool(kGo, true);
  EXPECT_TRUE(anim->GetBool("Go"));
  // The last two arguments are the damping time and the time step, so one call goes part of the
  // way to 1.
  anim->SetFloat(kSpeed, 1.f, 0.15f, 0.02f);
  const float damped = anim->GetFloat("Speed");
  EXPECT_GT(damped, 0.f);
  EXPECT_LT(damped, 1.f);
  EXPECT_FLOAT_EQ(anim->GetFloat(kSpeed), damped);
  // A pending trigger reads as true through GetBool until it is reset or used.
  anim->SetTrigger(kHit);
  EXPECT_TRUE(anim->GetBool("Hit"));
  anim->ResetTrigger(kHit);
  EXPECT_FALSE(anim->GetBool("Hit"));
  EXPECT_TRUE(anim->HasParameter(kSpeed));
  EXPECT_FALSE(anim->HasParameter(kNope));
  // A write of the wrong type must leave the Bool as it was set above.
  anim->SetFloat(kGo, 3.f);  // a Bool
  anim->SetFloat(kGone, 1.f);
  EXPECT_TRUE(anim->GetBool(kGo));
  EXPECT_FLOAT_EQ(anim->GetFloat(kGone), 0.f);
  EXPECT_TRUE(Log::Contains("'Go' is not a Float"));
  EXPECT_TRUE(Log::Contains("'Gone' does not exist"));
  // A name that shares nothing but its first letters is another parameter.
  EXPECT_LT(anim->runtimeAnimatorController()->FindParameter(kSpee), 0);
  // Looking up by constant and by text must land on the same index; a miss, as above, is negative.
  EXPECT_EQ(anim->runtimeAnimatorController()->FindParameter(kSpeed),
            anim->runtimeAnimatorController()->FindParameter("Speed"));
}

TEST_F(AnimatorTest, ConditionsSwitchStatesWhenTheyHold) {
  EXPECT_TRUE(In("Idle"));
  anim->SetFloat("Speed", 0.5f);  // Greater is strict
  w.Frame();
  EXPECT_TRUE(In("Idle"));
  anim->SetFloat("Speed", 0.6f);
  w.Frame();
  EXPECT_TRUE(In("Move.Run"));
  // Below 0.5, so the Less condition on Move.Run brings it back.
  anim->SetFloat("Speed", 0.1f);
  w.Frame();
  EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimatorTest, IntegerComparisons) {
  struct Case {
    const char* mode;
    int threshold, value;
    bool fires;
  } cases[] = {{"Equals", 3, 3, true},    {"Equals", 3, 2, false}, {"NotEqual", 3, 2, true},
               {"NotEqual", 3, 3, false}, {"Greater", 3, 4, true}, {"Greater", 3, 3, false},
               {"Less", 3, 2, true},      {"Less", 3, 3, false}};
  // Each row builds a two-state graph whose one transition, A to B, depends on the comparison.
  // Every mode is tried on both sides of its outcome, and the strict ones at equality.
  for (auto& c : cases) {
    // The mode is spliced in inside JSON quotes and the threshold as a bare number.
    std::string json = std::string(R"({"name": "i", "parameters": [{"name": "N", "type": "Int"}],
      "layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "B", "duration": 0,
      "conditions": [{"parameter": "N", "mode": ")") +
                       c.mode + R"(", "threshold": )" + std::to_string(c.threshold) +
                       R"(}]}]}, {"name": "B"}]}]})";
    // A new graph starts again in A, so a case that fired does not affect the next one.
    anim->SetRuntimeAnimatorController(Graph(json));
    // Set after the swap, because swapping puts parameters back to their defaults.
    anim->SetInteger("N", c.value);
    w.Frame();
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).IsName("B"), c.fires)
        << c.mode << " " << c.threshold << " with " << c.value;
  }
}

TEST_F(AnimatorTest, CrossFadeReportsBothStatesThenSettles) {
  anim->SetBool("Go", true);
  // This frame starts the fade without advancing it; the progress below is counted from the next
  // one.
  w.Frame();
  EXPECT_TRUE(anim->IsInTransition(0));
  EXPECT_TRUE(In("Idle"));
  EXPECT_TRUE(anim->GetNextAnimatorStateInfo(0).IsName("Wave"));
  // Two frames are 0.04 s of the 0.1 s fade, hence 0.4.
  w.Frames(2);
  EXPECT_NEAR(anim->GetAnimatorTransitionInfo(0).normalizedTime, 0.4f, 1e-4f);
  w.Frames(3);  // 0.1 s of fade done
  EXPECT_FALSE(anim->IsInTransition(0));
  EXPECT_TRUE(In("Wave"));
  EXPECT_FALSE(anim->GetNextAnimatorStateInfo(0).valid());
  // The destination ran during the fade.
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);
}

// Wave is one second long, so its normalized time equals the seconds played: 37 frames stop just
// short of the 0.75 mark and the 38th passes it.
TEST_F(AnimatorTest, ExitTimeLeavesANonLoopingStateAtItsMark) {
  anim->Play("Wave");
  w.Frames(37);  // 0.74
  EXPECT_TRUE(In("Wave"));
  w.Frame();  // 0.76 passes 0.75
  EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
  anim->SetTrigger("Hit");
  EXPECT_TRUE(anim->GetBool("Hit"));
  // One frame is enough to enter Hurt, since the any-state transition has no duration.
  w.Frame();
  EXPECT_TRUE(In("Hurt"));
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsTag("Hit"));
  // Were the trigger still set, the any-state transition would send the robot back into Hurt later
  // on.
  EXPECT_FALSE(anim->GetBool("Hit"));
  w.Frames(22);  // 0.4 s: Hurt ends and does not start again
  EXPECT_TRUE(In("Idle"));
  w.Frames(5);
  EXPECT_TRUE(In("Idle"));
  // Reset before the animator ran: nothing happens.
  anim->SetTrigger("Hit");
  anim->ResetTrigger("Hit");
  w.Frame();
  EXPECT_TRUE(In("Idle"));
}

// A transition already under way is not interrupted: the trigger stays set until the fade has
// finished and is used then.
TEST_F(AnimatorTest, TriggerSetDuringAFadeWaitsForIt) {
  anim->SetBool("Go", true);
  w.Frame();
  ASSERT_TRUE(anim->IsInTransition(0));
  // Cleared so that Idle would not fade into Wave again; the fade already started carries on
  // without it.
  anim->SetBool("Go", false);
  anim->SetTrigger("Hit");
  w.Frame();
  EXPECT_TRUE(anim->GetBool("Hit"));  // still pending
  // The fade needs five frames after the one that started it. One was spent above, four complete
  // it, and the fifth leaves time to enter Hurt.
  w.Frames(5);
  EXPECT_TRUE(In("Hurt"));
  EXPECT_FALSE(anim->GetBool("Hit"));
}

TEST_F(AnimatorTest, DampedFloatApproachesWithoutOvershoot) {
  float last = 0.f;
  anim->SetFloat("Speed", 1.f, 0.15f, 0.02f);
  float first = anim->GetFloat("Speed");
  EXPECT_GT(first, 0.f);
  EXPECT_LT(first, 0.2f);
  // Sixty steps of 0.02 s make 1.2 s, eight times the damping time, which is long enough to come
  // within 0.01 of the target.
  for (int i = 0; i < 60; ++i) {
    anim->SetFloat("Speed", 1.f, 0.15f, 0.02f);
    float v = anim->GetFloat("Speed");
    // Never falling back and never passing 1 together rule out a spring-like approach.
    EXPECT_GE(v, last);
    EXPECT_LE(v, 1.f);
    last = v;
  }
  EXPECT_GT(last, 0.99f);
  anim->SetFloat("Speed", 0.f, 0.f, 0.02f);  // no damping time: at once
  EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 0.f);
}

TEST_F(AnimatorTest, StateInfoNamesTagsAndNormalizedTime) {
  // For a looping state the whole part counts finished loops, so the value goes on past 1 and does
  // not wrap.
  w.Frames(125);  // 2.5 s in a looping 1 s state
  AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
  EXPECT_NEAR(info.normalizedTime, 2.5f, 1e-3f);
  EXPECT_FLOAT_EQ(info.length, 1.f);
  EXPECT_TRUE(info.loop);
  EXPECT_TRUE(info.IsTag("Rest"));
  EXPECT_FALSE(info.IsTag("Hit"));
  // The short name is enough to find Move.Run, and the new state shows at once, without a frame in
  // between.
  anim->Play("Run");
  info = anim->GetCurrentAnimatorStateInfo(0);
  for (const char* name : {"Base Layer.Move.Run", "Move.Run", "Run"})
    EXPECT_TRUE(info.IsName(name)) << name;
  // A name matches from the start of a dotted part through to the end of the path. Cutting into a
  // part, leaving off the end or giving nothing must fail.
  for (const char* name : {"un", "ove.Run", "Move", "Base Layer", ""})
    EXPECT_FALSE(info.IsName(name)) << name;
  EXPECT_EQ(info.fullPathHash, AnimatorStringToHash("Base Layer.Move.Run"));
  EXPECT_EQ(info.shortNameHash, AnimatorStringToHash("Run"));
  // A layer that does not exist gives an invalid info.
  EXPECT_FALSE(anim->GetCurrentAnimatorStateInfo(5).valid());
}

TEST_F(AnimatorTest, SpeedsScaleTime) {
  anim->Play("Run");  // 0.5 s long, speed from "Rate"
  anim->speed = 2.f;
  anim->SetFloat("Rate", 0.5f);
  // Keeps Move.Run from leaving, as its way back to Idle opens below 0.5.
  anim->SetFloat("Speed", 1.f);
  w.Frames(25);  // 0.5 s * 2 * 0.5 / 0.5 s
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.f, 1e-3f);
  anim->speed = 1.f;
  anim->SetFloat("Rate", 1.f);
  Time::timeScale = 0.5f;
  // At normal speed again, 0.25 s is half of the 0.5 s state, so 1 becomes 1.5.
  w.Frames(25);  // 0.25 s of game time
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-3f);
  anim->updateMode = AnimatorUpdateMode::UnscaledTime;
  // Unscaled time ignores the half speed: 25 frames are 0.5 s, one whole pass more.
  w.Frames(25);
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f, 1e-3f);
  // Static, so it is put back by hand and not left to the fixture.
  Time::timeScale = 1.f;
}

TEST_F(AnimatorTest, DisabledOrCulledAnimatorStandsStill) {
  w.Frames(10);
  // Ten frames of Idle, so about 0.2; the later checks are measured from here.
  float t = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
  anim->SetEnabled(false);
  w.Frames(10);
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
  anim->SetEnabled(true);
  anim->isVisible = false;
  // Being out of view stops the clock in this mode, while in the next one time goes on.
  anim->cullingMode = AnimatorCullingMode::CullCompletely;
  w.Frames(10);
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
  anim->cullingMode = AnimatorCullingMode::CullUpdateTransforms;  // the state machine still runs
  w.Frames(10);
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, t + 0.2f, 1e-4f);
  // An inactive object stops its animator just as disabling the component did.
  go->SetActive(false);
  w.Frames(10);
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, t + 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, LayerWeights) {
  EXPECT_EQ(anim->layerCount(), 2);
  EXPECT_EQ(anim->GetLayerIndex("Upper"), 1);
  EXPECT_EQ(anim->GetLayerName(1), "Upper");
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.25f);
  anim->SetLayerWeight(1, 0.7f);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.7f);
  // Weights are clamped to 0..1, above and below.
  anim->SetLayerWeight(1, 1.4f);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1.f);
  anim->SetLayerWeight(1, -0.3f);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.f);
  anim->SetLayerWeight(0, 0.f);  // the base layer always shows
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1.f);
  // A layer index out of range reads as weight 0.
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(9), 0.f);
  anim->SetLayerWeight(9, 1.f);  // ignored
}

TEST_F(AnimatorTest, SwappingTheGraphRestartsItFromItsDefaults) {
  // Holding the pointer keeps the graph alive through the swaps, so the same one can be set again
  // at the end.
  auto first = anim->runtimeAnimatorController();
  anim->SetFloat("Speed", 1.f);
  w.Frames(5);
  ASSERT_TRUE(In("Move.Run"));
  anim->SetRuntimeAnimatorController(first);  // the same graph: nothing changes
  EXPECT_TRUE(In("Move.Run"));
  EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 1.f);

  // Shares the name Speed with another default, and its default state is not the first one listed.
  // That shows neither the old value nor the list order decides where it starts.
  auto other =
      Graph(R"({"name": "o", "parameters": [{"name": "Speed", "type": "Float", "default": 0.2}],
    "layers": [{"name": "Base Layer", "defaultState": "B", "states": [{"name": "A"}, {"name": "B"}]}]})");
  anim->SetRuntimeAnimatorController(other);
  EXPECT_EQ(anim->runtimeAnimatorController(), other);
  EXPECT_TRUE(In("B"));
  EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 0.2f);
  EXPECT_EQ(anim->layerCount(), 1);
  EXPECT_FALSE(anim->HasParameter("Go"));
  w.Frame();
  // The state gives no length and is expected to play as one second long, so a 0.02 s frame moves
  // it by 0.02.
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.02f, 1e-5f);

  anim->SetRuntimeAnimatorController(nullptr);
  w.Frames(2);  // nothing to play, nothing breaks
  EXPECT_FALSE(anim->GetCurrentAnimatorStateInfo(0).valid());
  EXPECT_EQ(anim->layerCount(), 0);
  anim->SetRuntimeAnimatorController(first);
  // Coming back to the first graph starts it afresh and does not return to Move.Run.
  EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimatorTest, PlayAndCrossFadeByName) {
  // Starts the fade at once, with no condition or frame needed; the ten frames below cover its 0.2
  // s.
  anim->CrossFade("Wave", 0.2f);
  EXPECT_TRUE(anim->IsInTransition(0));
  w.Frames(10);
  EXPECT_TRUE(In("Wave"));
  // The third argument is the normalized time to start from.
  anim->Play("Idle", 0, 0.5f);
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  // An unknown state leaves the current one playing and logs a warning.
  anim->Play("Nowhere");
  EXPECT_TRUE(In("Idle"));
  EXPECT_TRUE(Log::Contains("no state 'Nowhere'"));
}

}  // namespace

namespace {

// Changes the set of animators from inside the animation phase.
class Meddler : public Behaviour {
 public:
  // Whom to switch off, cleared once done so that it happens a single time.
  GameObject* victim = nullptr;
  GameObject* spawned = nullptr;
  std::shared_ptr<const AnimatorController> graph;
  void OnAnimatorMove() override {
    if (victim) victim->SetActive(false), victim = nullptr;
    // Made on the first call and kept, so later frames do not add more.
    if (!spawned) spawned = GameObject::Create("late"), spawned->AddComponent<Animator>(graph);
  }
};

class AnimationSystemTest : public test::AnimWorld {};

// The first animator's callback switches off the second before its turn and creates a third. The
// running pass must cope with both: the second does not advance, and the newcomer waits for the
// next frame.
TEST_F(AnimationSystemTest, AnimatorsMayComeAndGoDuringTheAnimationPhase) {
  // One graph serves all three animators, and each still keeps its own state and time.
  auto graph = Graph(kGraph);
  auto* first = GameObject::Create("first");
  first->AddComponent<Animator>(graph);
  auto* meddler = first->AddComponent<Meddler>();
  meddler->graph = graph;
  auto* second = GameObject::Create("second");
  auto* secondAnim = second->AddComponent<Animator>(graph);
  meddler->victim = second;
  EXPECT_EQ(AnimationSystem::animatorCount(), 2u);
  w.Frame();
  // Zero shows that the second was skipped in the very pass in which it was switched off.
  EXPECT_FLOAT_EQ(secondAnim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
  auto* late = meddler->spawned->GetComponent<Animator>();
  EXPECT_FLOAT_EQ(late->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);  // from next frame
  // Still two: the second has dropped out and the late one has joined.
  EXPECT_EQ(AnimationSystem::animatorCount(), 2u);
  w.Frame();
  EXPECT_NEAR(late->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.02f, 1e-6f);
  Destroy(meddler->spawned);
  w.Frame();
  // Only the first remains. The Meddler's pointer is not cleared by Destroy, so it creates no
  // replacement.
  EXPECT_EQ(AnimationSystem::animatorCount(), 1u);
}

}  // namespace

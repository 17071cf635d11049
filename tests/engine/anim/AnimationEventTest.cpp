/*
 * Checks when the events written on graph states reach a component on the same object. The fixture
 * puts an Animator and a Listener on one GameObject; the Listener registers a handler per event
 * name and appends that name to `calls`, so the tests read both order and count from it. Time
 * moves either through the test world in 0.02 s frames or by calling the animator's Update
 * directly with a larger step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace mc;

namespace {

// Event times are fractions of the state's length, not seconds: Swap at 0.5 in the 0.5 s state
// Once falls at 0.25 s. Loop lists Step before Begin although Begin is due first, so the expected
// order of calls also shows that the order in the data doesn't matter.
constexpr const char* kGraph = R"({
  "name": "ev", "parameters": [{"name": "Go", "type": "Bool"}],
  "layers": [{"name": "Base Layer", "states": [
    {"name": "Loop", "length": 1, "events": [
       {"time": 0.25, "function": "Step", "int": 4}, {"time": 0, "function": "Begin"}],
     "transitions": [{"to": "Once", "conditions": [{"parameter": "Go", "mode": "If"}], "duration": 0}]},
    {"name": "Once", "length": 0.5, "loop": false, "events": [
       {"time": 0.5, "function": "Swap"}, {"time": 0.6, "function": "After"}, {"time": 1, "function": "End"}]}
  ]}]})";

class Listener : public Behaviour, public AnimationEventReceiver {
 public:
  std::vector<std::string> calls;
  int lastInt = -1;
  // Left null in the tests that don't swap, which makes the Swap handler just record its call.
  std::shared_ptr<const AnimatorController> swapTo;
  Listener() {
    AddAnimationEventWithData("Step", [this](const AnimationEvent& e) {
      calls.push_back("Step");
      lastInt = e.intParameter;
    });
    AddAnimationEvent("Begin", [this] { calls.push_back("Begin"); });
    AddAnimationEvent("End", [this] { calls.push_back("End"); });
    AddAnimationEvent("After", [this] { calls.push_back("After"); });
    AddAnimationEvent("Swap", [this] {
      calls.push_back("Swap");
      if (swapTo) GetComponent<Animator>()->SetRuntimeAnimatorController(swapTo);
    });
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (auto& c : calls) n += c == name;
    return n;
  }
};

class AnimationEvents : public test::AnimWorld {
 protected:
  void SetUp() override {
    go = GameObject::Create("robot");
    anim = go->AddComponent<Animator>(Graph(kGraph));
    listener = go->AddComponent<Listener>();
  }
  GameObject* go = nullptr;
  Animator* anim = nullptr;
  Listener* listener = nullptr;
};

TEST_F(AnimationEvents, FireOncePerLoopAtTheirMark) {
  w.Frames(12);  // 0.24
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"Begin"}));
  w.Frame();  // 0.26
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"Begin", "Step"}));
  EXPECT_EQ(listener->lastInt, 4);
  // 13 + 112 frames of 0.02 s. Step is due at 0.25, 1.25 and 2.25 s, hence three calls.
  w.Frames(112);  // to 2.5 s
  EXPECT_EQ(listener->Count("Step"), 3);
  EXPECT_EQ(listener->Count("Begin"), 3);  // at 0, 1 and 2
}

TEST_F(AnimationEvents, LongFramesStillFireEachLoopOnce) {
  // Calls the animator directly, since the world's frame is fixed at 0.02 s. No step lands on a
  // mark: 0.25 lies between 0 and 0.3, and 1.25 between 1.2 and 1.5, so an event must fire when
  // its time is crossed.
  for (int i = 0; i < 9; ++i) anim->Update(0.3f);  // 2.7 s in steps that skip the marks
  EXPECT_EQ(listener->Count("Step"), 3);
  EXPECT_EQ(listener->Count("Begin"), 3);  // 0, 1 and 2
}

TEST_F(AnimationEvents, OneShotStateFiresItsEndOnce) {
  anim->SetBool("Go", true);
  // 0.8 s, well past the 0.5 s length of Once. A state that doesn't loop must not fire its end
  // mark again while it stays there.
  w.Frames(40);
  EXPECT_EQ(listener->Count("End"), 1);
  EXPECT_EQ(listener->Count("After"), 1);
}

TEST_F(AnimationEvents, DisabledReceiversAreSkippedAndUnhandledEventsWarnOnce) {
  listener->SetEnabled(false);
  // 3 s pass the Step mark three times with nobody enabled to take it, yet a single warning is
  // logged.
  w.Frames(150);
  EXPECT_TRUE(listener->calls.empty());
  int warnings = 0;
  for (auto& line : Log::lines()) warnings += line.find("clip event 'Step'") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(AnimationEvents, AHandlerMaySwapTheGraphMidUpdate) {
  listener->swapTo = Graph(
      R"({"name": "next", "layers": [{"name": "Base Layer", "states": [{"name": "Carry"}]}]})");
  anim->SetBool("Go", true);
  // Lets the zero-length transition into Once happen first, so the long step below runs entirely
  // inside that state.
  w.Frame();
  anim->Update(0.4f);  // passes Swap (0.25 s) and After (0.3 s) in one step
  EXPECT_EQ(listener->Count("Swap"), 1);
  EXPECT_EQ(listener->Count("After"), 0);  // belonged to the graph that was swapped out
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Carry"));
  // Five more frames would have brought Once from 0.4 s to its end at 0.5 s, had the old graph
  // still been running.
  w.Frames(5);
  EXPECT_EQ(listener->Count("End"), 0);
}

}  // namespace

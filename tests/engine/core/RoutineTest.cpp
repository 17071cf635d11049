/*
 * Runs coroutine sequences frame by frame and checks when they resume and what ends them. The Seq
 * component writes a log line at each step, many with the frame number, and the tests compare that
 * log with the expected frames. StartRoutine runs a sequence up to its first wait within the call;
 * later steps happen inside the world's frames. A frame lasts 0.01 s, so a wait of 0.05 s is five
 * frames at normal time scale. A sequence ends by finishing, by a stop, or when its game object is
 * deactivated or destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {
constexpr RoutineId kSlow{"slow"};
constexpr RoutineId kFast{"fast"};
// Two names with one hash: still two sequences.
constexpr RoutineId kSameHashA{"Seq562789"};
constexpr RoutineId kSameHashB{"Seq779192"};
// Fails the build if the two names ever stop colliding, because the hash case further down would
// then prove nothing.
static_assert(kSameHashA.hash() == kSameHashB.hash() && !(kSameHashA == kSameHashB));
static_assert(kSlow == RoutineId{"slow"} && !(kSlow == kFast));

class Seq : public Behaviour {
 public:
  std::vector<std::string> log;
  bool flag = false;

  Routine Timed(float seconds) {
    log.push_back("begin@" + std::to_string(Time::frameCount));
    co_await WaitForSeconds(seconds);
    log.push_back("end@" + std::to_string(Time::frameCount));
  }
  Routine Frames() {
    co_await NextFrame();
    log.push_back("next@" + std::to_string(Time::frameCount));
    co_await WaitUntil([this] { return flag; });
    log.push_back("flag@" + std::to_string(Time::frameCount));
  }
  Routine Child() {
    co_await WaitForSeconds(0.05f);
    log.push_back("child");
  }
  Routine Parent() {
    log.push_back("parent");
    // Awaited directly, without StartRoutine: the child's end is what resumes the parent.
    co_await Child();
    log.push_back("after child");
    co_await Timed(0);
    log.push_back("after timed");
  }
  Routine SelfStopping() {
    log.push_back("a");
    StopAllRoutines();
    // The stop above comes while this body is still running, so the code goes on as far as this
    // wait and is never resumed from it.
    co_await NextFrame();
    log.push_back("never");
  }
};

class Routines : public ::testing::Test {
 protected:
  test::TestWorld w{0.01f};
  // Declared after the world, because members are built in order and the object must be created in
  // a running world.
  Seq* seq = GameObject::Create("seq")->AddComponent<Seq>();
};
}  // namespace

TEST_F(Routines, WaitsCountScaledGameTime) {
  seq->StartRoutine(seq->Timed(0.05f));  // runs at once up to its wait
  EXPECT_EQ(seq->log, std::vector<std::string>{"begin@0"});
  w.Frames(4);
  EXPECT_EQ(seq->log.size(), 1u);
  w.Frame();  // time 0.05
  EXPECT_EQ(seq->log.back(), "end@5");

  seq->log.clear();
  // Each frame now adds 0.005 s, so the same wait takes ten frames: begun at frame 5, it ends at
  // 15.
  Time::timeScale = 0.5f;
  seq->StartRoutine(seq->Timed(0.05f));
  w.Frames(9);
  EXPECT_EQ(seq->log.size(), 1u);
  w.Frame();
  EXPECT_EQ(seq->log.back(), "end@15");
}

TEST_F(Routines, ZeroWaitResumesNextFrameAndWaitUntilPolls) {
  seq->StartRoutine(seq->Timed(0));
  seq->StartRoutine(seq->Frames());
  w.Frame();
  // Both resume in frame 1, in the order they were started. Frames() has no entry for frame 0, as
  // it waits before it logs.
  EXPECT_EQ(seq->log, (std::vector<std::string>{"begin@0", "end@1", "next@1"}));
  w.Frames(3);
  seq->flag = true;
  w.Frame();
  EXPECT_EQ(seq->log.back(), "flag@5");
}

TEST_F(Routines, AwaitingAChildResumesWhenItEnds) {
  auto h = seq->StartRoutine(seq->Parent());
  EXPECT_TRUE(h.running());
  w.Frames(5);
  // The child's wait ends in frame 5, and the parent goes on in that same frame until Timed(0)
  // makes it wait again. That zero wait still costs a frame, so the parent finishes in frame 6.
  EXPECT_EQ(seq->log, (std::vector<std::string>{"parent", "child", "after child", "begin@5"}));
  w.Frame();
  EXPECT_EQ(seq->log.back(), "after timed");
  EXPECT_FALSE(h.running());
}

TEST_F(Routines, StopByNameAndDeactivationEndSequences) {
  seq->StartRoutine(kSlow, seq->Timed(1));
  seq->StartRoutine(kFast, seq->Timed(0.02f));
  seq->StopRoutine(kSlow);
  // Two seconds, well past the one second kSlow would have needed. The log then holds two begins
  // and one end, hence three entries.
  w.Frames(200);
  EXPECT_EQ(std::count(seq->log.begin(), seq->log.end(), "end@2"), 1);
  EXPECT_EQ(seq->log.size(), 3u);

  seq->log.clear();
  seq->StartRoutine(seq->Timed(0.02f));
  seq->gameObject()->SetActive(false);
  seq->gameObject()->SetActive(true);
  w.Frames(5);
  EXPECT_EQ(seq->log.size(), 1u);  // ended by the deactivation
  // Starting on an inactive object does nothing.
  seq->gameObject()->SetActive(false);
  EXPECT_FALSE(seq->StartRoutine(seq->Timed(0)).running());
}

// Each case starts three one-second sequences and stops by one id: the ones of that id end,
// every other runs to its end.
TEST_F(Routines, StopByIdEndsExactlyTheSequencesOfThatId) {
  struct Case {
    const char* what;
    RoutineId started[3];
    RoutineId stopped;
    int ending;  // sequences still running to their end
  };
  // In the hash case both kSameHashB sequences must survive, which a comparison by hash alone
  // would end. The default id stops nothing, not even sequences started with it, so all three
  // finish there.
  const Case cases[] = {
      {"one of two ids", {kSlow, kFast, kFast}, kSlow, 2},
      {"an id several share", {kFast, kSlow, kFast}, kFast, 1},
      {"an id none has", {kSlow, kSlow, kSlow}, kFast, 3},
      {"one of two names of one hash", {kSameHashA, kSameHashB, kSameHashB}, kSameHashA, 2},
      {"the unnamed id", {RoutineId(), RoutineId(), kSlow}, RoutineId(), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seq->log.clear();
    for (RoutineId id : c.started) seq->StartRoutine(id, seq->Timed(1));
    seq->StopRoutine(c.stopped);
    // 1.2 s lets every surviving one-second sequence finish, so none writes into the next case's
    // log.
    w.Frames(120);
    auto ends = std::count_if(seq->log.begin(), seq->log.end(),
                              [](const std::string& line) { return line.rfind("end@", 0) == 0; });
    EXPECT_EQ(ends, c.ending);
  }
}

// A child awaited by a named sequence carries its name: stopping the name ends the child too.
TEST_F(Routines, StoppingANamedSequenceEndsTheChildItAwaits) {
  seq->StartRoutine(kSlow, seq->Parent());
  seq->StartRoutine(kFast, seq->Parent());
  w.Frame();
  seq->StopRoutine(kSlow);
  w.Frames(20);
  // Only kFast's child may log; had the child of kSlow run on by itself, there would be two.
  EXPECT_EQ(std::count(seq->log.begin(), seq->log.end(), "child"), 1);
  EXPECT_EQ(std::count(seq->log.begin(), seq->log.end(), "after child"), 1);
}

TEST_F(Routines, DisablingTheBehaviourAloneKeepsItsSequences) {
  seq->StartRoutine(seq->Timed(0.02f));
  // Unlike SetActive(false) on the game object, which ends the sequences.
  seq->SetEnabled(false);
  w.Frames(3);
  EXPECT_EQ(seq->log.back(), "end@2");
}

TEST_F(Routines, ASequenceMayStopItselfAndDestroyEndsAll) {
  seq->StartRoutine(seq->SelfStopping());
  w.Frames(3);
  EXPECT_EQ(seq->log, std::vector<std::string>{"a"});

  seq->StartRoutine(seq->Timed(0.02f));
  Destroy(seq->gameObject());
  w.Frames(5);
  // Asked of the world, since seq is destroyed by now and its log must not be read.
  EXPECT_EQ(w.world.routines().routineCount(), 0u);
}

TEST_F(Routines, InvokeRunsAfterTheDelayAndCanBeCancelled) {
  int calls = 0;
  // IsInvoking and CancelInvoke find the pending call by this string; the lambda is what runs.
  seq->Invoke("LevelCompleteHandler", 0.05f, [&] { ++calls; });
  EXPECT_TRUE(seq->IsInvoking("LevelCompleteHandler"));
  w.Frames(4);
  EXPECT_EQ(calls, 0);
  w.Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(seq->IsInvoking("LevelCompleteHandler"));

  seq->Invoke("Later", 0.02f, [&] { ++calls; });
  seq->CancelInvoke("Later");
  w.Frames(5);
  EXPECT_EQ(calls, 1);
}

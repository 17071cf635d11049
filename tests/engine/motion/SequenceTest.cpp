/*
 * Plays whole sequences in a simulated world and compares what fired, and when, with times worked
 * out by hand. A test builds a sequence on the owner object, advances the clock through the
 * fixture's world, then reads the crate's transform, the overlay's colour and the journal. The
 * callbacks handed to tweens and sequences write into that journal, so one list shows both their
 * order and their game time. Sequences run from the world's frames, so nothing moves between
 * building one and the first advance of the clock.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/motion/Sequence.h"
#include "engine/ui/Image.h"
#include "tests/engine/motion/MotionTestSupport.h"

using namespace mc;

namespace {

// What happened, and when, as "name@seconds".
class Journal {
 public:
  // Called while the sequence is being built, but the stamp is taken when the returned function
  // runs. That function keeps a pointer to this journal, so the journal has to outlive any tween
  // or sequence that may still call it.
  std::function<void()> Note(std::string what) {
    return [this, what] { entries.push_back(what + "@" + Stamp()); };
  }
  // Two decimals hide the frame step: something that happens in the first frame, at 1/60 = 0.0167
  // s, reads "0.02".
  std::string Stamp() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", Time::time - origin);
    return buf;
  }
  std::vector<std::string> entries;
  // Game time that counts as zero; a journal begun in the middle of a test sets it to the current
  // time.
  double origin = 0.0;
};

class SequenceTest : public test::MotionWorld {
 protected:
  SequenceTest() {
    owner = GameObject::Create("director");
    crate = GameObject::Create("crate");
    overlay = GameObject::Create("overlay")->AddComponent<Image>();
    // Starting from alpha 0, a fade to 1 shows its own progress as the alpha value.
    overlay->color = Color::Clear();
  }
  GameObject* owner;
  GameObject* crate;
  Image* overlay;
  Journal journal;
};

using Entries = std::vector<std::string>;

}  // namespace

TEST_F(SequenceTest, RunsItsStepsAndCallbacksInOrder) {
  auto& j = journal;
  // The move fills 0 to 1 s and the fade 1 to 1.5 s. The joined scale starts with the fade and
  // ends at 1.25 s without lengthening anything, and the interval runs to 2 s.
  Sequence s =
      Sequence::Create(*owner)
          .Append(Tween::MoveTo(crate->transform(), {10, 0, 0}, 1.f)
                      .OnStart(j.Note("move"))
                      .OnComplete(j.Note("moved")))
          .AppendCallback(j.Note("callback"))
          .Append(Tween::FadeTo(*overlay, 1.f, 0.5f).OnStart(j.Note("fade")))
          .Join(Tween::ScaleTo(crate->transform(), {2, 2, 2}, 0.25f).OnComplete(j.Note("scaled")))
          .AppendInterval(0.5f)
          .AppendCallback(j.Note("last"));
  s.OnComplete(j.Note("done"));
  EXPECT_FLOAT_EQ(s.Duration(), 2.f);

  w.Seconds(0.5);
  EXPECT_NEAR(crate->transform().position().x, 5.f, 1e-3f);
  EXPECT_FLOAT_EQ(overlay->color.a, 0.f);  // a later step leaves its target alone until its turn
  // 1.25 s in all, so the fade is 0.25 s into its 0.5 s.
  w.Seconds(0.75);
  EXPECT_NEAR(overlay->color.a, 0.5f, 1e-3f);
  w.Seconds(1.0);
  // Three entries share 1.00: within one frame the ending step reports first, then the callback,
  // then the step that begins. Likewise the callback at the very end comes before the sequence's
  // own completion.
  EXPECT_EQ(j.entries, (Entries{"move@0.02", "moved@1.00", "callback@1.00", "fade@1.00",
                                "scaled@1.25", "last@2.00", "done@2.00"}));
  EXPECT_FLOAT_EQ(overlay->color.a, 1.f);
  EXPECT_TRUE(s.IsComplete());
  EXPECT_EQ(motion.tweenCount(), 0u);
}

TEST_F(SequenceTest, InsertedStepsAndCallbacksKeepTheirTimes) {
  auto& j = journal;
  // The later step is inserted first, so the journal shows that time decides the order and not the
  // order of the calls. The move ends at 0.5 + 0.5 = 1 s, which is also the end of the sequence.
  // No handle is kept, and the sequence runs all the same.
  Sequence::Create(*owner)
      .Insert(0.5f, Tween::MoveTo(crate->transform(), {4, 0, 0}, 0.5f).OnStart(j.Note("late")))
      .Insert(0.f, Tween::FadeTo(*overlay, 1.f, 0.25f).OnStart(j.Note("early")))
      .InsertCallback(0.75f, j.Note("mark"))
      .OnComplete(j.Note("done"));
  w.Seconds(1.5);
  EXPECT_EQ(j.entries, (Entries{"early@0.02", "late@0.50", "mark@0.75", "done@1.00"}));
}

TEST_F(SequenceTest, FollowsTheTimeScaleOrRunsInRealTime) {
  for (TimeMode mode : {TimeMode::Scaled, TimeMode::Unscaled}) {
    Journal j;
    j.origin = Time::time;
    Sequence s = Sequence::Create(*owner)
                     .AppendInterval(0.5f)
                     .AppendCallback(j.Note("half"))
                     .Append(Tween::FadeTo(*overlay, 1.f, 0.5f));
    s.SetUpdate(mode);
    Time::timeScale = 0.5f;
    // One real second at half speed is 0.5 s of game time: just enough for the scaled sequence to
    // reach its callback, while the unscaled one finishes.
    w.Seconds(1.0);
    Time::timeScale = 0.00001f;
    w.Seconds(1.0);
    Time::timeScale = 1.f;
    // Scaled: half a second of game time by then; unscaled: all of it, pause or not.
    EXPECT_EQ(j.entries.size(), 1u);
    EXPECT_EQ(s.IsComplete(), mode == TimeMode::Unscaled);
    // The scaled sequence still has its fade ahead. Left alive, it would go on changing the
    // overlay during the next pass.
    s.Kill();
    overlay->color = Color::Clear();
  }
}

TEST_F(SequenceTest, AStepWhoseTargetIsDestroyedIsSkippedAndTheOthersKeepTime) {
  auto& j = journal;
  auto* doomed = GameObject::Create("doomed");
  Sequence::Create(*owner)
      .Append(Tween::MoveTo(doomed->transform(), {5, 0, 0}, 1.f).OnComplete(j.Note("doomed")))
      .Append(Tween::MoveTo(crate->transform(), {5, 0, 0}, 1.f).OnStart(j.Note("crate")))
      .OnComplete(j.Note("done"));
  w.Seconds(0.5);
  Destroy(doomed);
  w.Seconds(2.0);
  EXPECT_EQ(j.entries, (Entries{"crate@1.00", "done@2.00"}));
  EXPECT_FLOAT_EQ(crate->transform().position().x, 5.f);
}

TEST_F(SequenceTest, DiesWithItsOwnerWithoutCallingBack) {
  auto& j = journal;
  Sequence s = Sequence::Create(*owner)
                   .Append(Tween::MoveTo(crate->transform(), {5, 0, 0}, 1.f))
                   .AppendCallback(j.Note("callback"));
  s.OnComplete(j.Note("done"));
  w.Seconds(0.5);
  Destroy(owner);
  w.Seconds(1.0);
  EXPECT_TRUE(j.entries.empty());
  // The crate itself is alive, so only the owner's end stops the move. The tolerance leaves room
  // for one more frame of travel, 5/60 = 0.083.
  EXPECT_NEAR(crate->transform().position().x, 2.5f, 0.1f);
  EXPECT_FALSE(s.IsActive());
}

// One pass lasts 2 s, so three take 6 s: forwards, back, forwards. The callback sits at 1 s of the
// pass; it is crossed backwards at 3 s without a note and forwards again at 4 + 1 = 5 s. Step
// completion is reported for the backward pass too.
TEST_F(SequenceTest, YoyoPlaysBackAndCallsBackOnlyOnTheWayThere) {
  auto& j = journal;
  Sequence s = Sequence::Create(*owner)
                   .Append(Tween::MoveTo(crate->transform(), {10, 0, 0}, 1.f))
                   .AppendCallback(j.Note("there"))
                   .Append(Tween::FadeTo(*overlay, 1.f, 1.f));
  s.SetLoops(3, TweenLoop::Yoyo).OnStepComplete(j.Note("step"));
  w.Seconds(2.5);  // half way back through the fade
  EXPECT_NEAR(overlay->color.a, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(crate->transform().position().x, 10.f);
  w.Seconds(1.0);  // half way back through the move
  EXPECT_FLOAT_EQ(overlay->color.a, 0.f);
  EXPECT_NEAR(crate->transform().position().x, 5.f, 1e-3f);
  w.Seconds(2.5);
  EXPECT_EQ(j.entries,
            (Entries{"there@1.00", "step@2.00", "step@4.00", "there@5.00", "step@6.00"}));
  EXPECT_FLOAT_EQ(crate->transform().position().x, 10.f);
  EXPECT_FLOAT_EQ(overlay->color.a, 1.f);
}

TEST_F(SequenceTest, RestartingLoopsPutTheStepsBackAtTheirStart) {
  auto& j = journal;
  // Two legs of one move, as a camera goes from shot to shot.
  Sequence s = Sequence::Create(*owner)
                   .Append(Tween::MoveTo(crate->transform(), {10, 0, 0}, 1.f))
                   .Append(Tween::MoveTo(crate->transform(), {10, 0, 10}, 1.f))
                   .AppendCallback(j.Note("end of loop"));
  s.SetLoops(2);
  // Half way through the second leg, which took the end of the first, {10, 0, 0}, as its start.
  w.Seconds(1.5);
  EXPECT_NEAR(glm::length(crate->transform().position() - Vector3{10, 0, 5}), 0.f, 1e-3f);
  w.Seconds(0.5);  // the second loop starts from the first leg's start, not the second's
  EXPECT_NEAR(glm::length(crate->transform().position() - Vector3{0, 0, 0}), 0.f, 1e-3f);
  w.Seconds(0.5);
  EXPECT_NEAR(glm::length(crate->transform().position() - Vector3{5, 0, 0}), 0.f, 1e-3f);
  // This reaches 4 s, the end of the last loop, where the crate stays at the second leg's end
  // instead of being put back.
  w.Seconds(1.5);
  EXPECT_EQ(j.entries, (Entries{"end of loop@2.00", "end of loop@4.00"}));
  EXPECT_NEAR(glm::length(crate->transform().position() - Vector3{10, 0, 10}), 0.f, 1e-3f);
}

// A refused tween costs a log message and leaves the sequence's length as it was. The log is
// cleared before each attempt so that a message can only come from that attempt.
TEST_F(SequenceTest, RefusesTweensItCannotHold) {
  Tween move = Tween::MoveTo(crate->transform(), {1, 0, 0}, 1.f);
  Sequence a = Sequence::Create(*owner).Append(move);
  Log::ClearMemory();
  Sequence b = Sequence::Create(*owner).Append(move);  // already in a
  EXPECT_TRUE(Log::Contains("already in a sequence"));
  EXPECT_FLOAT_EQ(b.Duration(), 0.f);

  Tween played = Tween::FadeTo(*overlay, 1.f, 1.f);
  // These frames start both the lone fade and sequence a, which the last check relies on.
  w.Frame();
  w.Frame();
  Log::ClearMemory();
  Sequence::Create(*owner).Append(played);
  EXPECT_TRUE(Log::Contains("already played"));
  EXPECT_TRUE(played.IsPlaying());  // it goes on by itself

  Log::ClearMemory();
  a.Append(Tween::ScaleTo(crate->transform(), {2, 2, 2}, 1.f));
  EXPECT_TRUE(Log::Contains("the sequence has already started"));
  EXPECT_FLOAT_EQ(a.Duration(), 1.f);
}

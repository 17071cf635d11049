// Orders a friendly enemy takes: follow me and stay (at most one every half second, each with
// its reply), a position to go to, a change of sides, and the joke it tells when pestered.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/game/combat/EnemyFixture.h"

namespace mc::test {
namespace {

// Gives a friendly enemy orders through CommandNPC and GoToPosition, lets time pass, and checks
// its state, its movement and the clip on its voice source. Clip makes a constant-level sound of a
// chosen length, for instance 0.4 s * 8000 = 3200 samples, so each reply is a distinct object that
// can be recognised by pointer. The time between orders matters throughout, since orders in quick
// succession are refused but still count towards the joke.
AudioClipPtr Clip(const char* name, float seconds) {
  return std::make_shared<AudioClip>(
      name, std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.1f), 8000);
}

class Commands : public EnemyLot {
 protected:
  // The enemy starts with its back to the robot, which stands off the world axes, so an order to
  // follow needs a real turn.
  void SetUp() override {
    Bake();
    PlaceRobot({2.f, 0.f, 15.f});
    ai = Enemy({0.f, 0.f, 0.f}, 180.f, [this](AI& a) {
      a.factionNum = 1;
      a.followOnUse = true;
      a.standWatch = true;
      a.followFx1 = follow;
      a.stayFx1 = stay;
    });
    Frames(2);
  }
  // Tells which clip the source holds, not whether it is still sounding; null without a source.
  const AudioClip* Said() const { return ai->vocalFx ? ai->vocalFx->clip.get() : nullptr; }

  AudioClipPtr follow = Clip("followMe", 0.4f), stay = Clip("stay", 0.4f);
  AI* ai = nullptr;
};

TEST_F(Commands, FollowAndStayAlternateAtMostTwiceASecond) {
  ai->CommandNPC();
  EXPECT_TRUE(ai->followPlayer);
  EXPECT_EQ(Said(), follow.get());
  EXPECT_TRUE(ai->turning);  // towards the robot
  Seconds(0.3f);
  ai->CommandNPC();  // too soon: not taken
  EXPECT_TRUE(ai->followPlayer);
  Seconds(0.3f);
  // 0.6 s after the order that was taken but only 0.3 s after the refused one: a refusal does not
  // restart the wait.
  ai->CommandNPC();
  EXPECT_FALSE(ai->followPlayer);
  EXPECT_EQ(Said(), stay.get());
  // Staying makes the spot where it stands its new post.
  EXPECT_EQ(ai->startPosition, ai->transform().position());
}

TEST_F(Commands, AFollowingEnemyComesAfterTheRobotAndStandsBesideIt) {
  ai->CommandNPC();
  EXPECT_TRUE(RunUntil(10.f, [&] {
    return Flat(ai->transform().position(), robot->transform().position()) <
           ai->pickNextDestDist + 0.5f;
  }));
  Seconds(1.f);
  EXPECT_LT(ai->stepInterval, 0.f);  // standing
  EXPECT_EQ(ai->attackComponent->totalShots(), 0);
}

TEST_F(Commands, OnlyAFriendWhoFollowsOnUseTakesOrders) {
  struct Case {
    int faction;
    bool followOnUse;
  };
  for (const Case& c : {Case{2, true}, Case{1, false}}) {
    ai->factionNum = c.faction;
    ai->followOnUse = c.followOnUse;
    // Longer than the half-second limit, so a refusal here comes from the faction or the flag, not
    // from timing.
    Seconds(0.6f);
    ai->CommandNPC();
    EXPECT_FALSE(ai->followPlayer) << c.faction << " " << c.followOnUse;
  }
}

TEST_F(Commands, SentToAPositionItRunsThereAndWatches) {
  ai->GoToPosition({-12.f, 0.f, -6.f}, true);
  EXPECT_TRUE(ai->orderedMove);
  EXPECT_TRUE(ai->cancelRotate);
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(ai->agent->speed, ai->runSpeed);
  EXPECT_TRUE(RunUntil(10.f, [&] {
    return Flat(ai->transform().position(), {-12.f, 0.f, -6.f}) < ai->pickNextDestDist;
  }));
  ai->ChangeFaction(3);
  EXPECT_EQ(ai->factionNum, 3);
}

TEST_F(Commands, ThirtyFourRapidOrdersAfterTheFirstTellTheJoke) {
  AudioClipPtr joke = Clip("joke", 1.f);
  ai->jokeFx = joke;
  // The first order is not counted: 33 rapid ones make 34 calls and no joke, 34 make 35 calls and
  // the last one tells it.
  for (int rapid : {33, 34}) {
    SCOPED_TRACE(rapid);
    Seconds(3.f);  // any joke before has finished; the next order starts a new run
    // Set below zero so that a positive time afterwards can only come from a joke told in this
    // round.
    ai->jokePlaying = -10.0;
    ai->CommandNPC();
    for (int i = 0; i < rapid; ++i) {
      Seconds(0.1f);
      ai->CommandNPC();
    }
    const bool told = ai->jokePlaying > 0.0;
    EXPECT_EQ(told, rapid == 34);
    if (told) {
      EXPECT_EQ(Said(), joke.get());
      EXPECT_EQ(ai->jokeCount, 0);
    }
  }
}

}  // namespace
}  // namespace mc::test

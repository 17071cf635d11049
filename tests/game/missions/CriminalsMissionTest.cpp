// The criminals mission's cut scene and black fade, and the heist's start, in order and on time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/motion/PathMover.h"
#include "engine/ui/Image.h"
#include "game/missions/HiestHandler.h"
#include "game/missions/TriosLevelHandler.h"
#include "game/state/GameConstants.h"
#include "tests/game/missions/MissionFixture.h"

namespace mc::test {
namespace {

class CriminalsMission : public MissionTest {
 protected:
  // The mission's scene, everything inactive that the scene keeps hidden; the script's object
  // is built inactive so that each test enables it when it is ready.
  TriosLevelHandler* Build(float delayTime) {
    // Made before the handler is enabled, because enabling starts the level's music at once.
    sound = MakeSound();
    auto* go = Obj("Trios", nullptr, false);
    trios = go->AddComponent<TriosLevelHandler>();
    trios->delayTime = delayTime;
    trios->cutSceneCam = Obj("CutSceneCam", nullptr, false);
    trios->dummyCriminals = Obj("DummyCriminals", nullptr, false);
    for (int i = 0; i < 2; ++i) {
      GameObject* criminal =
          Person("Criminal" + std::to_string(i), trios->dummyCriminals.get(), {"idle", "run"});
      auto* mover = criminal->AddComponent<PathMover>();
      // Thirty units at speed 4 take about 7.5 s, so a criminal that has just set off is still
      // moving when the test looks.
      mover->SetPath(Path({{0.f, 0.f, 0.f}, {0.f, 0.f, 30.f}}, false));
      mover->speed = 4.f;
    }
    trios->dummyCivilians = Obj("DummyCivilians");
    Person("Civilian", trios->dummyCivilians.get(), {"idle", "GotShot"});
    // Left active, unlike its neighbours, so that a test can see the handler put the real
    // criminals away on enabling.
    trios->realCriminals = Obj("RealCriminals");
    trios->realCivilian = Obj("RealCivilian", nullptr, false);
    trios->pickingPosition1 = Obj("PickUp1", nullptr, false);
    trios->realCivilian2 = Obj("RealCivilian2", nullptr, false);
    trios->pickingPosition2 = Obj("PickUp2", nullptr, false);
    trios->blackImage = Obj("Black", nullptr, false)->AddComponent<Image>();
    return trios;
  }
  // Goes through the handler's own reference, not a lookup by name: the props are not children of
  // Trios, so those of an earlier Build may still be in the world under the same names.
  Animation* CivilianClips() const {
    return trios->dummyCivilians->children()[0]->GetComponent<Animation>();
  }
  PathMover* CriminalMover(int i) const {
    return trios->dummyCriminals->children()[static_cast<std::size_t>(i)]
        ->GetComponent<PathMover>();
  }

  // Both are replaced by each Build; after a test destroys their objects they must not be used
  // until the next one.
  SoundManager* sound = nullptr;
  TriosLevelHandler* trios = nullptr;
};

TEST_F(CriminalsMission, TheCutSceneRunsInOrderAndEndsWithTheObjective) {
  GameConstants::currentLevel = 7;
  Build(5.f);
  // Subscribed before the enabling, so that an objective raised too early would be counted too.
  Raises objective(TriosLevelHandler::ShowLevelObjective);
  trios->gameObject()->SetActive(true);
  const double start = Time::time;
  // At once: the music, the dummies and the camera; the real criminals away.
  EXPECT_TRUE(sound->cutScene7->isPlaying());
  EXPECT_FALSE(trios->realCriminals->activeSelf());
  EXPECT_TRUE(trios->dummyCriminals->activeSelf());
  EXPECT_TRUE(trios->cutSceneCam->activeSelf());

  // The checks bracket each moment closely: 2.45 and 2.55 s around the shot at 5 - 2.5 = 2.5 s,
  // 3.45 and 3.55 s around the run at 3.5 s, 4.95 and 5.05 s around the end at 5 s.
  Run(2.45);  // the shot comes 2.5 s before the end
  EXPECT_FALSE(CivilianClips()->IsPlaying("GotShot"));
  Run(0.1);
  EXPECT_TRUE(CivilianClips()->IsPlaying("GotShot"));
  Run(0.9);  // 3.45 s: the criminals still stand
  EXPECT_FALSE(CriminalMover(0)->moving());
  Run(0.1);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(CriminalMover(i)->moving());
    EXPECT_TRUE(trios->dummyCriminals->children()[static_cast<std::size_t>(i)]
                    ->GetComponent<Animation>()
                    ->IsPlaying("run"));
  }
  Run(1.4);  // 4.95 s
  EXPECT_EQ(objective.count(), 0);
  EXPECT_TRUE(trios->cutSceneCam->activeSelf());
  Run(0.1);
  // Stops the test here if nothing was raised, since the next check reads the first recorded time.
  ASSERT_EQ(objective.count(), 1);
  EXPECT_NEAR(objective.times[0] - start, 5.0, 0.03);
  for (const Ref<GameObject>& gone :
       {trios->cutSceneCam, trios->dummyCriminals, trios->dummyCivilians})
    EXPECT_FALSE(gone->activeSelf()) << gone->name;
  EXPECT_TRUE(trios->pickingPosition1->activeSelf());
  EXPECT_TRUE(trios->realCivilian->activeSelf());
  EXPECT_FALSE(sound->cutScene7->isPlaying());
  // The second person and the criminals wait for the level's cue.
  EXPECT_FALSE(trios->realCivilian2->activeSelf());
  EXPECT_FALSE(trios->realCriminals->activeSelf());
  EXPECT_FALSE(trios->pickingPosition2->activeSelf());
}

TEST_F(CriminalsMission, EachLevelPlaysItsOwnCutSceneMusic) {
  // Levels share tracks, so each row names its source by member pointer, which is applied to the
  // new sound manager of each round.
  const struct {
    int level;
    Ref<AudioSource> SoundManager::*music;
  } cases[] = {
      {3, &SoundManager::cutScene6},  {11, &SoundManager::cutScene6},
      {5, &SoundManager::cutScene8},  {7, &SoundManager::cutScene7},
      {8, &SoundManager::cutScene7},  {14, &SoundManager::cutScene9},
      {15, &SoundManager::cutScene9}, {4, &SoundManager::cutScene9},
  };
  const Ref<AudioSource> SoundManager::*all[] = {&SoundManager::cutScene6, &SoundManager::cutScene7,
                                                 &SoundManager::cutScene8,
                                                 &SoundManager::cutScene9};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    GameConstants::currentLevel = c.level;
    Build(3.f);
    trios->gameObject()->SetActive(true);
    // Compares every source with the expected one, so a second track playing alongside fails as
    // surely as a silent one.
    for (auto music : all) EXPECT_EQ((sound->*music)->isPlaying(), music == c.music);
    Run(3.1);
    EXPECT_FALSE((sound->*c.music)->isPlaying());
    // The old handler and sound manager go, with a frame to settle, before the next round builds
    // its own pair.
    Destroy(trios->gameObject());
    Destroy(sound->gameObject());
    w.Frame();
  }
}

TEST_F(CriminalsMission, ACutSceneShorterThanTheShotPlaysTheShotOnTheNextFrame) {
  Build(1.f);  // the first wait is -1.5 s
  trios->gameObject()->SetActive(true);
  // The enabling call itself does not play the shot, even with a negative wait; it takes one
  // frame.
  EXPECT_FALSE(CivilianClips()->IsPlaying("GotShot"));
  w.Frame();
  EXPECT_TRUE(CivilianClips()->IsPlaying("GotShot"));
}

// The alpha of the black image each time it changes, and when the events came.
struct FadeTrace {
  std::vector<float> alphas;
  // The negative start values make a missing event fail: no raise time is at or before -1, and no
  // alpha matches -1.
  double exitAt = -1.0, pickUpAt = -1.0;
  float alphaAtExit = -1.f;
  GameObject* pickPoint = nullptr;
  bool hiddenAtEnd = false;
};

TEST_F(CriminalsMission, ShowCriminalsFadesToBlackWhileTheRescueMovesOn) {
  // Both amounts are exact in binary, so the sums carry no rounding and end on 0. With 0.25 the
  // third step, 0.75, is not past 0.9 and a fourth follows; with 0.3125 the third, 0.9375, is
  // enough.
  const struct {
    float amount;
    std::vector<float> in, out;  // alphas set while fading in, then out
  } cases[] = {
      {0.25f, {0.25f, 0.5f, 0.75f, 1.f}, {0.75f, 0.5f, 0.25f, 0.f}},
      // Past 0.9 is black enough: the screen need not reach full black.
      {0.3125f, {0.3125f, 0.625f, 0.9375f}, {0.625f, 0.3125f, 0.f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    Build(3.f);
    trios->gameObject()->SetActive(true);
    // Lets the 3 s cut scene finish first, so that its own changes do not mix with those of the
    // fade.
    Run(3.1);
    trios->fadeAmount = c.amount;
    trios->fadeDelay = 0.1f;
    trios->blackImage->color = {0.f, 0.f, 0.f, 0.f};

    FadeTrace trace;
    Raises exit(TriosLevelHandler::OnExitPickingPosition);
    TriosLevelHandler::PickingUpPosition onPoint =
        TriosLevelHandler::PickingUpPosition::FromFunction(
            [&](GameObject* p) {
              trace.pickPoint = p;
              trace.pickUpAt = Time::time;
              trace.alphaAtExit = trios->blackImage->color.a;
            },
            &trace);
    // The handler writes to locals of this round, so it has to be removed before they go out of
    // scope.
    TriosLevelHandler::SetPickUpPosition += onPoint;

    const double start = Time::time;
    trios->ShowCriminals();
    EXPECT_TRUE(trios->realCivilian2->activeSelf());
    EXPECT_TRUE(trios->realCriminals->activeSelf());
    EXPECT_TRUE(trios->blackImage->gameObject()->activeSelf());
    float last = trios->blackImage->color.a;
    // Ends when the handler hides the image; the limit of 300 frames keeps a fade that never ends
    // from hanging the test.
    for (int frame = 0; frame < 300 && trios->blackImage->gameObject()->activeSelf(); ++frame) {
      w.Frame();
      float a = trios->blackImage->color.a;
      // The alpha holds its value for several frames between steps, so only changes are kept, one
      // entry per step.
      if (a != last) trace.alphas.push_back(a);
      last = a;
    }
    TriosLevelHandler::SetPickUpPosition -= onPoint;

    std::vector<float> expected = c.in;
    expected.insert(expected.end(), c.out.begin(), c.out.end());
    // The sizes must match before the loop below indexes both lists.
    ASSERT_EQ(trace.alphas.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_NEAR(trace.alphas[i], expected[i], 1e-5f);
    EXPECT_FALSE(trios->blackImage->gameObject()->activeSelf());
    // Both events at the darkest moment, the exit first, then the second pick-up point.
    ASSERT_EQ(exit.count(), 1);
    EXPECT_EQ(trace.pickPoint, trios->pickingPosition2.get());
    EXPECT_NEAR(trace.alphaAtExit, c.in.back(), 1e-5f);
    // Four steps in put the exit at 0.5 + 0.4 = 0.9 s after the call, three at 0.8 s. Equal times
    // are accepted, as both events may come in one frame.
    EXPECT_LE(exit.times[0], trace.pickUpAt);
    // 0.5 s before the first step, one step per 0.1 s.
    EXPECT_NEAR(exit.times[0] - start, 0.5 + 0.1 * static_cast<double>(c.in.size()), 0.03);
    // The second volume waits for its own call.
    EXPECT_FALSE(trios->pickingPosition2->activeSelf());
    trios->ShowPickingPosition();
    EXPECT_TRUE(trios->pickingPosition2->activeSelf());
    Destroy(trios->gameObject());
    Destroy(sound->gameObject());
    w.Frame();
  }
}

TEST_F(CriminalsMission, TheFadeOutEndsOnceTheAlphaIsBelowAHundredthEvenBelowZero) {
  Build(3.f);
  trios->gameObject()->SetActive(true);
  Run(3.1);
  trios->fadeAmount = 0.3f;  // 0.3, 0.6, 0.90000004 (past 0.9), then down past zero
  trios->fadeDelay = 0.05f;
  trios->ShowCriminals();
  // Ample time: 0.5 s of waiting and a handful of steps 0.05 s apart.
  Run(3.0);
  EXPECT_FALSE(trios->blackImage->gameObject()->activeSelf());
  EXPECT_LT(trios->blackImage->color.a, 0.01f);
  // The alpha before the last step was still at least 0.01, so one more step of 0.3 cannot take it
  // below -0.29.
  EXPECT_GT(trios->blackImage->color.a, -0.3f);
  // The handler's working colour and the one on the image must agree at the end.
  EXPECT_FLOAT_EQ(trios->temp.a, trios->blackImage->color.a);
}

// Uses the shared mission world as it is; the heist handler is run here without a sound manager or
// cut scene props.
class HeistMission : public MissionTest {};

TEST_F(HeistMission, EveryEnablingOpensTheObjectiveThenBringsOutTheCriminals) {
  auto* go = Obj("Heist", nullptr, false);
  auto* heist = go->AddComponent<HiestHandler>();
  heist->realCriminals = Obj("RealCriminals", nullptr, false);
  heist->pickingPosition = Obj("PickUp", nullptr, false);
  std::vector<bool> criminalsOutAtObjective;
  // Records whether the criminals were out at the instant of each raise. A false here with the
  // criminals active after SetActive returns proves the order inside one enabling, without a frame
  // being run.
  HiestHandler::ShowObjective probe = HiestHandler::ShowObjective::FromFunction(
      [&] { criminalsOutAtObjective.push_back(heist->realCriminals->activeSelf()); }, this);
  HiestHandler::ShowLevelObjective += probe;

  go->SetActive(true);
  EXPECT_EQ(criminalsOutAtObjective, std::vector<bool>{false});
  EXPECT_TRUE(heist->realCriminals->activeSelf());
  EXPECT_FALSE(heist->pickingPosition->activeSelf());  // the scene's cue shows it

  go->SetActive(false);
  // Hidden again by hand, so that the second enabling has something to bring out and its record
  // can be false again.
  heist->realCriminals->SetActive(false);
  go->SetActive(true);  // again: a second objective and the criminals again
  EXPECT_EQ(criminalsOutAtObjective, (std::vector<bool>{false, false}));
  EXPECT_TRUE(heist->realCriminals->activeSelf());

  heist->ShowPickingPosition();
  EXPECT_TRUE(heist->pickingPosition->activeSelf());
  // The probe refers to locals of this test and must not outlive them on the static event.
  HiestHandler::ShowLevelObjective -= probe;
}

}  // namespace
}  // namespace mc::test

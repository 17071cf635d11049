/*
 * Checks the rules by which SoundManager starts, stops, pauses and scales its sources, with one
 * plain tone on every source so that only the manager's choices can differ. Each test builds a
 * manager, calls its operations between stretches of advanced time, then reads the source's state
 * directly. Where loudness matters it measures the mixed output of the audio test world instead. A
 * parameterised suite at the end covers the operations whose main rule is which source they play
 * and whether it takes the music or the effects volume.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "game/services/SoundManager.h"
#include "game/state/MyPrefKeys.h"
#include "tests/engine/audio/AudioTestWorld.h"

using namespace mc;
using test::ToneClip;

namespace {

// A manager whose sources all play a plain one-second tone: the rules, not the clips, are tested.
class SoundManagerTest : public ::testing::Test {
 protected:
  // The manager is added before its sources exist, so whatever it does on creation runs with empty
  // fields. Calling this twice leaves two managers alive, and the later one holds
  // SoundManager::instance.
  SoundManager* Make() {
    auto* go = GameObject::Create("SoundManager");
    auto* m = go->AddComponent<SoundManager>();
    for (Ref<AudioSource> SoundManager::*field : kFields) {
      auto* s = GameObject::Create("source", &go->transform())->AddComponent<AudioSource>();
      // A source that started by itself would hide whether an operation had started it.
      s->playOnAwake = false;
      s->clip = tone;
      m->*field = s;
    }
    return m;
  }

  // Pointers to members, so that Make can fill every listed field in one loop. A source left out
  // of this list stays empty, and the manager skips its operation silently instead of failing.
  static constexpr Ref<AudioSource> SoundManager::*kFields[] = {
      &SoundManager::mm,
      &SoundManager::ss,
      &SoundManager::gp,
      &SoundManager::miniGunFireSound,
      &SoundManager::rocketFireSound,
      &SoundManager::warningBeep,
      &SoundManager::spark,
      &SoundManager::robotOff,
      &SoundManager::cutScene1,
      &SoundManager::cutScene2,
      &SoundManager::cutScene3,
      &SoundManager::cutScene4,
      &SoundManager::cutScene6,
      &SoundManager::cutScene7,
      &SoundManager::cutScene8,
      &SoundManager::cutScene9,
      &SoundManager::ignitionFailure,
      &SoundManager::carEngine,
      &SoundManager::buttonClickSound,
      &SoundManager::blastSound,
      &SoundManager::stampSound,
      &SoundManager::coinSound,
      &SoundManager::robotDeath,
      &SoundManager::carCrash,
      &SoundManager::levelComplete,
      &SoundManager::levelFail,
      &SoundManager::ouch,
      &SoundManager::flyTakeOff,
      &SoundManager::claimReward,
      &SoundManager::scrollSound,
      &SoundManager::enemyDieSound,
      &SoundManager::dialogueBox,
      &SoundManager::robotTransformationSound,
      &SoundManager::metalSound,
      &SoundManager::enemyFireSound,
  };

  test::AudioTestWorld w;
  // The one-second length matters: play positions below are checked at 0.3 to 0.5 s, while the
  // tone still sounds, and the metal test waits 1.1 s for it to end.
  AudioClipPtr tone = ToneClip(1.f);
};

// With nothing stored, the music value is 0.4 and the effects value 0.8. Stored values replace
// them only for a manager created afterwards.
TEST_F(SoundManagerTest, CreationTakesTheStoredVolumesOrTheDefaults) {
  SoundManager* fresh = Make();
  EXPECT_EQ(SoundManager::instance, fresh);
  EXPECT_FLOAT_EQ(fresh->musicValue, 0.4f);
  EXPECT_FLOAT_EQ(fresh->soundValue, 0.8f);
  EXPECT_FALSE(fresh->playerDied || fresh->levelCompleted || fresh->playRocketSoundOnce);

  // Stored before the second Make, because the values are read at creation.
  PlayerPrefs::SetFloat(MyPrefKeys::musicValue, 0.1f);
  PlayerPrefs::SetFloat(MyPrefKeys::fxValue, 0.3f);
  SoundManager* next = Make();
  EXPECT_EQ(SoundManager::instance, next);
  EXPECT_FLOAT_EQ(next->musicValue, 0.1f);
  EXPECT_FLOAT_EQ(next->soundValue, 0.3f);
  // Nothing is set on creation: sources get their volume when played.
  EXPECT_FLOAT_EQ(next->gp->volume, 1.f);
  EXPECT_FLOAT_EQ(AudioListener::volume, 1.f);

  // The frame after Destroy lets the removal take effect. The first manager is still alive here,
  // yet the instance becomes null and does not fall back to it.
  Destroy(next->gameObject());
  w.Frame();
  EXPECT_EQ(SoundManager::instance, nullptr);
}

TEST_F(SoundManagerTest, MinigunStartsOnceWhileHeldAndStopsOnRelease) {
  SoundManager* m = Make();
  AudioSource* gun = m->miniGunFireSound;
  // Thirty frames of 1/60 s make 0.5 s. A restart on each call would leave the position within a
  // frame of 0 instead.
  for (int i = 0; i < 30; ++i) {
    m->SetMiniGunFiredSound(true);  // every late frame while firing
    w.Frame();
  }
  EXPECT_TRUE(gun->isPlaying());
  EXPECT_NEAR(gun->time(), 0.5f, 0.02f);  // never restarted
  EXPECT_FLOAT_EQ(gun->volume, m->soundValue);
  m->SetMiniGunFiredSound(false);
  EXPECT_FALSE(gun->isPlaying());
  // A new press begins at 0, so release stops the sound and does not pause it as the cut scene
  // switches do.
  m->SetMiniGunFiredSound(true);
  EXPECT_NEAR(gun->time(), 0.f, 1e-3f);
}

// Once levelCompleted is set, the call does nothing in either direction: it neither starts a
// silent gun nor stops a sounding one.
TEST_F(SoundManagerTest, MinigunIsLeftAloneOnceTheLevelIsComplete) {
  SoundManager* m = Make();
  AudioSource* gun = m->miniGunFireSound;
  m->levelCompleted = true;
  m->SetMiniGunFiredSound(true);
  EXPECT_FALSE(gun->isPlaying());

  m->levelCompleted = false;
  m->SetMiniGunFiredSound(true);
  w.Seconds(0.2);
  m->levelCompleted = true;
  m->SetMiniGunFiredSound(false);  // neither stops it
  EXPECT_TRUE(gun->isPlaying());
}

// The flag is set by the first play and cleared only from outside the sound calls. While it is
// set, a further call with true starts nothing, even after the sound was stopped.
TEST_F(SoundManagerTest, RocketPlaysOnceUntilTheHudClearsTheFlag) {
  SoundManager* m = Make();
  AudioSource* rocket = m->rocketFireSound;
  m->SetRocketFiredSound(true);
  EXPECT_TRUE(rocket->isPlaying());
  EXPECT_TRUE(m->playRocketSoundOnce);
  w.Seconds(0.3);
  m->SetRocketFiredSound(true);
  EXPECT_NEAR(rocket->time(), 0.3f, 0.02f);  // not restarted

  m->SetRocketFiredSound(false);
  EXPECT_FALSE(rocket->isPlaying());
  EXPECT_TRUE(m->playRocketSoundOnce);  // stopping leaves the flag
  m->SetRocketFiredSound(true);
  EXPECT_FALSE(rocket->isPlaying());

  m->playRocketSoundOnce = false;  // the HUD sets up the launcher button again
  m->SetRocketFiredSound(true);
  EXPECT_TRUE(rocket->isPlaying());
  EXPECT_FLOAT_EQ(rocket->volume, m->soundValue);
}

TEST_F(SoundManagerTest, MetalHitIsNotRestartedWhileItRings) {
  SoundManager* m = Make();
  AudioSource* metal = m->metalSound;
  m->PlayMetalSound();
  w.Seconds(0.4);
  m->soundValue = 0.5f;
  m->PlayMetalSound();
  EXPECT_NEAR(metal->time(), 0.4f, 0.02f);
  EXPECT_FLOAT_EQ(metal->volume, 0.5f);  // the volume still follows
  // 0.4 s and 0.7 s make 1.1 s, past the end of the one-second tone, so the next hit may start it
  // afresh.
  w.Seconds(0.7);
  EXPECT_FALSE(metal->isPlaying());
  m->PlayMetalSound();
  EXPECT_TRUE(metal->isPlaying());
  EXPECT_NEAR(metal->time(), 0.f, 1e-3f);
}

TEST_F(SoundManagerTest, EnemyFireOverlapsAtARandomPitchInRange) {
  SoundManager* m = Make();
  AudioSource* fire = m->enemyFireSound;
  // The starting values lie on the far side of the range from where each ends up, so the first
  // pitch replaces both.
  float low = 2.f, high = 0.f;
  // If the pitch is drawn evenly over a range 0.14 wide, 200 draws miss its lowest 0.02 with odds
  // of (6/7)^200, about 4 in 10^14, so the spread checks below do not fail by chance.
  for (int i = 0; i < 200; ++i) {
    m->PlayEnemyFireSound();
    low = std::min(low, fire->pitch);
    high = std::max(high, fire->pitch);
  }
  EXPECT_GE(low, 0.86f);
  EXPECT_LE(high, 1.0f);
  EXPECT_LT(low, 0.88f);  // spread over the range, not one value
  EXPECT_GT(high, 0.98f);
  EXPECT_FLOAT_EQ(fire->volume, m->soundValue / 3.f);
  EXPECT_FALSE(fire->isPlaying());  // one-shots, not the source's own play
  // All 200 shots fall in the same instant, with no frame between them for one to end, so the
  // count stands at the limit on voices.
  EXPECT_EQ(w.audio.playingOneShots(), AudioSystem::Options{}.oneShotVoices);
}

// Both reasons for silence are tried one at a time: first the death flag at full volume, then zero
// volume with the flag cleared.
TEST_F(SoundManagerTest, EnemyFireIsSilentAfterDeathAndAtZeroEffectsVolume) {
  SoundManager* m = Make();
  m->playerDied = true;
  m->PlayEnemyFireSound();
  m->playerDied = false;
  m->soundValue = 0.f;
  m->PlayEnemyFireSound();
  EXPECT_EQ(w.audio.playingOneShots(), 0);
  w.Seconds(0.3);
  EXPECT_LT(w.RecentRms(0.3), 1e-6);

  m->soundValue = 0.9f;
  m->PlayEnemyFireSound();
  EXPECT_EQ(w.audio.playingOneShots(), 1);
  w.Seconds(0.3);
  // Source volume E / 3 under the one-shot scale of 0.2: quiet but there.
  double tone = 0.5 / std::sqrt(2.0) * std::sqrt(0.5);  // panned to the middle of two channels
  // The effects value 0.9 gives a source volume of 0.3. The tone measures 0.354 x 0.707 = 0.25, so
  // 0.25 x 0.3 x 0.2 = 0.015 is expected, with 0.0025 allowed. Only the last 0.2 s of the 0.3 s
  // are measured, which leaves out the start of the shot.
  EXPECT_NEAR(w.RecentRms(0.2), tone * 0.3 * 0.2, tone * 0.01);
}

TEST_F(SoundManagerTest, MusicSliderStoresTheValueAndChangesRunningMusicAtOnce) {
  SoundManager* m = Make();
  m->SetGp(true);
  w.Seconds(0.3);
  double before = w.RecentRms(0.2);
  m->musicValueChanged(0.2f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(MyPrefKeys::musicValue, -1.f), 0.2f);
  EXPECT_FLOAT_EQ(m->musicValue, 0.2f);
  // All three music sources take the new volume, also the two that are not playing.
  for (AudioSource* music : {m->mm.get(), m->ss.get(), m->gp.get()})
    EXPECT_FLOAT_EQ(music->volume, 0.2f);
  // The mixer glides to the new gain within the next frame, so clicks are avoided.
  w.Frame();
  // This frame still holds part of the glide, so it only has to be clearly quieter; the next one
  // must sit at the full ratio of 0.2 / 0.4 = 0.5.
  EXPECT_LT(w.RecentRms(1.0 / 60) / before, 0.9);
  w.Frame();
  EXPECT_NEAR(w.RecentRms(1.0 / 60) / before, 0.2 / 0.4, 0.01);
  EXPECT_TRUE(m->gp->isPlaying());
}

TEST_F(SoundManagerTest, EffectsSliderStoresTheValueAndSetsTheOverallVolume) {
  SoundManager* m = Make();
  m->SetGp(true);
  m->soundValueChanged(0.5f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(MyPrefKeys::fxValue, -1.f), 0.5f);
  EXPECT_FLOAT_EQ(m->soundValue, 0.5f);
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.5f);
  EXPECT_FLOAT_EQ(m->gp->volume, 0.4f);  // music keeps its own volume, under the overall one
  m->PlayButtonClickSound();
  EXPECT_FLOAT_EQ(m->buttonClickSound->volume, 0.5f);
}

// One row of the volume table: an operation, the source it must start and the value that source
// must follow. The operation is a plain function pointer, so the lambda given for it cannot
// capture anything.
struct VolumeRule {
  const char* name;
  void (*play)(SoundManager*);
  Ref<AudioSource> SoundManager::*source;
  bool music;  // follows M, else E
};

class SoundVolumes : public SoundManagerTest, public ::testing::WithParamInterface<VolumeRule> {};

TEST_P(SoundVolumes, FollowTheirVolumeValue) {
  SoundManager* m = Make();
  // The two values differ from each other, from the defaults 0.4 and 0.8 and from a source's
  // initial 1, so a volume taken from the wrong place shows.
  m->musicValue = 0.3f;
  m->soundValue = 0.7f;
  const VolumeRule& rule = GetParam();
  rule.play(m);
  AudioSource* s = m->*rule.source;
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->volume, rule.music ? 0.3f : 0.7f);
}

// The call is used twice, as text for the name and as code in the lambda: RULE(SetGp(true), gp,
// true) gives the name "SetGp(true)" and a function that runs m->SetGp(true).
#define RULE(op, field, music)                                        \
  VolumeRule {                                                        \
#op, [](SoundManager * m) { m->op; }, &SoundManager::field, music \
  }

// Warning beep, spark, robot off and transformation follow the music value although they are not
// music; the table fixes that choice.
INSTANTIATE_TEST_SUITE_P(
    Operations, SoundVolumes,
    ::testing::Values(
        RULE(SetMainMenuMusic(true), mm, true), RULE(SetSelectionScreenMusic(true), ss, true),
        RULE(SetGp(true), gp, true), RULE(PlayWarningBeepSound(true), warningBeep, true),
        RULE(PlaySparkSound(true), spark, true), RULE(PlayRobotOffSound(true), robotOff, true),
        RULE(PlayTransformationSound(), robotTransformationSound, true),
        RULE(SetCutScene3(true), cutScene3, false), RULE(SetCutScene9(true), cutScene9, false),
        RULE(SetCarEngineSound(true), carEngine, false),
        RULE(SetIgnitionFailureSound(true), ignitionFailure, false),
        RULE(PlayButtonClickSound(), buttonClickSound, false),
        RULE(PlayBlastSound(), blastSound, false), RULE(PlaycoinSound(), coinSound, false),
        RULE(PlayLevelCompleteSound(), levelComplete, false),
        RULE(PlayFlyTakeOffSound(), flyTakeOff, false),
        RULE(PlayDialogueBoxSound(), dialogueBox, false)),
    [](const auto& info) {
      std::string n = info.param.name;
      // Test names may not contain brackets, so "SetGp(true)" becomes "SetGp". Two rows for the
      // same operation would therefore get the same name, which the test library refuses.
      return n.substr(0, n.find('('));
    });

// The two kinds of operation differ: switching off keeps the position, here 0.3 s, while a play
// operation goes back to 0 even if its sound is still ringing.
TEST_F(SoundManagerTest, SwitchOffPausesAndPlayOperationsStartOver) {
  SoundManager* m = Make();
  m->SetCutScene1(true);
  w.Seconds(0.3);
  m->SetCutScene1(false);
  EXPECT_TRUE(m->cutScene1->isPaused());
  EXPECT_NEAR(m->cutScene1->time(), 0.3f, 0.02f);
  m->SetCutScene1(true);
  EXPECT_TRUE(m->cutScene1->isPlaying());

  m->PlayStampSound();
  w.Seconds(0.5);
  m->PlayStampSound();
  EXPECT_NEAR(m->stampSound->time(), 0.f, 1e-3f);
}

// The manager is built without Make, so every source field is empty; each call must pass over its
// missing source without a crash.
TEST_F(SoundManagerTest, MissingSourcesAreSkipped) {
  auto* m = GameObject::Create("bare")->AddComponent<SoundManager>();
  m->SetGp(true);
  m->SetMiniGunFiredSound(true);
  m->SetRocketFiredSound(true);
  m->PlayMetalSound();
  m->PlayEnemyFireSound();
  m->musicValueChanged(0.5f);
  w.Frame();
  EXPECT_EQ(w.audio.playingOneShots(), 0);
}

}  // namespace

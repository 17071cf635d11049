#pragma once
// Plays all music and sound effects. Every part of the game reaches it through `instance` and
// calls one operation per sound. It owns no mixing: each operation sets a source's volume from
// the music value (M) or the effects value (E) and plays, pauses or stops that source.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace mc {

class SoundManager : public Behaviour {
 public:
  static inline SoundManager* instance = nullptr;

  ~SoundManager() override;

  float musicValue = 0.4f;  // M
  float soundValue = 0.8f;  // E
  bool playerDied = false;
  bool levelCompleted = false;
  bool playRocketSoundOnce = false;

  // Music.
  Ref<AudioSource> mm, ss, gp;
  // Effects and ambience, filled in by the scene.
  Ref<AudioSource> miniGunFireSound, rocketFireSound, warningBeep, spark, robotOff;
  Ref<AudioSource> cutScene1, cutScene2, cutScene3, cutScene4;
  Ref<AudioSource> cutScene6, cutScene7, cutScene8, cutScene9;
  Ref<AudioSource> ignitionFailure, carEngine;
  Ref<AudioSource> buttonClickSound, blastSound, stampSound, coinSound, robotDeath, carCrash;
  Ref<AudioSource> levelComplete, levelFail, ouch, flyTakeOff, claimReward, scrollSound;
  Ref<AudioSource> enemyDieSound, dialogueBox, robotTransformationSound, metalSound;
  Ref<AudioSource> enemyFireSound;

  // Switches: true sets the volume and plays, false pauses.
  void SetMainMenuMusic(bool check);
  void SetSelectionScreenMusic(bool check);
  void SetGp(bool check);
  void PlayWarningBeepSound(bool check);
  void PlaySparkSound(bool check);
  void PlayRobotOffSound(bool check);
  void SetCutScene1(bool check);
  void SetCutScene2(bool check);
  void SetCutScene3(bool check);
  void SetCutScene4(bool check);
  void SetCutScene6(bool check);
  void SetCutScene7(bool check);
  void SetCutScene8(bool check);
  void SetCutScene9(bool check);
  void SetIgnitionFailureSound(bool check);
  void SetCarEngineSound(bool check);

  // Called every late frame by each minigun: starts once when firing begins, stops when it ends.
  void SetMiniGunFiredSound(bool check);
  // Plays once until the HUD clears playRocketSoundOnce.
  void SetRocketFiredSound(bool check);

  // Plays from the start.
  void PlayButtonClickSound();
  // The click every button handler plays first; nothing when no manager is loaded.
  static void Click();
  void PlayBlastSound();
  void PlayStampSound();
  void PlaycoinSound();
  void PlayRobotDeathSound();
  void PlayCarCrashSound();
  void PlayLevelCompleteSound();
  void PlayLevelFailSound();
  void PlayOuchSound();
  void PlayFlyTakeOffSound();
  void PlayClaimRewardSound();
  void PlayScrollSound();
  void PlayEnemyDieSound();
  void PlayDialogueBoxSound();
  void PlayTransformationSound();
  // Repeated hits do not restart a metal sound that is still ringing.
  void PlayMetalSound();
  // Every enemy shot: an overlapping one-shot at a random pitch, silent once the robot died.
  void PlayEnemyFireSound();

  // Settings sliders.
  void musicValueChanged(float val);
  void soundValueChanged(float val);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static void Switch(AudioSource* source, float volume, bool check);
  static void PlayFromStart(AudioSource* source, float volume);
};

}  // namespace mc

/*
 * Turns sound requests from the game into calls on AudioSource objects. Looping tracks go through
 * Switch and single effects mostly through PlayFromStart, while the minigun, rocket, metal and
 * enemy-fire sounds add conditions of their own. The two volume values come from the stored
 * settings in Awake and are copied to a source when it is started, so a new value normally takes
 * hold at the next start. Requests for a source that is null make no sound.
 */
#include "game/services/SoundManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "game/state/MyPrefKeys.h"

namespace mc {

// The manager that wakes last becomes the instance. Until the player has stored a volume, the
// fallbacks 0.4 and 0.8 apply, the same numbers as the field defaults.
void SoundManager::Awake() {
  instance = this;
  musicValue = PlayerPrefs::GetFloat(MyPrefKeys::musicValue, 0.4f);
  soundValue = PlayerPrefs::GetFloat(MyPrefKeys::fxValue, 0.8f);
}

void SoundManager::OnDestroy() {
  // Another manager may have woken since and taken the instance over; clearing it unconditionally
  // would cut the game off from that one.
  if (instance == this) instance = nullptr;
}

// Also when the object goes without OnDestroy (a scene that never went live): no dangling
// instance.
SoundManager::~SoundManager() {
  if (instance == this) instance = nullptr;
}

// The volume is set only on the way in, so a pause leaves it alone. There is no isPlaying test:
// each call with true calls Play again.
void SoundManager::Switch(AudioSource* source, float volume, bool check) {
  if (!source) return;
  if (check) {
    source->volume = volume;
    source->Play();
  } else {
    source->Pause();
  }
}

void SoundManager::PlayFromStart(AudioSource* source, float volume) {
  if (!source) return;
  source->volume = volume;
  source->Play();
}

void SoundManager::SetMainMenuMusic(bool check) {
  Switch(mm, musicValue, check);
}
void SoundManager::SetSelectionScreenMusic(bool check) {
  Switch(ss, musicValue, check);
}
void SoundManager::SetGp(bool check) {
  Switch(gp, musicValue, check);
}
// Takes the music value, as the spark and robot-off sounds do.
void SoundManager::PlayWarningBeepSound(bool check) {
  Switch(warningBeep, musicValue, check);
}
void SoundManager::PlaySparkSound(bool check) {
  Switch(spark, musicValue, check);
}
void SoundManager::PlayRobotOffSound(bool check) {
  Switch(robotOff, musicValue, check);
}
// The cut-scene tracks, the ignition and the engine take the effects value instead.
void SoundManager::SetCutScene1(bool check) {
  Switch(cutScene1, soundValue, check);
}
void SoundManager::SetCutScene2(bool check) {
  Switch(cutScene2, soundValue, check);
}
void SoundManager::SetCutScene3(bool check) {
  Switch(cutScene3, soundValue, check);
}
void SoundManager::SetCutScene4(bool check) {
  Switch(cutScene4, soundValue, check);
}
void SoundManager::SetCutScene6(bool check) {
  Switch(cutScene6, soundValue, check);
}
void SoundManager::SetCutScene7(bool check) {
  Switch(cutScene7, soundValue, check);
}
void SoundManager::SetCutScene8(bool check) {
  Switch(cutScene8, soundValue, check);
}
void SoundManager::SetCutScene9(bool check) {
  Switch(cutScene9, soundValue, check);
}
void SoundManager::SetIgnitionFailureSound(bool check) {
  Switch(ignitionFailure, soundValue, check);
}
void SoundManager::SetCarEngineSound(bool check) {
  Switch(carEngine, soundValue, check);
}

void SoundManager::SetMiniGunFiredSound(bool check) {
  // After the level ends the guns may still report; the sound is left as it is.
  if (levelCompleted) return;
  AudioSource* source = miniGunFireSound;
  if (!source) return;
  if (!check) return source->Stop();
  // With a call every frame, playing again here would restart the sound each time. The volume is
  // therefore fixed when a burst begins.
  if (source->isPlaying()) return;
  source->volume = soundValue;
  source->Play();
}

void SoundManager::SetRocketFiredSound(bool check) {
  AudioSource* source = rocketFireSound;
  if (!check) {
    if (source) source->Stop();
    return;
  }
  // Stopping does not clear the flag: the calls true, false, true start the sound once. The flag
  // is set even when there is no source.
  if (playRocketSoundOnce) return;
  playRocketSoundOnce = true;
  PlayFromStart(source, soundValue);
}

void SoundManager::Click() {
  if (instance) instance->PlayButtonClickSound();
}

void SoundManager::PlayButtonClickSound() {
  PlayFromStart(buttonClickSound, soundValue);
}
void SoundManager::PlayBlastSound() {
  PlayFromStart(blastSound, soundValue);
}
void SoundManager::PlayStampSound() {
  PlayFromStart(stampSound, soundValue);
}
void SoundManager::PlaycoinSound() {
  PlayFromStart(coinSound, soundValue);
}
void SoundManager::PlayRobotDeathSound() {
  PlayFromStart(robotDeath, soundValue);
}
void SoundManager::PlayCarCrashSound() {
  PlayFromStart(carCrash, soundValue);
}
void SoundManager::PlayLevelCompleteSound() {
  PlayFromStart(levelComplete, soundValue);
}
void SoundManager::PlayLevelFailSound() {
  PlayFromStart(levelFail, soundValue);
}
void SoundManager::PlayOuchSound() {
  PlayFromStart(ouch, soundValue);
}
void SoundManager::PlayFlyTakeOffSound() {
  PlayFromStart(flyTakeOff, soundValue);
}
void SoundManager::PlayClaimRewardSound() {
  PlayFromStart(claimReward, soundValue);
}
void SoundManager::PlayScrollSound() {
  PlayFromStart(scrollSound, soundValue);
}
void SoundManager::PlayEnemyDieSound() {
  PlayFromStart(enemyDieSound, soundValue);
}
void SoundManager::PlayDialogueBoxSound() {
  PlayFromStart(dialogueBox, soundValue);
}
// The one PlayFromStart effect that takes the music value.
void SoundManager::PlayTransformationSound() {
  PlayFromStart(robotTransformationSound, musicValue);
}

void SoundManager::PlayMetalSound() {
  AudioSource* source = metalSound;
  if (!source) return;
  // Set before the isPlaying test, so a sound still ringing also gets the current volume.
  source->volume = soundValue;
  if (!source->isPlaying()) source->Play();
}

void SoundManager::PlayEnemyFireSound() {
  if (playerDied) return;
  AudioSource* source = enemyFireSound;
  if (!source) return;
  // Enemy shots are kept quiet: at the default 0.8 the source's volume is about 0.27, and the
  // one-shot gets a further factor of 0.2. At zero no one-shot is started.
  source->volume = soundValue / 3.f;
  source->pitch = Random::Range(0.86f, 1.0f);
  if (source->volume > 0.f) source->PlayOneShot(source->clip, 0.2f);
}

void SoundManager::musicValueChanged(float val) {
  musicValue = val;
  PlayerPrefs::SetFloat(MyPrefKeys::musicValue, val);
  // Music can play for a long time without being started again, so these three sources follow the
  // slider at once, paused or not.
  for (AudioSource* music : {mm.get(), ss.get(), gp.get()})
    if (music) music->volume = val;
}

void SoundManager::soundValueChanged(float val) {
  soundValue = val;
  PlayerPrefs::SetFloat(MyPrefKeys::fxValue, val);
  AudioListener::volume = val;
}

}  // namespace mc

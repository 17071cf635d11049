/*
 * Forwards playback calls to the active AudioSystem and falls back to two play-state flags while
 * there is none. Actions register the source through Mixer; the const queries never do, so they
 * answer from the flags until an action has registered it. Disabling stops the clip, and
 * destruction gives the voice back.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

namespace mc {

AudioSource::~AudioSource() {
  // A system destroyed first has already cleared system_, so either side may go first.
  if (system_) system_->Unregister(this);
}

AudioSystem* AudioSource::Mixer() {
  // Register sets system_, so the lookup ends once a system has been found.
  if (!system_)
    if (AudioSystem* s = AudioSystem::active()) s->Register(this);
  return system_;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::Play() {
  if (AudioSystem* s = Mixer()) return s->Play(this);
  silentPlaying_ = clip != nullptr;
  silentPaused_ = false;
}

void AudioSource::Pause() {
  if (AudioSystem* s = Mixer()) return s->Pause(this);
  silentPaused_ = silentPlaying_;
  silentPlaying_ = false;
}

void AudioSource::UnPause() {
  if (AudioSystem* s = Mixer()) return s->UnPause(this);
  silentPlaying_ = silentPlaying_ || silentPaused_;
  silentPaused_ = false;
}

void AudioSource::Stop() {
  if (AudioSystem* s = Mixer()) return s->Stop(this);
  silentPlaying_ = silentPaused_ = false;
}

bool AudioSource::isPlaying() const {
  return system_ ? system_->IsPlaying(this) : silentPlaying_;
}

bool AudioSource::isPaused() const {
  return system_ ? system_->IsPaused(this) : silentPaused_;
}

float AudioSource::time() const {
  return system_ ? system_->GetTime(this) : 0.f;
}

void AudioSource::SetTime(float seconds) {
  if (AudioSystem* s = Mixer()) s->SetTime(this, seconds);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot) return;
  if (AudioSystem* s = Mixer()) s->PlayOneShot(this, oneShot, volumeScale);
}

}  // namespace mc

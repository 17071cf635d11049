/*
 * Enabling a listener adds it to its world's live list, disabling removes it, and main() returns
 * the last entry.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/World.h"

namespace mc {

AudioListener* AudioListener::main() {
  return World::exists() ? World::current().Live<AudioListener>().Last() : nullptr;
}

void AudioListener::OnEnable() {
  world().Live<AudioListener>().Add(this, live_);
}

void AudioListener::OnDisable() {
  live_.Leave();
}

}  // namespace mc

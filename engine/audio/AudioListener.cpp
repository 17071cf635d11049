#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

namespace mc {
namespace {
// Enabled listeners in the order they were enabled; the last one is heard.
std::vector<AudioListener*>& Listeners() {
  static std::vector<AudioListener*> listeners;
  return listeners;
}
}  // namespace

AudioListener* AudioListener::main() {
  return Listeners().empty() ? nullptr : Listeners().back();
}

AudioListener::~AudioListener() {
  std::erase(Listeners(), this);
}

void AudioListener::OnEnable() {
  Listeners().push_back(this);
}

void AudioListener::OnDisable() {
  std::erase(Listeners(), this);
}

}  // namespace mc

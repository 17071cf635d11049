/*
 * A clip gets its samples at construction or from a loader run at first use. std::call_once lets
 * one thread load while others asking for samples wait; the mutex covers only the flag, so
 * loaded() need not wait for a slow load.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace mc {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency, int channels)
    : name_(std::move(name)),
      frames_(0),
      frequency_(frequency),
      channels_(channels),
      samples_(std::move(samples)) {
  // Must come first: the lines below divide by the channel count.
  Check();
  // A partial frame at the end would be read past by the mixer.
  samples_.resize(samples_.size() / channels_ * channels_);
  // Seven stereo samples were cut to six, giving 3 frames.
  frames_ = samples_.size() / static_cast<std::size_t>(channels_);
  // Uses up the flag, so samples() won't call the empty loader.
  std::call_once(once_, [] {});
  loaded_ = true;
}

AudioClip::AudioClip(std::string name, std::size_t frames, int frequency, int channels,
                     Loader loader)
    : name_(std::move(name)),
      frames_(frames),
      frequency_(frequency),
      channels_(channels),
      loader_(std::move(loader)) {
  Check();
  if (!loader_) throw std::invalid_argument("AudioClip '" + name_ + "': needs a loader");
}

void AudioClip::Check() const {
  if (frequency_ <= 0 || (channels_ != 1 && channels_ != 2))
    throw std::invalid_argument("AudioClip '" + name_ +
                                "': needs a positive rate and 1 or 2 channels");
}

const std::vector<float>& AudioClip::samples() const {
  std::call_once(once_, [this] {
    // If the loader throws, the flag stays unset and the next call tries again.
    std::vector<float> s = loader_();
    loader_ = nullptr;
    // The length is what the clip was announced with: voices already timed against it.
    s.resize(frames_ * static_cast<std::size_t>(channels_), 0.f);
    samples_ = std::move(s);
    std::lock_guard<std::mutex> lock(mutex_);
    loaded_ = true;
  });
  return samples_;
}

bool AudioClip::loaded() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return loaded_;
}

}  // namespace mc

#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace mc {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      frequency_(frequency),
      channels_(channels) {
  if (frequency_ <= 0 || (channels_ != 1 && channels_ != 2))
    throw std::invalid_argument("AudioClip '" + name_ +
                                "': needs a positive rate and 1 or 2 channels");
  // A partial frame at the end would be read past by the mixer.
  samples_.resize(samples_.size() / channels_ * channels_);
}

}  // namespace mc

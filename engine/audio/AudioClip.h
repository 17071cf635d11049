#pragma once
// A sound held in memory: interleaved float samples in -1..1 at a fixed sample rate.
#include <memory>
#include <string>
#include <vector>

namespace mc {

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples, int frequency, int channels = 1);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Sample frames (one value per channel each).
  int frameCount() const { return static_cast<int>(samples_.size()) / channels_; }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(frameCount()) / frequency_; }

 private:
  std::string name_;
  std::vector<float> samples_;
  int frequency_;
  int channels_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace mc

#pragma once
// A sound held in memory: interleaved float samples in -1..1 at a fixed sample rate. A clip may
// be made with its samples, or with its length and a way to get them: then they are read the
// first time they are asked for (when the clip is first played), so a scene full of sounds
// starts without reading them all.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace mc {

class AudioClip {
 public:
  // Gives the samples; it may take its time (a file read). What it returns is cut or padded
  // with silence to the length the clip was made with.
  using Loader = std::function<std::vector<float>()>;

  AudioClip(std::string name, std::vector<float> samples, int frequency, int channels = 1);
  AudioClip(std::string name, std::size_t frames, int frequency, int channels, Loader loader);

  const std::string& name() const { return name_; }
  // Loads them first if need be (safe from any thread).
  const std::vector<float>& samples() const;
  bool loaded() const;
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Sample frames (one value per channel each).
  int frameCount() const { return static_cast<int>(frames_); }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(frameCount()) / frequency_; }

 private:
  void Check() const;

  std::string name_;
  std::size_t frames_;
  int frequency_;
  int channels_;
  mutable Loader loader_;
  mutable std::vector<float> samples_;
  mutable std::once_flag once_;
  mutable bool loaded_ = false;
  mutable std::mutex mutex_;  // guards loaded_ for loaded()
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace mc

#pragma once
// A test world with the loopback mixer keeping its output, and helpers to read that output.
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/TestWorld.h"

namespace mc::test {

class AudioTestWorld {
 public:
  AudioTestWorld() { AudioListener::volume = 1.f; }
  ~AudioTestWorld() {
    world.world.RemoveSystem(&audio);
    AudioListener::volume = 1.f;
  }

  static AudioSystem::Options Capturing() {
    AudioSystem::Options o;
    o.capture = true;
    return o;
  }

  TestWorld world;
  AudioSystem audio{Capturing()};
  bool added = (world.world.AddSystem(&audio), true);

  void Frame() { world.Frame(); }
  void Frames(int n) { world.Frames(n); }
  void Seconds(double s) { world.Seconds(s); }

  // Output frames (stereo pairs) rendered so far.
  int renderedFrames() const { return static_cast<int>(audio.captured().size() / 2); }
  // Root mean square of the output over `frames` frames from `first`.
  double Rms(int first, int frames) const {
    const auto& c = audio.captured();
    double sum = 0.0;
    int n = 0;
    for (int i = first; i < first + frames && 2 * i + 1 < static_cast<int>(c.size()); ++i, ++n)
      sum += c[2 * i] * c[2 * i] + c[2 * i + 1] * c[2 * i + 1];
    return n ? std::sqrt(sum / (2.0 * n)) : 0.0;
  }
  // Level of the last `seconds` of output.
  double RecentRms(double seconds) const {
    int frames = static_cast<int>(seconds * audio.frequency());
    return Rms(renderedFrames() - frames, frames);
  }
};

// A steady sine tone: easy to measure, and its length is known to the sample.
inline AudioClipPtr ToneClip(float seconds, float frequency = 440.f, float amplitude = 0.5f,
                             int rate = 44100) {
  std::vector<float> s(static_cast<std::size_t>(std::lround(seconds * rate)));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / rate));
  return std::make_shared<AudioClip>("tone", std::move(s), rate, 1);
}

}  // namespace mc::test

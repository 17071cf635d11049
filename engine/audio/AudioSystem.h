#pragma once
// The mixer: owns the audio device, gives every AudioSource a voice, pools the voices of
// one-shots and places the listener. All calls come from the main thread.
//
// Output::Device plays on the sound card. Output::Loopback renders at the end of every frame
// exactly Time::unscaledDeltaTime worth of samples, so clips last as long in game time as on a
// sound card and every run renders the same samples; the output can be kept for a WAV file.
// When no sound card opens the game runs silent (rendered in game time, output dropped) with
// one warning.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/System.h"

namespace mc {

class AudioSource;

class AudioSystem : public System {
 public:
  enum class Output { Device, Loopback };
  struct Options {
    Output output = Output::Loopback;
    int frequency = 44100;
    // Keep the rendered output (loopback only) for captured() and WriteCapture().
    bool capture = false;
    // Voices shared by all one-shots; the oldest is reused when all are busy.
    int oneShotVoices = 24;
  };

  AudioSystem();
  explicit AudioSystem(const Options& options);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The system sources play on: the one added to the current world, or null.
  static AudioSystem* active();

  // Playing on a sound card.
  bool device() const;
  // Nothing can be heard: no sound card opened, or OpenAL is not usable at all.
  bool silent() const;
  int frequency() const;

  // Rendered stereo output, interleaved left/right, since the start or the last ClearCapture.
  const std::vector<float>& captured() const;
  void ClearCapture();
  // 16-bit stereo WAV of captured(). False (with a logged warning) when it cannot be written.
  bool WriteCapture(const std::filesystem::path& file) const;

  // Renders `seconds` of output now (loopback only; EndFrame does this every frame).
  void RenderSeconds(double seconds);
  // One-shots still sounding.
  int playingOneShots() const;

  void EndFrame() override;
  // One-shots of the old scene do not ring on into the next.
  void SceneUnloading(Scene& scene) override;

 private:
  friend class AudioSource;
  struct Impl;

  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  void Play(AudioSource* source);
  void Pause(AudioSource* source);
  void UnPause(AudioSource* source);
  void Stop(AudioSource* source);
  bool IsPlaying(const AudioSource* source) const;
  bool IsPaused(const AudioSource* source) const;
  float GetTime(const AudioSource* source) const;
  void SetTime(AudioSource* source, float seconds);
  void PlayOneShot(AudioSource* source, const AudioClipPtr& clip, float volumeScale);

  std::unique_ptr<Impl> impl_;
};

}  // namespace mc

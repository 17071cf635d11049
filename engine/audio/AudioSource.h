#pragma once
// Plays a clip from its object. Volume, pitch, loop and the 3D settings are plain fields read by
// the mixer every frame; Play/Pause/Stop act at once. Without an AudioSystem the source keeps
// only its play state, silently.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace mc {

class AudioSystem;

enum class AudioRolloffMode { Linear };

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  AudioClipPtr clip;
  float volume = 1.f;  // 0..1
  float pitch = 1.f;   // playback speed; 2 plays an octave up in half the time
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;  // plays whenever the component becomes enabled
  // 0 is a flat 2D sound; above 0 the sound sits at the object's position and fades linearly
  // from full at minDistance to silent at maxDistance.
  float spatialBlend = 0.f;
  float minDistance = 1.f;
  float maxDistance = 500.f;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Linear;

  // From the start of the clip, also when already playing or paused.
  void Play();
  // Keeps the position; UnPause continues from it.
  void Pause();
  void UnPause();
  void Stop();
  // The source's own clip is playing (one-shots do not count).
  bool isPlaying() const;
  bool isPaused() const;
  // Position in the clip in seconds.
  float time() const;
  void SetTime(float seconds);
  // Plays `oneShot` over whatever the source plays, at volume * volumeScale, with the source's
  // pitch and position at this moment. Overlapping calls each get their own voice.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  // The system this source plays on, registering with it on first use.
  AudioSystem* Mixer();

  AudioSystem* system_ = nullptr;
  int voice_ = -1;
  // Play state when no AudioSystem exists.
  bool silentPlaying_ = false;
  bool silentPaused_ = false;
};

}  // namespace mc

#pragma once
// Full-screen playback of a video file: the pictures on a screen of their own over everything
// of the scene (black bars where the proportions differ), the sound through the audio module.
//
// The clock is the sound's: on a sound card that is real time, in headless runs the loopback
// renders in game time, so a run shows the same picture at the same game time every time. A
// video without sound, or the part after its sound has ended, runs on unscaled game time.
//
// A file that is missing or cannot be decoded is reported in one log line; the player then
// "plays" for `fallbackSeconds` with nothing on screen, so the scene's own still card shows and
// screens that wait for the end go on as with a real video.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class AudioSource;
class RawImage;
class VideoDecoder;

class VideoPlayer : public Behaviour {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  float fallbackSeconds = 2.5f;
  // Starts again from the first picture at the end (the advertising network's clip).
  bool loop = false;
  float volume = 1.f;
  // The screen's draw order among root canvases (it is nested, and drawn in tree order, when
  // the player's object sits under a canvas).
  int sortingOrder = 900;

  // A name in the media folder, or a path.
  void Play(const std::string& file);
  // Ends the video at once (a touch on the screen, a closed advertisement).
  void Stop();
  bool isPlaying() const { return playing_; }
  // A real video is on screen (false while the still card stands in for a bad file).
  bool showingVideo() const { return decoder_ != nullptr; }
  const std::string& file() const { return file_; }
  // Seconds into the video, by the clock above.
  double time() const { return clock_; }
  // The picture on screen: its index in the file, or -1.
  int pictureIndex() const;
  RawImage* screen() const { return picture_.get(); }

  void LateUpdate() override;

 protected:
  void OnDisable() override;

 private:
  void EnsureScreen();
  void ShowScreen(bool on);
  void StartSound();
  double ReadClock();
  void Restart();
  void Finish();

  std::string file_;
  bool playing_ = false;
  std::unique_ptr<VideoDecoder> decoder_;
  Ref<GameObject> screenObject_;
  Ref<RawImage> picture_;
  Ref<AudioSource> sound_;
  double startedAt_ = 0.0;  // unscaled game time of the start of this pass
  double clock_ = 0.0;
  double lastSoundTime_ = -1.0, lastSoundAt_ = 0.0;
};

}  // namespace mc

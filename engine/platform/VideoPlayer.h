#pragma once
// Full-screen playback of a video file. This build has no video decoder: a file is "played" as
// a still card of the game's own for `fallbackSeconds`, so screens that wait for a video end
// behave as they will with real playback.
#include <string>

#include "engine/core/Behaviour.h"

namespace mc {

class VideoPlayer : public Behaviour {
 public:
  float fallbackSeconds = 2.5f;

  void Play(const std::string& file);
  // A touch on the screen ends the video.
  void Stop();
  bool isPlaying() const { return playing_; }
  const std::string& file() const { return file_; }

  void Update() override;

 private:
  std::string file_;
  bool playing_ = false;
  double endsAt_ = 0.0;
};

}  // namespace mc

#include "engine/platform/VideoPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace mc {

void VideoPlayer::Play(const std::string& file) {
  file_ = file;
  playing_ = true;
  endsAt_ = Time::unscaledTime + fallbackSeconds;
  Log::Info("video " + file + ": no decoder in this build, showing the splash card");
}

void VideoPlayer::Stop() {
  playing_ = false;
}

void VideoPlayer::Update() {
  if (playing_ && Time::unscaledTime + 1e-6 >= endsAt_) playing_ = false;
}

}  // namespace mc

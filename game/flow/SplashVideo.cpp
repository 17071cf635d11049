#include "game/flow/SplashVideo.h"

namespace mc {

void SplashVideo::Start() {
  load_ = SceneManager::LoadSceneAsync(sceneToLoad);
  // Hold the switch until the video is over, so that the intro is seen.
  load_->allowSceneActivation = false;
  if (player) player->Play("Talvex.mp4");
}

void SplashVideo::OnScreenTouched() {
  if (player) player->Stop();
}

void SplashVideo::Update() {
  if (load_ && (!player || !player->isPlaying())) load_->allowSceneActivation = true;
}

}  // namespace mc

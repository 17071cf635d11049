#include "game/flow/SplashVideo.h"

#include "engine/core/PlayerPrefs.h"
#include "game/state/MyPrefKeys.h"

namespace mc {

void SplashVideo::Start() {
  load_ = SceneManager::LoadSceneAsync(sceneToLoad);
  // Hold the switch until the video is over, so that the intro is seen.
  load_->allowSceneActivation = false;
  if (!player) return;
  // The intro's music plays at the player's music volume.
  player->volume = PlayerPrefs::GetFloat(MyPrefKeys::musicValue, 0.4f);
  player->Play("Talvex.mp4");
}

void SplashVideo::OnScreenTouched() {
  if (player) player->Stop();
}

void SplashVideo::Update() {
  if (load_ && (!player || !player->isPlaying())) load_->allowSceneActivation = true;
}

}  // namespace mc

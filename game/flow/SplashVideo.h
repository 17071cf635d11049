#pragma once
// The splash: loads the next scene in the background while the intro video plays full screen;
// a touch ends the video. The next scene takes over when both the load and the video are done.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/VideoPlayer.h"

namespace mc {

class SplashVideo : public Behaviour {
 public:
  std::string sceneToLoad;
  Ref<VideoPlayer> player;

  void Start() override;
  void Update() override;
  // Bound to the full-screen touch area.
  void OnScreenTouched();

 private:
  std::shared_ptr<AsyncOperation> load_;
};

}  // namespace mc

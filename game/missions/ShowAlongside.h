#pragma once
// Keeps another object shown while this one is, and takes it away with this one: a level's part
// that has to live elsewhere in the scene (a tutorial's screen in the HUD) comes and goes with
// the level's content. (A content that never started is removed by its loader, which takes the
// companions too.)
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class ShowAlongside : public Behaviour {
 public:
  Ref<GameObject> companion;  // scene

  void OnEnable() override { SetActive(companion, true); }
  void OnDisable() override { SetActive(companion, false); }
  void OnDestroy() override;
};

// Takes another object away with this one, and nothing more: a level's part that lives in the
// robot's rig (the person it will carry) goes with the level's content.
class RemoveAlongside : public Component {
 public:
  std::vector<Ref<GameObject>> companions;  // scene

 protected:
  void OnDestroy() override;
};

}  // namespace mc

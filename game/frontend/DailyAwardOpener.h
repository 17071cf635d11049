#pragma once
// Opens the daily award dialog when a reward is announced, over a front-end screen: a reward
// announced during a level waits for the menu. The pending award is stored, so a reload or a
// quit before it is claimed does not lose it.
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"

namespace mc {

class DailyAwardOpener : public Behaviour {
 public:
  Ref<GameObject> dialog;
  std::vector<Ref<GameObject>> frontEndScreens;
  void Update() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Open();
  bool announced_ = false;
  bool carriedOver_ = false;
};

}  // namespace mc

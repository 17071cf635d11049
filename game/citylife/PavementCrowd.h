#pragma once
// The people walking the pavements of the city: who walks where, so that they keep out of each
// other's way, and the robot they stop for.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace mc {

class Pedestrian;

class PavementCrowd : public Component {
 public:
  const std::vector<Pedestrian*>& walkers() const { return walkers_; }
  void Join(Pedestrian* walker);
  void Leave(Pedestrian* walker);
  ~PavementCrowd() override;

  // The robot when one is about; looked for again at most twice a second of game time.
  GameObject* Player();

 private:
  std::vector<Pedestrian*> walkers_;
  Ref<GameObject> player_;
  double nextLookup_ = -1.0;
};

}  // namespace mc

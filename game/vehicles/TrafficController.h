#pragma once
// On each traffic car: holds the car while the robot or an enemy stands in the trigger volume in
// front of it, and lets it go on once they leave. Anything else in the volume (a person, another
// car, someone's trigger) never stops it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class Animation;
class PathMover;

class TrafficController : public Behaviour {
 public:
  Ref<PathMover> car;
  std::vector<Ref<Animation>> wheelAnims;

  void OnTriggerEnter(Collider* other) override;
  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

 private:
  // The robot's or an enemy's own body, not a trigger of theirs reaching over the car.
  static bool StopsTraffic(const Collider* other);
  void Hold();
  void Release();
};

}  // namespace mc

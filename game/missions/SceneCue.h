#pragma once
// Level glue: the robot's first entry into this volume runs the level's calls, each after its
// delay: a criminals mission's fade at a drop-off, a heist's wounded found on arrival, criminals
// that come out as the robot nears their hideout.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"

namespace mc {

class SceneCue : public Behaviour {
 public:
  struct Call {
    float after = 0.f;  // seconds from the entry
    std::function<void()> run;
  };
  std::vector<Call> calls;  // scene
  bool once = false;

  void OnTriggerEnter(Collider* other) override;
};

}  // namespace mc

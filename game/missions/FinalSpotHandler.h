#pragma once
// The destination of a rescue. The robot's first arrival takes the controls away from it and,
// two seconds later, completes the level; the model the volume holds (its second child) is
// switched off after that.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class FinalSpotHandler : public Behaviour {
 public:
  using LevelComplete = Delegate<void()>;
  static inline WorldEvent<LevelComplete> LevelCompleteHandler;

  bool once = false;

  void OnTriggerEnter(Collider* other) override;

 private:
  Routine CompleteAfterArrival();
};

}  // namespace mc

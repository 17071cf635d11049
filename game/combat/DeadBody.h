#pragma once
// What is left of an enemy: the body topples away from the blow, lies a while, sinks into the
// ground and is removed. Its dropped weapon falls on its own and goes with it.
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class DeadBody : public Behaviour {
 public:
  // The part that topples over about the feet (scene); empty: nothing topples.
  Ref<GameObject> body;
  // A weapon that leaves the hands and falls as a physics body (scene; optional).
  Ref<GameObject> weapon;
  float fallTime = 0.55f;
  float lieTime = 4.f;
  float sinkTime = 1.5f;
  float sinkDepth = 1.5f;
  // Heard where the body hits the ground (scene; optional), at the effects volume.
  AudioClipPtr landSound;

  // Sets the direction the body falls in (world, horizontal part used).
  void Knock(const Vector3& direction);
  bool fallen() const { return fallen_; }

 protected:
  void Start() override;

 private:
  Routine Fall();

  Vector3 fallAxis_{1.f, 0.f, 0.f};  // in the body's local frame
  bool fallen_ = false;
};

}  // namespace mc

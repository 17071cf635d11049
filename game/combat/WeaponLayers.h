#pragma once
// Which of the weapons' layers meet in the physics world: two rockets never set each other off,
// nor does a spent case, nor the robot flying behind its own rocket; cases do not pile on each
// other; and a blast volume meets rockets only. Every weapon part that depends on it calls this
// as it is created (it is the same each time).
#include "engine/physics/Physics.h"
#include "game/state/PhysicsLayers.h"

namespace mc {

inline void IgnoreWeaponLayerPairs() {
  Physics::IgnoreLayerCollision(Layers::Rocket, Layers::Rocket);
  Physics::IgnoreLayerCollision(Layers::Rocket, Layers::ShellCase);
  Physics::IgnoreLayerCollision(Layers::Rocket, Layers::FlyingRobot);
  Physics::IgnoreLayerCollision(Layers::ShellCase, Layers::ShellCase);
  for (int layer = 0; layer < 32; ++layer)
    if (layer != Layers::Rocket) Physics::IgnoreLayerCollision(Layers::IgnoreRaycast, layer);
}

}  // namespace mc

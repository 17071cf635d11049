#pragma once
// Armed criminals: people built from primitives (hips, legs, jacket, arms, a head with a beanie
// and a bandana over the face) with a rifle in the right hand, posed by the "criminal" clip set
// (idle, walk, run, shoot, hit, death). The rig's limbs are named as the clips name them.
#include "game/scenes/EnemyTypes.h"

namespace mc {

class GameObject;
class Transform;

struct CriminalModel {
  GameObject* rightArm = nullptr;
  GameObject* rifle = nullptr;   // in the right hand
  GameObject* muzzle = nullptr;  // at the rifle's barrel, +Z along it
  GameObject* muzzleFlash = nullptr;
  float height = 1.8f;
};

// The limbs of a criminal under `root` (which stands on the ground at its origin). Without
// `armed` the hands are empty.
CriminalModel BuildCriminalModel(GameObject* root, const EnemyLook& look, bool armed = true);

// The criminal's dropped rifle on its own: a small physics body, kinematic until dropped.
GameObject* BuildDroppedRifle(Transform* parent);

// A dead criminal of that look, as left in place of the living one: falls, lies, sinks away.
// Its first child, the dust it raises, is off until the death switches it on.
GameObject* BuildDeadCriminal(const EnemyLook& look);

}  // namespace mc

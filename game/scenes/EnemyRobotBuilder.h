#pragma once
// Enemy robots: heavy three-metre machines of dark plate with warning-coloured trim, a squat
// turret head with one red eye, a cannon for a right arm and a claw for a left, unlike any of
// the player's four. Posed by the "enemy_robot" graph (Idle, Walk, Run, Attacking).
#include "game/scenes/EnemyTypes.h"

namespace mc {

class GameObject;
class Transform;

struct EnemyRobotModel {
  GameObject* cannon = nullptr;  // on the right arm
  GameObject* muzzle = nullptr;
  GameObject* muzzleFlash = nullptr;
  float height = 3.f;
};

// The limbs of an enemy robot under `root`, standing on the ground at its origin. Without
// `armed` the right arm ends in a torn socket (the cannon fell off).
EnemyRobotModel BuildEnemyRobotModel(GameObject* root, const EnemyLook& look, bool armed = true);

// The cannon on its own, as it falls off a destroyed robot: kinematic until dropped.
GameObject* BuildDroppedCannon(Transform* parent, const EnemyLook& look);

// A destroyed enemy robot: it topples over, burns a while and sinks away. Its first child, the
// sparks and smoke, is off until the death switches it on.
GameObject* BuildEnemyRobotWreck(const EnemyLook& look);

}  // namespace mc

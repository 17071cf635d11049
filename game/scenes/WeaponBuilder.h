#pragma once
// The robot's weapons and everything they throw into the world, as compound primitives: the two
// miniguns (turning barrels, muzzle flash, tracers, case port), the rocket launcher, the robot's
// aim and its rocket target with the lock mark, and the templates copied in play: spent cases,
// bullet impacts, rockets, their explosions, meteor swarms and their blasts, and the flash of an
// enemy arriving in a battle.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace mc {

class GameObject;
class GunSight;

inline constexpr const char* kShellCaseTemplate = "ShellCase";
inline constexpr const char* kMinigunImpactTemplate = "MinigunImpact";
inline constexpr const char* kRocketTemplate = "Rocket";
inline constexpr const char* kRocketExplosionTemplate = "RocketExplosion";
inline constexpr const char* kMeteorSwarmTemplate = "MeteorSwarm";
inline constexpr const char* kMeteorBlastTemplate = "MeteorBlast";
inline constexpr const char* kEnemySpawnFlashTemplate = "EnemySpawnFlash";

// How far a minigun's firing line reaches, and the robot's aim.
inline constexpr float kMinigunRange = 60.f;

// Registers the templates above. Called by the "GamePlay" builder; safe to call again.
void RegisterWeaponTemplates();

// The robot's aim: a child "GunSight" of `robot` at `chestHeight`, facing its forward, with
// its aim point "AimPoint" (which the guns turn to).
GunSight* BuildGunSight(GameObject* robot, float chestHeight);
// A minigun "name" directly under `robot` (switched off), kept on `anchor` and turned to
// `sight`'s aim point; the first gun throws its cases to the right, the second to the left.
GameObject* BuildMinigun(GameObject* robot, const std::string& name, GameObject* anchor,
                         GunSight* sight, bool gunOne, Color body);
// The rocket launcher "RocketLauncher" under `robot` (switched off), on `anchor` (a shoulder).
GameObject* BuildRocketLauncher(GameObject* robot, GameObject* anchor, Color body, Color glow);
// The rocket target "RocketTarget" (tagged "Target") under `robot`, locking along `sight`.
GameObject* BuildRocketTarget(GameObject* robot, GunSight* sight);

}  // namespace mc

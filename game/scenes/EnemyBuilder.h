#pragma once
// Puts an enemy together: its model, body, navigation agent, animation, behaviour, gun, hit
// points, dead body and minimap marker, tuned by its kind (content/enemies/enemies.json).
// Enemy templates for run-time spawning: "CriminalEnemy" and "EnemyRobot".
#include <string>

#include "engine/core/Templates.h"
#include "game/scenes/EnemyTypes.h"

namespace mc {

class GameObject;
class Transform;

inline constexpr const char* kCriminalTemplate = "CriminalEnemy";
inline constexpr const char* kEnemyRobotTemplate = "EnemyRobot";

// An enemy of `type` in look `look`, named `name`, under `parent`, switched off: the caller
// places it, sets it up and switches it on.
GameObject* BuildEnemy(const EnemyType& type, int look, const std::string& name,
                       Transform* parent = nullptr);

// Registers the enemy templates (their roots built switched off, for a spawner to set up) and
// every dead body the enemies leave. Called by the "GamePlay" builder; safe to call again.
void RegisterEnemyTemplates();
// The template of an enemy kind ("criminal" copies "CriminalEnemy", "robot" "EnemyRobot").
Template EnemyTemplate(const std::string& type);

}  // namespace mc

#pragma once
// The kinds of enemy a level can place (content/enemies/enemies.json): their hit points, guns,
// speeds, senses, bodies, sounds and looks.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace mc {

struct EnemyLook {
  Color body, trim, skin, accent;
};

struct EnemyType {
  std::string name;
  std::string model;  // criminal or robot
  float hitPoints = 100.f;
  // The gun.
  float damage = 2.f, force = 0.f;
  int burst = 3;
  float burstInterval = 0.1f, spread = 3.f, movingSpread = 0.8f, range = 60.f, aimHeight = 1.1f;
  // Behaviour.
  int faction = 2;
  float runSpeed = 6.f, walkSpeed = 1.f, walkAnimSpeed = 1.f, runAnimSpeed = 1.f;
  float shootRange = 15.f, attackRange = 30.f, listenRange = 30.f, eyeHeight = 0.4f;
  float delayShootTime = 0.35f, shotDuration = 0.f;
  float walkStepTime = 1.f, runStepTime = 1.f;
  // Body.
  float radius = 0.5f, height = 2.f;
  // Clip names of content/audio.
  std::vector<std::string> footSteps, taunts, alerts;
  std::vector<EnemyLook> looks;

  const EnemyLook& Look(int index) const;
};

// Reads and checks an enemy file; a mistake throws ContentError naming the file, the field and
// what was expected.
std::map<std::string, EnemyType> LoadEnemyTypes(const std::filesystem::path& file);
// The game's enemy kinds, read once.
const std::map<std::string, EnemyType>& EnemyTypes();
// The kind called `name`, or null.
const EnemyType* FindEnemyType(const std::string& name);
// "criminal, robot", for messages.
std::string EnemyTypeNames();

}  // namespace mc

#pragma once
// The four playable robots: stats and looks from content/robots/robots.json, built as compounds
// of rigid limbs (rootBone, torso, head, arms, legs) that the animator poses: the parts of the
// robot's authored model (content/models), recoloured with the robot's colours.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace mc {

class GameObject;

struct RobotDesign {
  std::string name;
  float health = 100.f;
  float walkSpeed = 1.5f;
  float flySpeed = 7.5f;
  float jumpHeight = 4.f;
  float turnSpeed = 90.f;
  Color body, trim, glow;
  Vector3 torso{0.9f, 0.8f, 0.55f};
  std::string head = "box";  // box, dome, visor
  Vector3 headSize{0.4f};
  Vector3 arm{0.24f, 0.8f, 0.26f};
  Vector3 leg{0.28f, 0.95f, 0.32f};
  std::string legs = "block";  // block, piston
  bool shoulders = false;
  bool antenna = false;
  // The authored model in content/models (its parts carry the limbs' names and pivots);
  // without one the robot is built of primitives from the sizes above.
  std::string model;
};

// Reads and checks the robot file; a mistake throws ContentError naming file, field and
// what was expected. Exactly four robots are required.
std::vector<RobotDesign> LoadRobotDesigns(const std::filesystem::path& file);
// The game's robots (content/robots/robots.json), read once.
const std::vector<RobotDesign>& RobotDesigns();

// Builds robot `index` as an inactive root object "Robot<index>" (tag "Player") with its body,
// capsule, animator and graphs, HeroCtrl, HeroControllerExtension, and a HeroCamera that drives
// `mainCamera`. Children: the limbs, its aim "GunSight" (with "AimPoint") and "RocketTarget"
// (tagged "Target"), "MiniGun" (right arm), "MiniGun2" (left arm), "RocketLauncher"
// (shoulder), the fly jets, "Dust" and "Hit" effects (inactive).
GameObject* BuildRobotObject(int index, const RobotDesign& design, GameObject* mainCamera);

// The robot's look alone, standing at the origin facing +Z: the same limbs as in play, with
// no body, behaviours or weapons (portraits, previews). Built active, under `parent` if given.
GameObject* BuildRobotModel(const RobotDesign& design, const std::string& name,
                            GameObject* parent = nullptr);
// Its height in metres, feet to the top of the head.
float RobotHeight(const RobotDesign& design);

// Makes `camera` the gameplay camera: lens, audio listener, and a start pose behind the plaza.
void SetUpGameplayCamera(GameObject* camera);

// A burnt-out wreck of the robot with its sparks, for the death scene (inactive).
GameObject* BuildRobotWreck(const RobotDesign& design, const std::string& name, GameObject** flare);

}  // namespace mc

#pragma once
// The flying car's authored model (content/models/flyingcar.glb), shared by the car and by the
// transformation that builds it out of the robot's parts.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace mc {

class GameObject;
class MeshRenderer;
class ModelAsset;

const ModelAsset& FlyingCarModel();
// The node named `name`; a model without it throws ModelError naming the part.
int FlyingCarPart(const std::string& name);

// The pieces of the body, each a node with its pivot at its middle (car space).
inline constexpr std::array<const char*, 7> kFlyingCarBodyPieces{
    "Body", "Hood", "Cabin", "PodL", "PodR", "LiftPads", "Spoiler"};

// The glowing parts of the body's pieces placed under `root` (the thrusters).
std::vector<MeshRenderer*> FlyingCarThrusters(GameObject* root);

// A wheel's look (tyre, hub and spokes, so that its rolling shows) under `parent`, at its axle.
GameObject* FlyingCarWheel(GameObject* parent, const std::string& name);
// Wheel `i` (front left, front right, rear left, rear right) as it hangs while the car is not
// driven, in car space.
Vector3 FlyingCarParkedWheel(int i);

}  // namespace mc

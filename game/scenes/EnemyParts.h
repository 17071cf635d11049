#pragma once
// Small helpers the enemy builders share: a rigid part on a limb, a mesh moved off its centre,
// darker shades, and the flash, streak and puffs of a gun.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace mc {

class GameObject;
class ParticleSystem;
class Transform;

namespace enemy_parts {

// `mesh` moved by `offset` (and turned by `r`) in its own frame.
Mesh::Ptr Placed(Mesh::Ptr mesh, const Vector3& offset, const Quaternion& r = {1, 0, 0, 0});
// A child `name` of `parent` at `at`, drawn with `mesh` in colour `c` (none without a mesh).
GameObject* Part(Transform* parent, const std::string& name, const Vector3& at, Mesh::Ptr mesh,
                 Color c, float emission = 0.f);
Color Darker(Color c, float f);

// The muzzle of a gun at `at` on `parent`, its +Z along `barrel`, with the flash on it (off).
GameObject* Muzzle(Transform* parent, const Vector3& at, const Vector3& barrel, float flashSize,
                   GameObject** flash);
// A hidden streak of light one metre long along +Z, stretched along each shot.
GameObject* Tracer(Transform* parent, Color c, float width);
// Bursts of small particles in the world, for shots striking scenery and hits on the enemy.
ParticleSystem* Puffs(Transform* parent, const std::string& name, const Vector3& at, Color start,
                      Color end, float size, float speed);

}  // namespace enemy_parts
}  // namespace mc

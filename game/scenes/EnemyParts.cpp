/*
 * Small building blocks shared by the enemy models: jointed mesh parts, a muzzle with its flash, a
 * tracer and a puff of particles. Flash and tracer are built switched off and the puffs idle, so
 * whoever receives them has to set them going.
 */
#include "game/scenes/EnemyParts.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace mc::enemy_parts {

// Bakes the placement into the mesh, leaving the object's pivot at its joint. The rotation applies
// first, about the mesh's own origin, and then the offset.
Mesh::Ptr Placed(Mesh::Ptr mesh, const Vector3& offset, const Quaternion& r) {
  return Mesh::Combine(
      {{std::move(mesh), glm::translate(Matrix4{1.f}, offset) * glm::mat4_cast(r)}});
}

GameObject* Part(Transform* parent, const std::string& name, const Vector3& at, Mesh::Ptr mesh,
                 Color c, float emission) {
  auto* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(at);
  // A null mesh gives a bare joint with no renderer.
  if (mesh) go->AddComponent<SkinnedMeshRenderer>(std::move(mesh), Material{c, emission, false});
  return go;
}

Color Darker(Color c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}

GameObject* Muzzle(Transform* parent, const Vector3& at, const Vector3& barrel, float flashSize,
                   GameObject** flash) {
  auto* muzzle = GameObject::Create("Muzzle", parent);
  muzzle->transform().SetLocalPosition(at);
  // A look rotation is undefined when its direction is parallel to up. The criminal's barrel
  // points along (0, -1, 0), so it takes +Z as up instead.
  const Vector3 up = std::abs(barrel.y) > 0.9f ? Vector3{0, 0, 1} : math::Up;
  muzzle->transform().SetLocalRotation(math::LookRotation(barrel, up));
  // Two crossed blades of fire and a hot core, opening along the barrel.
  const float s = flashSize;
  // With a size of 0.16 the blades are 0.256 long and centred 0.112 ahead, reaching from just
  // behind the muzzle to 0.24 in front.
  Mesh::Ptr star = Mesh::Combine({
      {Mesh::Box({s * 0.9f, s * 0.08f, s * 1.6f}), glm::translate(Matrix4{1.f}, {0, 0, s * 0.7f})},
      {Mesh::Box({s * 0.08f, s * 0.9f, s * 1.6f}), glm::translate(Matrix4{1.f}, {0, 0, s * 0.7f})},
      {Mesh::Sphere(s * 0.35f, 8), glm::translate(Matrix4{1.f}, {0, 0, s * 0.2f})},
  });
  auto* f = GameObject::Create("MuzzleFlash", &muzzle->transform());
  f->AddComponent<MeshRenderer>(star, Material{{1.f, 0.78f, 0.3f, 1.f}, 1.f, true});
  f->SetActive(false);
  *flash = f;
  return muzzle;
}

GameObject* Tracer(Transform* parent, Color c, float width) {
  auto* t = GameObject::Create("Tracer", parent);
  // One unit long on Z, so a Z scale equals the tracer's length.
  auto* r = t->AddComponent<MeshRenderer>(Mesh::Box({width, width, 1.f}), Material{c, 1.f, true});
  r->castShadows = false;
  t->SetActive(false);
  return t;
}

ParticleSystem* Puffs(Transform* parent, const std::string& name, const Vector3& at, Color start,
                      Color end, float size, float speed) {
  auto* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(at);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->loop = false;
  ps->shape = ParticleSystem::Shape::Sphere;
  ps->shapeRadius = 0.08f;
  ps->startSpeed = {speed * 0.4f, speed};
  ps->startLifetime = {0.25f, 0.5f};
  ps->startSize = {size * 0.6f, size};
  ps->endSizeFactor = 1.8f;
  ps->startColor = start;
  ps->endColor = end;
  ps->gravityModifier = 0.6f;
  ps->drag = 2.f;
  ps->additive = false;
  // Nothing comes out at a steady rate: particles appear only through bursts or explicit emission.
  ps->emission.rateOverTime = 0.f;
  ps->maxParticles = 60;
  return ps;
}

}  // namespace mc::enemy_parts

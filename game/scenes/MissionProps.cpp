/*
 * Builds mission props from primitive meshes and particle systems, all in code. Two private
 * helpers do the groundwork: one makes a child object with a mesh, the other a child object with a
 * particle system that can be turned to emit upwards. The public builders call these, set the
 * numbers that give a prop its look, and return the object or the particle system for the mission
 * to keep. Larger props reuse smaller ones, as the explosion does with the fire and the smoke.
 * LayDown and AddSolidBox differ in that they change an object that already exists.
 */
#include "game/scenes/MissionProps.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/missions/GoalBeam.h"

namespace mc {

namespace {

// Makes a child at a local position with one mesh. Shadows are off for everything built through
// here, the stretcher's parts as well as the glowing beams.
GameObject* Shape(Transform* parent, const std::string& name, const Vector3& at, Mesh::Ptr mesh,
                  Material material) {
  auto* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(at);
  go->AddComponent<MeshRenderer>(std::move(mesh), std::move(material))->castShadows = false;
  return go;
}

// A four-sided arrow head pointing down, `size` across and as tall, its tip at the origin.
Mesh::Ptr ArrowHead(float size) {
  auto mesh = std::make_shared<Mesh>();
  const float h = size * 0.5f;
  const Vector3 tip{0.f, 0.f, 0.f};
  const Vector3 base[4] = {{-h, size, -h}, {h, size, -h}, {h, size, h}, {-h, size, h}};
  // Adds three vertices of its own for each triangle instead of sharing corners, so a face has a
  // single normal and is shaded flat. The four sides and the two triangles of the base come to 18
  // vertices and 18 indices.
  auto face = [&](Vector3 a, Vector3 b, Vector3 c) {
    Vector3 n = math::Normalized(glm::cross(b - a, c - a));
    auto first = static_cast<std::uint32_t>(mesh->vertices.size());
    for (const Vector3& v : {a, b, c}) mesh->vertices.push_back({v, n});
    for (std::uint32_t i = 0; i < 3; ++i) mesh->indices.push_back(first + i);
  };
  // The modulo closes the loop: the last side, i = 3, joins corner 3 to corner 0.
  for (int i = 0; i < 4; ++i) face(tip, base[(i + 1) % 4], base[i]);
  face(base[0], base[1], base[2]);
  face(base[0], base[2], base[3]);
  // Needed once the vertices are in, since they were pushed straight into the mesh.
  mesh->RecalculateBounds();
  return mesh;
}

// A cone emits along the object's +Z, and the turn of -90 degrees about X points that axis up.
// Effects that emit from a sphere pass false, as they have no direction to turn.
ParticleSystem* Effect(Transform* parent, const std::string& name, const Vector3& at,
                       bool upwards = true) {
  auto* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(at);
  if (upwards) go->transform().SetLocalRotation(math::Euler(-90.f, 0.f, 0.f));
  return go->AddComponent<ParticleSystem>();
}

}  // namespace

// The translucent parts take the goal's red, green and blue but set their own alpha, so the alpha
// of `colour` counts only for the arrow.
GameObject* BuildGoalBeam(Transform* parent, Color colour, const std::string& name) {
  auto* goal = GameObject::Create(name, parent);
  const Color beam{colour.r, colour.g, colour.b, 0.22f};
  // The cylinder is centred on its position, so 60 m of height placed at 30 m stands from the
  // ground up. The core below repeats this with a thinner, less transparent column.
  Shape(&goal->transform(), "Beam", {0.f, 30.f, 0.f}, Mesh::Cylinder(0.7f, 60.f, 16),
        Material{beam, 0.9f, true});
  Shape(&goal->transform(), "Core", {0.f, 30.f, 0.f}, Mesh::Cylinder(0.18f, 60.f, 8),
        Material{{colour.r, colour.g, colour.b, 0.55f}, 1.f, true});
  auto* ring = Shape(&goal->transform(), "Ring", {0.f, 0.04f, 0.f}, Mesh::Cylinder(2.2f, 0.05f, 32),
                     Material{{colour.r, colour.g, colour.b, 0.35f}, 0.8f, true});
  // An empty object holds the head and the shaft, so GoalBeam can move both by moving one
  // transform. The head's tip sits at this object's origin, 4 m up.
  auto* arrow = GameObject::Create("Arrow", &goal->transform());
  arrow->transform().SetLocalPosition({0.f, 4.f, 0.f});
  Shape(&arrow->transform(), "Head", {0.f, 0.f, 0.f}, ArrowHead(1.1f), Material{colour, 0.7f});
  // The shaft spans 1.05 to 2.15 above the tip, so it sinks 0.05 into the head, which ends at 1.1,
  // and no gap shows.
  Shape(&arrow->transform(), "Shaft", {0.f, 1.6f, 0.f}, Mesh::Box({0.42f, 1.1f, 0.42f}),
        Material{colour, 0.7f});
  auto* beamer = goal->AddComponent<GoalBeam>();
  beamer->arrow = arrow;
  beamer->ring = ring;
  return goal;
}

// Size scales the radius, the speed, the particle size and the rate, but not the lifetime. The
// flames therefore grow taller while they flicker at the same pace.
ParticleSystem* BuildFire(Transform* parent, const std::string& name, const Vector3& at,
                          float size) {
  auto* ps = Effect(parent, name, at);
  ps->shape = ParticleSystem::Shape::Cone;
  ps->shapeAngle = 10.f;
  ps->shapeRadius = 0.9f * size;
  ps->startSpeed = {1.6f * size, 3.2f * size};
  ps->startLifetime = {0.5f, 1.1f};
  ps->startSize = {0.8f * size, 1.5f * size};
  ps->endSizeFactor = 0.3f;
  ps->startColor = {1.f, 0.72f, 0.18f, 0.95f};
  ps->endColor = {0.9f, 0.12f, 0.02f, 0.f};
  ps->emission.rateOverTime = 40.f * size;
  // At 40 * size particles a second living 1.1 s at most, about 44 * size are alive at once. The
  // cap begins to bite at a size of about 9, beyond which the fire stops getting denser.
  ps->maxParticles = 400;
  ps->additive = true;
  return ps;
}

ParticleSystem* BuildSmoke(Transform* parent, const std::string& name, const Vector3& at,
                           float size) {
  auto* ps = Effect(parent, name, at);
  ps->shape = ParticleSystem::Shape::Cone;
  ps->shapeAngle = 14.f;
  ps->shapeRadius = 0.8f * size;
  ps->startSpeed = {1.5f * size, 2.6f * size};
  ps->startLifetime = {3.f, 5.f};
  ps->startSize = {1.2f * size, 2.f * size};
  // Smoke swells as it rises, to 3.5 times its starting size, where fire shrinks to 0.3.
  ps->endSizeFactor = 3.5f;
  ps->startColor = {0.16f, 0.15f, 0.15f, 0.6f};
  ps->endColor = {0.42f, 0.42f, 0.44f, 0.f};
  ps->emission.rateOverTime = 10.f * size;
  // With lifetimes up to 5 s there can be 50 * size particles alive, so sizes above 6 can reach
  // this cap.
  ps->maxParticles = 300;
  // Additive blending can only brighten what is behind it, so dark smoke needs ordinary blending
  // to be seen.
  ps->additive = false;
  return ps;
}

// The fireball and the debris have looping off and end by themselves. The flames and the smoke
// come from BuildFire and BuildSmoke, which leave looping alone, so the mission has to remove or
// switch off the blast when it should stop burning.
GameObject* BuildExplosion(Transform* parent, const std::string& name, const Vector3& at,
                           float size) {
  auto* blast = GameObject::Create(name, parent);
  blast->transform().SetLocalPosition(at);
  auto* fireball = Effect(&blast->transform(), "Fireball", {0.f, 0.f, 0.f}, false);
  fireball->shape = ParticleSystem::Shape::Sphere;
  fireball->shapeRadius = 0.8f * size;
  fireball->loop = false;
  fireball->duration = 1.f;
  fireball->startSpeed = {3.f * size, 7.f * size};
  fireball->startLifetime = {0.6f, 1.2f};
  fireball->startSize = {1.4f * size, 2.6f * size};
  fireball->endSizeFactor = 1.8f;
  fireball->drag = 2.5f;
  fireball->startColor = {1.f, 0.85f, 0.35f, 1.f};
  fireball->endColor = {0.8f, 0.15f, 0.02f, 0.f};
  fireball->emission.rateOverTime = 0.f;
  // Bursts are a time and a count: 60 particles at once and 30 more after 0.15 s. With the rate at
  // 0 nothing else is emitted, and the last of them is gone by 1.35 s.
  fireball->emission.bursts = {{0.f, 60}, {0.15f, 30}};
  auto* debris = Effect(&blast->transform(), "Debris", {0.f, 0.f, 0.f});
  debris->shapeAngle = 50.f;
  debris->loop = false;
  debris->duration = 1.f;
  debris->startSpeed = {8.f * size, 14.f * size};
  debris->startLifetime = {0.8f, 1.6f};
  // Debris pieces keep the same size in any blast; only their speed grows with `size`.
  debris->startSize = {0.12f, 0.25f};
  debris->gravityModifier = 1.f;
  debris->lengthScale = 0.03f;
  debris->startColor = {1.f, 0.7f, 0.2f, 1.f};
  debris->endColor = {0.3f, 0.1f, 0.05f, 0.f};
  debris->emission.rateOverTime = 0.f;
  debris->emission.bursts = {{0.f, 40}};
  // The offsets and sizes both follow the blast. At size 2 the flames sit 0.8 below the centre and
  // are built at size 1.8, while the smoke sits 0.8 above it and is built at size 2.4.
  BuildFire(&blast->transform(), "Flames", {0.f, -0.4f * size, 0.f}, 0.9f * size);
  BuildSmoke(&blast->transform(), "Smoke", {0.f, 0.4f * size, 0.f}, 1.2f * size);
  return blast;
}

// Two systems under one object: sparks that fall under gravity, and a slow puff of dust. The
// sparks combine an opening burst of 80 with a trickle of 30 a second, while the dust has only its
// burst of 25.
GameObject* BuildSparks(Transform* parent, const std::string& name, const Vector3& at) {
  auto* sparks = GameObject::Create(name, parent);
  sparks->transform().SetLocalPosition(at);
  auto* ps = Effect(&sparks->transform(), "Sparks", {0.f, 0.f, 0.f});
  ps->shapeAngle = 70.f;
  ps->startSpeed = {4.f, 9.f};
  ps->startLifetime = {0.3f, 0.8f};
  ps->startSize = {0.06f, 0.12f};
  ps->gravityModifier = 1.f;
  ps->lengthScale = 0.05f;
  ps->startColor = {1.f, 0.85f, 0.4f, 1.f};
  ps->endColor = {1.f, 0.3f, 0.f, 0.f};
  ps->emission.rateOverTime = 30.f;
  ps->emission.bursts = {{0.f, 80}};
  auto* puff = Effect(&sparks->transform(), "Dust", {0.f, 0.f, 0.f}, false);
  puff->shape = ParticleSystem::Shape::Sphere;
  puff->shapeRadius = 1.f;
  puff->startSpeed = {1.f, 2.5f};
  puff->startLifetime = {0.8f, 1.5f};
  puff->startSize = {0.8f, 1.4f};
  puff->endSizeFactor = 2.5f;
  puff->drag = 1.5f;
  puff->startColor = {0.55f, 0.52f, 0.48f, 0.6f};
  puff->endColor = {0.55f, 0.52f, 0.48f, 0.f};
  puff->emission.rateOverTime = 0.f;
  puff->emission.bursts = {{0.f, 25}};
  // Dust is a dull grey-brown and would turn into a glow if it were blended additively.
  puff->additive = false;
  return sparks;
}

GameObject* BuildCutSceneCamera(Transform* parent, const std::string& name,
                                std::vector<CutSceneCamera::Shot> shots, GameObject* letterbox) {
  auto* cam = GameObject::Create(name, parent);
  // Switched off before the components go on, so that the camera does not take over the screen
  // while it is built and the director has its shots and letterbox before it first runs.
  cam->SetActive(false);
  auto* lens = cam->AddComponent<Camera>();
  lens->fieldOfView = 55.f;
  lens->nearClipPlane = 0.2f;
  lens->farClipPlane = 700.f;
  lens->depth = 10.f;  // over the gameplay camera
  auto* director = cam->AddComponent<CutSceneCamera>();
  director->shots = std::move(shots);
  director->letterbox = letterbox;
  return cam;
}

// Expects a person who is standing, since the current position is taken as the feet and the
// current rotation as the facing. A second call on the same person would start from the lying pose
// and turn it again.
void LayDown(GameObject* person, float lift) {
  Transform& t = person->transform();
  // Both are copied before anything is written, because the final position needs the facing from
  // before the turn.
  const Vector3 feet = t.localPosition();
  const Quaternion facing = t.localRotation();
  // Face up, head along where its right hand was.
  const Quaternion lying = facing * math::LookRotation(math::Up, math::Right);
  t.SetLocalRotation(lying);
  // The hips over where the feet stood.
  Transform* hips = t.Find("rootBone");
  // The hip height is the distance from the origin to the hips, which becomes a sideways distance
  // once the body lies down. Without a "rootBone" child a typical height of 0.86 is used.
  const float hip = hips ? hips->localPosition().y : 0.86f;
  // Standing at the origin with hips at 0.90 and no rotation, a person's origin moves to (-0.90,
  // 0.12, 0). The turn sends the hips 0.90 along +X, which brings them to (0, 0.12, 0).
  t.SetLocalPosition(feet + facing * Vector3{-hip, lift, 0.f});
}

GameObject* BuildStretcher(Transform* parent, const std::string& name, const Vector3& at) {
  auto* s = GameObject::Create(name, parent);
  s->transform().SetLocalPosition(at);
  Shape(&s->transform(), "Bed", {0.f, 0.75f, 0.f}, Mesh::RoundedBox({0.65f, 0.1f, 2.f}, 0.04f),
        Material{{0.92f, 0.93f, 0.95f, 1.f}});
  Shape(&s->transform(), "Frame", {0.f, 0.4f, 0.f}, Mesh::Box({0.5f, 0.06f, 1.8f}),
        Material{{0.6f, 0.62f, 0.66f, 1.f}});
  // The low bit of i picks the side and the high bit the end: 0 and 1 are the pair at z = -0.8, 2
  // and 3 the pair at 0.8. Legs 0.72 tall centred at 0.36 reach from the floor to just inside the
  // bed, whose underside is at 0.70.
  for (int i = 0; i < 4; ++i)
    Shape(&s->transform(), "Leg", {(i % 2 ? 0.22f : -0.22f), 0.36f, (i / 2 ? 0.8f : -0.8f)},
          Mesh::Cylinder(0.025f, 0.72f, 6), Material{{0.6f, 0.62f, 0.66f, 1.f}});
  return s;
}

// Adds a new collider on every call, so an awkward shape can be covered by several boxes.
void AddSolidBox(GameObject* object, const Vector3& size, const Vector3& centre) {
  auto* box = object->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetCenter(centre);
}

}  // namespace mc

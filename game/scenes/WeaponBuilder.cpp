/*
 * Builds the robot's guns, launcher, aim and lock mark out of primitives, model parts and particle
 * systems, along with the objects copied in play. RegisterWeaponTemplates ties each template key
 * to a builder function. The weapon builders then hand templates, child objects and each other's
 * components to the gameplay scripts, so the keys belong in the registry before a minigun or
 * launcher is built. The gun sight comes before the weapons that take its aim. Miniguns and the
 * launcher are returned switched off, and both miniguns share one set of scorch marks.
 */
#include "game/scenes/WeaponBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/DecalSet.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Trail.h"
#include "game/combat/BlastShake.h"
#include "game/combat/GunSight.h"
#include "game/combat/HomingMissile_Launcher.h"
#include "game/combat/LauncherMechanics_Handler.h"
#include "game/combat/MeteorSwarm.h"
#include "game/combat/MiniGunBarrel.h"
#include "game/combat/MiniGun_FireScript_Handler.h"
#include "game/combat/RocketTarget.h"
#include "game/combat/ShellRemover_Handler.h"
#include "game/hero/WeaponMount.h"
#include "game/state/PhysicsLayers.h"
#include "game/state/Tags.h"

namespace mc {

namespace {

// ------------------------------------------------------------------ palette

constexpr Color kGunMetal{0.16f, 0.17f, 0.19f, 1.f};
constexpr Color kBrass{0.86f, 0.66f, 0.28f, 1.f};
constexpr Color kFlash{1.f, 0.8f, 0.35f, 1.f};
// Past white: on an HDR screen the tracers glow.
constexpr Color kTracer{1.5f, 0.55f, 0.08f, 1.f};
constexpr Color kRocketBody{0.88f, 0.89f, 0.9f, 1.f};
constexpr Color kLock{1.f, 0.16f, 0.1f, 1.f};
constexpr Color kFire{1.f, 0.55f, 0.12f, 1.f};
// This colour and kSmoke are used only through Alpha(), which replaces the opacity given here.
constexpr Color kEmber{0.9f, 0.25f, 0.05f, 1.f};
constexpr Color kSmoke{0.22f, 0.21f, 0.2f, 1.f};

// ------------------------------------------------------------------ helpers

Matrix4 At(const Vector3& p, const Quaternion& r = {1, 0, 0, 0}) {
  // The rotation is applied first and the translation second, so `p` stays in the parent's axes
  // and is not turned by `r`.
  return glm::translate(Matrix4{1.f}, p) * glm::mat4_cast(r);
}

// Cylinders are built along Y; the weapons point along +Z.
const Quaternion& AlongZ() {
  // Made once on first use and kept for the life of the program, which makes returning a reference
  // valid. A quarter turn about X carries +Y onto +Z.
  static const Quaternion q = math::Euler(90.f, 0.f, 0.f);
  return q;
}

// `at` and `r` are relative to `parent`, so nested nodes add up: a flash at z 0.54 under barrels
// at z 0.2 sits 0.74 along the gun.
GameObject* Node(Transform* parent, const std::string& name, const Vector3& at,
                 const Quaternion& r = {1, 0, 0, 0}) {
  auto* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(at);
  go->transform().SetLocalRotation(r);
  return go;
}

MeshRenderer* Draw(GameObject* go, Mesh::Ptr mesh, Color c, float emission = 0.f,
                   bool unlit = false) {
  auto* r = go->AddComponent<MeshRenderer>(std::move(mesh), Material{c, emission, unlit});
  // Unlit parts stand for light (flames, flashes, the lock mark), so they must not darken the
  // scene with a shadow. Lit parts keep the renderer's own setting unless the caller changes it
  // through the returned pointer.
  if (unlit) r->castShadows = false;
  return r;
}

Color Alpha(Color c, float a) {
  return {c.r, c.g, c.b, a};
}

// A burst of particles that plays once as the effect appears.
ParticleSystem* Burst(GameObject* parent, const std::string& name, int count, Color start,
                      Color end, Vector2 size, Vector2 speed, Vector2 life, bool additive) {
  // Fills in a sphere-shaped one-shot burst. Callers change the returned system afterwards to add
  // drag, gravity, growth or another shape.
  auto* go = GameObject::Create(name, &parent->transform());
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->loop = false;
  // The longest particle lifetime, so the system runs until its last particle can have faded.
  ps->duration = life.y;
  ps->shape = ParticleSystem::Shape::Sphere;
  ps->shapeRadius = 0.1f;
  ps->startColor = start;
  ps->endColor = end;
  ps->startSize = size;
  ps->startSpeed = speed;
  ps->startLifetime = life;
  ps->additive = additive;
  ps->emission.rateOverTime = 0.f;
  // The whole count is released at time zero; with the steady rate at 0, nothing follows it.
  ps->emission.bursts = {{0.f, count}};
  // Room for exactly one burst. Raising the count of a burst later without raising this too would
  // cut it short.
  ps->maxParticles = count;
  return ps;
}

// ------------------------------------------------------------------ the guns

// Node `name` of a weapon's model; a model without it is a broken file.
int ModelPart(const ModelAsset& model, const char* name) {
  const int node = model.FindNode(name);
  // A negative index means the name was not found. Throwing here stops the build before that index
  // reaches AddMeshes.
  if (node < 0) throw ModelError(std::string("weapon model: no part \"") + name + "\"");
  return node;
}

// All sizes are multiples of `s`. The blades are 1.7s long and centred at 0.75s, so they run from
// -0.1s to 1.6s: with s = 0.24, from just behind the muzzle to about 0.38 in front of it.
Mesh::Ptr FlashStar(float s) {
  // Crossed blades of fire opening along the barrels, and a hot core.
  return Mesh::Combine({
      {Mesh::Box({s * 0.9f, s * 0.08f, s * 1.7f}), At({0.f, 0.f, s * 0.75f})},
      {Mesh::Box({s * 0.08f, s * 0.9f, s * 1.7f}), At({0.f, 0.f, s * 0.75f})},
      {Mesh::Sphere(s * 0.38f, 8), At({0.f, 0.f, s * 0.2f})},
  });
}

ParticleSystem* Tracers(Transform* gun, const Vector3& at) {
  auto* go = Node(gun, "Tracer", at);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->shape = ParticleSystem::Shape::Cone;
  // Nearly parallel, so the streaks keep to the firing line.
  ps->shapeAngle = 0.8f;
  ps->startSpeed = {150.f, 180.f};
  // Together with the speed this sets how far a streak can fly: 150 x 0.3 = 45 units for the
  // shortest, 180 x 0.34 = about 61 for the longest, close to kMinigunRange.
  ps->startLifetime = {0.3f, 0.34f};
  ps->startSize = {0.08f, 0.1f};
  ps->startColor = kTracer;
  ps->endColor = Alpha(kTracer, 0.7f);
  ps->lengthScale = 0.012f;
  // Painted, not added: a streak of light added over pale concrete would read as white. Each
  // streak starts at the barrel and stops at what the firing line meets (the gun sets its reach).
  ps->additive = false;
  ps->emission.rateOverTime = 24.f;
  // Built with emission off, so no streaks appear until something turns it on. BuildMinigun gives
  // this object to the fire script as its bulletTracer.
  ps->emission.enabled = false;
  // At 24 a second and at most 0.34 s of life, only about 8 streaks are alive at once, well under
  // this cap.
  ps->maxParticles = 24;
  return ps;
}

// The scorch marks the robot's guns leave on the scenery: one set in the scene for both guns (the
// second gun takes the first one's), kept apart from the robot, which may be packed away.
DecalSet* ScorchMarks(GameObject* robot) {
  // The `true` takes in switched-off objects as well. It matters because BuildMinigun switches
  // each gun off before it gets here, so the first gun would otherwise be missed and a second set
  // made.
  for (auto* gun : robot->GetComponentsInChildren<MiniGun_FireScript_Handler>(true))
    if (gun->scorchMarks) return gun->scorchMarks.get();
  // Created without a parent, so that switching off the robot does not hide the marks.
  auto* marks = GameObject::Create("ScorchMarks")->AddComponent<DecalSet>();
  // The limit is for both guns together, since they share the set.
  marks->capacity = 40;
  marks->lifetime = 10.f;
  marks->fadeTime = 3.f;
  return marks;
}

// ------------------------------------------------------------------ templates

GameObject* BuildShellCase() {
  auto* shell = GameObject::Create("ShellCase");
  shell->layer = Layers::ShellCase;
  // Lit like any solid part, but too small for its shadow to be worth drawing.
  Draw(shell, Mesh::Cylinder(0.022f, 0.08f, 6), kBrass, 0.15f)->castShadows = false;
  auto* body = shell->AddComponent<Rigidbody>();
  body->SetMass(0.3f);
  body->SetAngularDrag(0.5f);
  // The case tumbles from the moment it appears, on all three axes so that the spin looks
  // irregular.
  body->SetAngularVelocity({9.f, 4.f, 12.f});
  // A box close to the cylinder's own bounds: 0.04 across against a diameter of 0.044, and the
  // same 0.08 height.
  shell->AddComponent<BoxCollider>()->SetSize({0.04f, 0.08f, 0.04f});
  shell->AddComponent<ShellRemover_Handler>();
  return shell;
}

GameObject* BuildMinigunImpact() {
  auto* impact = GameObject::Create("MinigunImpact");
  // The start colour goes past 1 in red and green, as the tracers' does, and the sparks are
  // additive, so they read as hot points.
  auto* sparks = Burst(impact, "Sparks", 7, {1.6f, 1.3f, 0.7f, 1.f}, {1.f, 0.35f, 0.05f, 0.f},
                       {0.04f, 0.07f}, {3.f, 8.f}, {0.12f, 0.3f}, true);
  sparks->gravityModifier = 1.2f;
  sparks->lengthScale = 0.025f;
  // Painted rather than added, so the dust keeps its own colour against a bright wall.
  Burst(impact, "Puff", 2, {0.75f, 0.72f, 0.66f, 0.7f}, {0.75f, 0.72f, 0.66f, 0.f}, {0.18f, 0.3f},
        {0.3f, 0.8f}, {0.3f, 0.5f}, false)
      ->endSizeFactor = 2.2f;
  return impact;
}

// `smoke` scales how much smoke it leaves (1 a rocket's): a swarm's blasts come down ten at a
// time round the robot, and as thick as a rocket's they would bury the view.
GameObject* BuildExplosion(const std::string& name, float scale, float smokiness = 1.f) {
  auto* blast = GameObject::Create(name);
  // The shake grows with the blast: 0.35 for a rocket at scale 1, 0.455 for a meteor at 1.3.
  blast->AddComponent<BlastShake>()->strength = 0.35f * scale;
  // A short flash of light, then a ball of fire painted over the scene (added light this big
  // would burn the picture white up close), smoke rising from it and sparks flying out.
  Burst(blast, "Flash", 1, {1.f, 0.88f, 0.6f, 0.85f}, {1.f, 0.6f, 0.2f, 0.f},
        {3.5f * scale, 3.5f * scale}, {0.f, 0.f}, {0.12f, 0.12f}, true);
  auto* fire =
      Burst(blast, "Fireball", 40, {1.f, 0.66f, 0.18f, 0.95f}, {0.45f, 0.12f, 0.05f, 0.f},
            {1.3f * scale, 2.4f * scale}, {3.f * scale, 8.f * scale}, {0.45f, 0.85f}, false);
  fire->endSizeFactor = 2.f;
  fire->drag = 3.5f;
  auto* core = Burst(blast, "Core", 10, {1.f, 0.9f, 0.55f, 0.7f}, Alpha(kFire, 0.f),
                     {0.8f * scale, 1.4f * scale}, {1.f * scale, 3.f * scale}, {0.2f, 0.35f}, true);
  core->drag = 3.f;
  // `smokiness` thins the smoke in count, opacity, lifetime and growth together. At 0.35, 28 x
  // 0.35 = 9.8 is cut to 9 puffs, opacity is 0.8 x 0.59 = 0.47 and life runs from 0.96 to 1.38 s,
  // against 28 puffs, 0.8 and 2 to 3.2 s at 1. The max keeps at least one puff, however small the
  // value.
  auto* smoke = Burst(blast, "Smoke", std::max(1, static_cast<int>(28.f * smokiness)),
                      Alpha(kSmoke, 0.8f * std::sqrt(smokiness)), Alpha(kSmoke, 0.f),
                      {1.6f * scale, 2.8f * scale}, {1.5f * scale, 4.f * scale},
                      {1.6f * smokiness + 0.4f, 2.8f * smokiness + 0.4f}, false);
  smoke->endSizeFactor = 1.f + 1.8f * smokiness;
  smoke->drag = 1.6f;
  // Negative gravity makes the smoke rise.
  smoke->gravityModifier = -0.1f;
  auto* debris = Burst(blast, "Debris", 32, {1.f, 0.85f, 0.45f, 1.f}, {1.f, 0.3f, 0.f, 0.f},
                       {0.08f, 0.14f}, {8.f * scale, 18.f * scale}, {0.5f, 1.1f}, true);
  debris->gravityModifier = 1.f;
  debris->lengthScale = 0.03f;
  return blast;
}

GameObject* BuildRocket() {
  auto* rocket = GameObject::Create("Rocket");
  rocket->tag = Tags::Rocket;
  rocket->layer = Layers::Rocket;
  // The body lies along Z from -0.25 to 0.25, with a sphere rounding off the nose and two crossed
  // plates near the tail as four fins. +Z is therefore the way it flies.
  Draw(rocket,
       Mesh::Combine({
           {Mesh::Cylinder(0.07f, 0.5f, 10), At({0.f, 0.f, 0.f}, AlongZ())},
           {Mesh::Sphere(0.07f, 10), At({0.f, 0.f, 0.25f})},
           {Mesh::Box({0.3f, 0.02f, 0.12f}), At({0.f, 0.f, -0.2f})},
           {Mesh::Box({0.02f, 0.3f, 0.12f}), At({0.f, 0.f, -0.2f})},
       }),
       kRocketBody);
  auto* body = rocket->AddComponent<Rigidbody>();
  // Without gravity the rocket does not sink in flight, and with its rotation frozen a contact
  // cannot set it spinning.
  body->SetUseGravity(false);
  body->SetFreezeRotation(true);
  // Twice the radius of the visible body, which makes hits a little more generous than the model
  // looks.
  rocket->AddComponent<SphereCollider>()->SetRadius(0.14f);
  auto* sound = rocket->AddComponent<AudioSource>();
  // Kept silent at launch: the clip is the blast, not an engine sound. The meteor blast does the
  // opposite, as it appears at the moment of impact.
  sound->playOnAwake = false;
  sound->spatialBlend = 1.f;
  sound->minDistance = 12.f;
  sound->maxDistance = 260.f;
  ClipLibrary::Load(ContentDir() / "audio");
  // A missing clip is tolerated: the rocket is still built, only with no sound assigned.
  if (ClipLibrary::Has("blast")) sound->clip = ClipLibrary::Get("blast");

  // First child: the exhaust flame, put out at impact.
  auto* exhaust = Node(&rocket->transform(), "Exhaust", {0.f, 0.f, -0.28f});
  Draw(exhaust,
       Mesh::Combine({{Mesh::Sphere(0.09f, 8), At({0.f, 0.f, -0.05f})},
                      {Mesh::Cylinder(0.05f, 0.3f, 8), At({0.f, 0.f, -0.18f}, AlongZ())}}),
       kFire, 1.f, true);
  auto* flame = exhaust->AddComponent<ParticleSystem>();
  // Particles stay where they were emitted instead of being carried along with the rocket.
  flame->simulationSpace = ParticleSystem::Space::World;
  flame->shape = ParticleSystem::Shape::Cone;
  flame->shapeAngle = 8.f;
  exhaust->transform().SetLocalRotation(math::Euler(0.f, 180.f, 0.f));  // the cone opens back
  flame->startSpeed = {4.f, 7.f};
  flame->startLifetime = {0.08f, 0.16f};
  flame->startSize = {0.16f, 0.24f};
  flame->endSizeFactor = 0.3f;
  flame->startColor = {1.f, 0.85f, 0.45f, 1.f};
  flame->endColor = Alpha(kEmber, 0.f);
  flame->emission.rateOverTime = 90.f;
  flame->maxParticles = 40;
  // Its path: a smoke ribbon that fades behind it, and puffs that drift on after it is gone.
  auto* ribbon = rocket->AddComponent<Trail>();
  ribbon->time = 0.8f;
  ribbon->minVertexDistance = 0.25f;
  ribbon->startWidth = 0.22f;
  ribbon->endWidth = 0.7f;
  ribbon->startColor = {0.95f, 0.93f, 0.9f, 0.75f};
  ribbon->endColor = {0.55f, 0.55f, 0.55f, 0.f};
  ribbon->pulseRate = 0.f;
  ribbon->additive = false;
  // Must be created after "Exhaust", which has to stay the first child.
  auto* smokeTrail = Node(&rocket->transform(), "Smoke", {0.f, 0.f, -0.3f});
  auto* smoke = smokeTrail->AddComponent<ParticleSystem>();
  smoke->shape = ParticleSystem::Shape::Sphere;
  smoke->shapeRadius = 0.04f;
  smoke->startSpeed = {0.2f, 0.6f};
  smoke->startLifetime = {0.9f, 1.4f};
  smoke->startSize = {0.22f, 0.32f};
  smoke->endSizeFactor = 3.f;
  smoke->startColor = {0.86f, 0.86f, 0.86f, 0.55f};
  smoke->endColor = {0.5f, 0.5f, 0.5f, 0.f};
  smoke->additive = false;
  smoke->emission.rateOverTime = 70.f;
  // 70 a second living up to 1.4 s makes 98 puffs at most, so the cap does not interrupt the
  // trail. Raising the rate or the lifetime means raising this as well.
  smoke->maxParticles = 110;

  auto* homing = rocket->AddComponent<HomingMissile_Launcher>();
  // Looked up while the rocket is being built, so the explosion's key has to be registered by
  // then.
  homing->explosion = Templates::Get(kRocketExplosionTemplate);
  return rocket;
}

GameObject* BuildMeteorBlast() {
  // A bigger blast than a rocket's, with about a third of its smoke.
  GameObject* blast = BuildExplosion("MeteorBlast", 1.3f, 0.35f);
  // Dust thrown out low along the ground, not up into the camera.
  auto* dust = Burst(blast, "Dust", 10, {0.55f, 0.5f, 0.44f, 0.6f}, {0.55f, 0.5f, 0.44f, 0.f},
                     {0.9f, 1.5f}, {3.f, 6.f}, {0.6f, 1.f}, false);
  dust->endSizeFactor = 1.8f;
  dust->drag = 2.5f;
  auto* sound = blast->AddComponent<AudioSource>();
  sound->spatialBlend = 1.f;
  sound->minDistance = 10.f;
  sound->maxDistance = 220.f;
  sound->playOnAwake = true;
  ClipLibrary::Load(ContentDir() / "audio");
  if (ClipLibrary::Has("blast")) sound->clip = ClipLibrary::Get("blast");
  return blast;
}

GameObject* BuildMeteorSwarm() {
  constexpr int kRocks = 10;
  auto* swarm = GameObject::Create("MeteorSwarm");
  auto* rain = swarm->AddComponent<MeteorSwarm>();
  // One blast template serves all the rocks of the swarm.
  rain->blast = Templates::Get(kMeteorBlastTemplate);
  for (int i = 0; i < kRocks; ++i) {
    auto* rock = Node(&swarm->transform(), "Meteor" + std::to_string(i), {0.f, 0.f, 0.f});
    // Four sizes in turn, 0.45, 0.53, 0.61 and 0.69, then over again: rock 5 has 5 % 4 = 1 and so
    // 0.53. The fire and smoke below are sized from it, so they fit their rock.
    const float size = 0.45f + 0.08f * static_cast<float>(i % 4);
    Draw(rock,
         Mesh::Combine({{Mesh::Sphere(size, 6), Matrix4{1.f}},
                        {Mesh::Box(Vector3{size * 1.1f}),
                         At({size * 0.2f, 0.f, -size * 0.1f}, math::Euler(35.f, 20.f, 10.f))}}),
         {0.36f, 0.16f, 0.1f, 1.f}, 0.45f);
    auto* fire = rock->AddComponent<ParticleSystem>();
    fire->shape = ParticleSystem::Shape::Sphere;
    fire->shapeRadius = size * 0.8f;
    fire->startSpeed = {0.5f, 1.5f};
    fire->startLifetime = {0.25f, 0.45f};
    fire->startSize = {size * 1.2f, size * 1.8f};
    fire->endSizeFactor = 0.4f;
    fire->startColor = {1.f, 0.72f, 0.3f, 0.9f};
    fire->endColor = Alpha(kEmber, 0.f);
    fire->emission.rateOverTime = 55.f;
    // Enough for 55 a second over 0.45 s, about 25 flames. The smoke's cap of 45 likewise covers
    // 30 x 1.3 = 39.
    fire->maxParticles = 30;
    auto* smokeObject = Node(&rock->transform(), "Smoke", {0.f, 0.f, 0.f});
    auto* smoke = smokeObject->AddComponent<ParticleSystem>();
    smoke->shape = ParticleSystem::Shape::Sphere;
    smoke->shapeRadius = size * 0.6f;
    smoke->startSpeed = {0.2f, 0.6f};
    smoke->startLifetime = {0.8f, 1.3f};
    smoke->startSize = {size * 1.f, size * 1.4f};
    smoke->endSizeFactor = 2.f;
    smoke->startColor = Alpha(kSmoke, 0.6f);
    smoke->endColor = Alpha(kSmoke, 0.f);
    smoke->additive = false;
    smoke->emission.rateOverTime = 30.f;
    smoke->maxParticles = 45;
    // Rocks start hidden and are handed to the MeteorSwarm component in the order they were made.
    rock->SetActive(false);
    rain->meteors.push_back(rock);
  }
  return swarm;
}

GameObject* BuildEnemySpawnFlash() {
  auto* flash = GameObject::Create("EnemySpawnFlash");
  auto* column = Burst(flash, "Column", 50, {0.55f, 0.8f, 1.f, 1.f}, {0.3f, 0.5f, 1.f, 0.f},
                       {0.25f, 0.5f}, {0.5f, 2.f}, {0.5f, 1.1f}, true);
  // Replaces the sphere that Burst set up.
  column->shape = ParticleSystem::Shape::Box;
  column->shapeBoxSize = {1.2f, 7.f, 1.2f};
  // Half the box's height of 7, so the column stands on the ground rather than being sunk to its
  // middle.
  column->transform().SetLocalPosition({0.f, 3.5f, 0.f});
  auto* ring = Burst(flash, "Ring", 40, {0.8f, 0.92f, 1.f, 1.f}, {0.3f, 0.6f, 1.f, 0.f},
                     {0.08f, 0.14f}, {6.f, 10.f}, {0.25f, 0.5f}, true);
  ring->shape = ParticleSystem::Shape::Cone;
  // Almost a right angle from the cone's axis. With the axis turned upright below, the sparks race
  // outwards as a nearly flat ring just above the ground.
  ring->shapeAngle = 88.f;
  ring->lengthScale = 0.03f;
  ring->transform().SetLocalRotation(math::Euler(-90.f, 0.f, 0.f));
  ring->transform().SetLocalPosition({0.f, 0.2f, 0.f});
  return flash;
}

}  // namespace

void RegisterWeaponTemplates() {
  Templates::Register(kShellCaseTemplate, [] { return BuildShellCase(); });
  Templates::Register(kMinigunImpactTemplate, [] { return BuildMinigunImpact(); });
  // The rocket's builder asks for this template, and the swarm's for the meteor blast; both are
  // registered ahead of their users.
  Templates::Register(kRocketExplosionTemplate,
                      [] { return BuildExplosion("RocketExplosion", 1.f); });
  Templates::Register(kRocketTemplate, [] { return BuildRocket(); });
  Templates::Register(kMeteorBlastTemplate, [] { return BuildMeteorBlast(); });
  Templates::Register(kMeteorSwarmTemplate, [] { return BuildMeteorSwarm(); });
  Templates::Register(kEnemySpawnFlashTemplate, [] { return BuildEnemySpawnFlash(); });
}

GunSight* BuildGunSight(GameObject* robot, float chestHeight) {
  auto* eye = Node(&robot->transform(), "GunSight", {0.f, chestHeight, 0.f});
  auto* sight = eye->AddComponent<GunSight>();
  sight->range = kMinigunRange;
  // Starts straight ahead at full range. BuildMinigun copies this reference into the gun's mount,
  // so it must be set before a gun is built with this sight.
  sight->aimPoint = Node(&eye->transform(), "AimPoint", {0.f, 0.f, kMinigunRange});
  return sight;
}

GameObject* BuildMinigun(GameObject* robot, const std::string& name, GameObject* anchor,
                         GunSight* sight, bool gunOne, Color body) {
  auto* gun = Node(&robot->transform(), name, anchor->transform().localPosition());
  gun->SetActive(false);  // set up before it wakes
  const ModelAsset& model = *ModelAsset::Get("minigun");
  ModelAsset::PlaceOptions look;
  // The model's "dark" material takes the caller's colour while "metal" stays gunmetal on every
  // minigun.
  look.recolour = {{"dark", body}, {"metal", kGunMetal}};
  auto* mount = gun->AddComponent<WeaponMount>();
  mount->anchor = anchor;
  // `sight` may be null: the mount then gets an empty reference and no aim point.
  mount->aimAt = sight ? sight->aimPoint : Ref<GameObject>();
  Transform* t = &gun->transform();

  // First child: the end of the firing line, at the guns' range.
  Node(t, "LineEnd", {0.f, 0.f, kMinigunRange});
  auto* start = Node(t, "StartPosition", {0.f, 0.f, 0.1f});

  auto* barrels = Node(t, "Barrels", {0.f, 0.f, 0.2f});
  auto* flash = Node(&barrels->transform(), "MuzzleFlash", {0.f, 0.f, 0.54f});
  // Only the renderer is disabled; the flash object itself stays active under the barrels.
  Draw(flash, FlashStar(0.24f), kFlash, 1.f, true)->SetEnabled(false);
  // The flash stays the barrels' first child and the line's end the gun's: the fire script
  // finds them so. The model's meshes come after them.
  model.AddMeshes(ModelPart(model, "Barrels"), barrels, look);

  ParticleSystem* tracer = Tracers(t, {0.f, 0.f, 0.78f});

  // Cases fly out of the side away from the body, up and a little back.
  const float side = gunOne ? 1.f : -1.f;
  // Mirrored by `side`: the second gun's port is at x = -0.11 and faces (-1, 0.9, -0.35).
  // LookRotation turns the port's +Z that way.
  auto* port = Node(t, "ShellPort", {side * 0.11f, 0.04f, 0.02f},
                    math::LookRotation(Vector3{side, 0.9f, -0.35f}));

  DecalSet* scorch = ScorchMarks(robot);
  auto* fire = gun->AddComponent<MiniGun_FireScript_Handler>();
  // The same flag decides which of the script's two case ports is filled in below; the other is
  // left alone.
  fire->gunOne = gunOne;
  fire->miniGun_FrontSideRotator = barrels;
  (gunOne ? fire->emptyShellSpawn_location : fire->emptyShellSpawn_locationForGun2) = port;
  fire->emptyshells = Templates::Get(kShellCaseTemplate);
  fire->bulletTracer = tracer->gameObject();
  fire->fireParticle = Templates::Get(kMinigunImpactTemplate);
  fire->scorchMarks = scorch;
  fire->startPosition = start;
  fire->robotObject = robot;
  // The barrels get a link back to the fire script, so the script has to be added first.
  barrels->AddComponent<MiniGunBarrel>()->gun = fire;
  model.AddMeshes(ModelPart(model, "Body"), gun, look);
  return gun;
}

GameObject* BuildRocketLauncher(GameObject* robot, GameObject* anchor, Color body, Color glow) {
  auto* launcher = Node(&robot->transform(), "RocketLauncher", anchor->transform().localPosition());
  launcher->SetActive(false);  // set up before it wakes
  const ModelAsset& model = *ModelAsset::Get("launcher");
  ModelAsset::PlaceOptions look;
  // Here "metal" takes the caller's body colour, unlike on the miniguns, where it is fixed.
  look.recolour = {{"metal", body}, {"glow", glow}};
  model.AddMeshes(ModelPart(model, "Body"), launcher, look);
  // No aim point is set, so the launcher's mount has only its anchor.
  launcher->AddComponent<WeaponMount>()->anchor = anchor;
  // Rockets leave from just in front of the tubes.
  auto* spawn = Node(&launcher->transform(), "RocketSpawnPoint", {0.f, 0.f, 0.45f});
  auto* mechanics = launcher->AddComponent<LauncherMechanics_Handler>();
  mechanics->rocketSpawn_Point = spawn;
  mechanics->rocket = Templates::Get(kRocketTemplate);
  return launcher;
}

GameObject* BuildRocketTarget(GameObject* robot, GunSight* sight) {
  auto* target = Node(&robot->transform(), "RocketTarget", {0.f, 0.f, kMinigunRange});
  target->tag = Tags::Target;
  // The lock mark: a red diamond in a ring of four chevrons.
  auto* mark = Node(&target->transform(), "LockMark", {0.f, 2.f, 0.f});
  // A cube turned 45 degrees about two axes, so that it shows its corners and reads as a diamond.
  std::vector<Mesh::Part> parts{
      {Mesh::Box(Vector3{0.26f}), At({0.f, 0.f, 0.f}, math::Euler(45.f, 0.f, 45.f))}};
  for (int i = 0; i < 4; ++i) {
    const float a = static_cast<float>(i) * 90.f;
    // The same turn moves the bar round the ring and swings it to lie along the ring's edge. At 90
    // degrees the offset (0, -0.1, 0.42) becomes (0.42, -0.1, 0).
    const Quaternion turn = math::Euler(0.f, a, 0.f);
    parts.push_back(
        {Mesh::Box({0.32f, 0.06f, 0.06f}), At(turn * Vector3{0.f, -0.1f, 0.42f}, turn)});
  }
  Draw(mark, Mesh::Combine(parts), kLock, 1.f, true);
  // Only the mark starts hidden; the target stays active, so its RocketTarget component can run
  // and holds the mark to show.
  mark->SetActive(false);
  auto* lock = target->AddComponent<RocketTarget>();
  lock->sight = sight;
  lock->lockMark = mark;
  return target;
}

}  // namespace mc

/*
 * Reads the robot designs from JSON and builds from them the playable robot, a bare model of it,
 * and its wreck. The readers at the top check each value as it is read and fail on the node that
 * holds it, so the builders can use a design without checking it again. Limbs come either from the
 * design's model file or from boxes and cylinders, and both ways yield the same named joints.
 * BuildRobotObject then adds physics, animation, control, weapons and effects, and wires them
 * together through plain pointers. It leaves the robot inactive for the level to switch on.
 */
#include "game/scenes/RobotBuilder.h"
#include "game/scenes/ContentFields.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimContent.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Trail.h"
#include "game/combat/RocketTarget.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/hero/HeroCtrl.h"
#include "game/scenes/WeaponBuilder.h"
#include "game/state/PhysicsLayers.h"
#include "game/state/Tags.h"

namespace mc {

namespace {

// ------------------------------------------------------------------ content

Vector3 SizeOf(const ContentNode& n, float lo, float hi) {
  Vector3 s = n.Vec3();
  for (int i = 0; i < 3; ++i)
    if (s[i] < lo || s[i] > hi)
      n.Fail("sizes [x, y, z] between " + std::to_string(lo) + " and " + std::to_string(hi) + " m");
  return s;
}

// Written as a negated comparison so that a NaN, for which every comparison is false, is refused
// as well.
float Positive(const ContentNode& n, float hi) {
  float f = n.Float();
  if (!(f > 0.f) || f > hi) n.Fail("a number above 0 and at most " + std::to_string(hi));
  return f;
}

// Collects the options while it compares, so a failed match can list them all in the message.
// Nothing is returned after Fail, which therefore must not come back.
std::string OneOf(const ContentNode& n, std::initializer_list<const char*> options) {
  std::string s = n.String();
  std::string list;
  for (const char* o : options) {
    if (s == o) return s;
    list += (list.empty() ? "" : ", ") + std::string(o);
  }
  n.Fail("one of " + list);
}

// A model's name: a file name in content/models without its extension.
std::string ModelName(const ContentNode& n) {
  std::string s = n.String();
  // Dots and slashes are refused, so the name cannot lead out of the models folder: "../x" fails
  // here. This test comes first in the condition below, and the disk is asked only about names
  // that pass it. The cast matters because isalnum is undefined for negative char values.
  bool plain = !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
  if (!plain || !std::filesystem::is_regular_file(ContentDir() / "models" / (s + ".glb")))
    n.Fail("the name of a model in content/models (letters, digits, _ and -, no extension)");
  return s;
}

}  // namespace

// The order in the file is the order of the result, so a robot's place in the list is its index.
// The first bad value ends the load, and no partial list is returned.
std::vector<RobotDesign> LoadRobotDesigns(const std::filesystem::path& file) {
  nlohmann::json storage;
  ContentNode root = ContentNode::Load(file, storage);
  ContentNode list = root["robots"];
  // Too few robots are refused as well as too many, so an index from 0 to 3 can be used without a
  // check.
  if (list.size() != 4) list.Fail("a list of exactly 4 robots (index 0 to 3)");
  std::vector<RobotDesign> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    ContentNode r = list[i];
    RobotDesign s;
    s.name = r["name"].String();
    s.health = Positive(r["health"], 10000.f);
    s.walkSpeed = Positive(r["walkSpeed"], 5.f);
    s.flySpeed = Positive(r["flySpeed"], 40.f);
    s.jumpHeight = Positive(r["jumpHeight"], 20.f);
    s.turnSpeed = Positive(r["turnSpeed"], 720.f);
    s.body = ColorOf(r["body"]);
    s.trim = ColorOf(r["trim"]);
    s.glow = ColorOf(r["glow"]);
    s.torso = SizeOf(r["torso"], 0.2f, 2.f);
    s.head = OneOf(r["head"], {"box", "dome", "visor"});
    s.headSize = SizeOf(r["headSize"], 0.1f, 1.f);
    s.arm = SizeOf(r["arm"], 0.1f, 1.5f);
    s.leg = SizeOf(r["leg"], 0.1f, 1.5f);
    s.legs = OneOf(r["legs"], {"block", "piston"});
    s.shoulders = r["shoulders"].Bool();
    s.antenna = r["antenna"].Bool();
    // The one optional field. When it is missing the name stays empty, and BuildLimbs takes that
    // as the sign to build the limbs from primitives. The sizes above are required either way.
    if (r.Has("model")) s.model = ModelName(r["model"]);
    out.push_back(s);
  }
  return out;
}

const std::vector<RobotDesign>& RobotDesigns() {
  // Loaded on the first call and kept until the program ends, so later edits to the file have no
  // effect on a running game. If loading throws, the static stays unset and the next call tries
  // again.
  static const std::vector<RobotDesign> designs =
      LoadRobotDesigns(ContentDir() / "robots" / "robots.json");
  return designs;
}

namespace {

// ------------------------------------------------------------------ parts

Mesh::Ptr Placed(Mesh::Ptr mesh, const Vector3& offset, const Quaternion& r = {1, 0, 0, 0}) {
  return Mesh::Combine(
      {{std::move(mesh), glm::translate(Matrix4{1.f}, offset) * glm::mat4_cast(r)}});
}

// A null mesh gives an empty object, which is how the weapon anchors are made.
GameObject* Part(Transform* parent, const std::string& name, const Vector3& at, Mesh::Ptr mesh,
                 Color c, float emission = 0.f) {
  auto* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(at);
  if (mesh) go->AddComponent<SkinnedMeshRenderer>(std::move(mesh), Material{c, emission, false});
  return go;
}

// Scales the colour and sets the alpha to 1, so the result is opaque whatever the design's alpha
// was.
Color Darker(Color c, float f) {
  return {c.r * f, c.g * f, c.b * f, 1.f};
}

// Thruster flame and trail on one object, so switching that object off stops both. Both start in
// the robot's glow colour and fade to a transparent orange.
ParticleSystem* Jet(Transform* parent, const std::string& name, const Vector3& at, Color glow) {
  auto* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(at);
  go->transform().SetLocalRotation(math::Euler(90.f, 0.f, 0.f));  // +Z (the cone) points down
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->startLifetime = {0.18f, 0.32f};
  ps->startSpeed = {6.f, 9.f};
  ps->startSize = {0.22f, 0.32f};
  ps->endSizeFactor = 0.2f;
  ps->startColor = {glow.r, glow.g, glow.b, 0.9f};
  ps->endColor = {1.f, 0.45f, 0.1f, 0.f};
  ps->shapeAngle = 7.f;
  ps->emission.rateOverTime = 70.f;
  // About 22 particles are alive at most (70 a second for 0.32 s), so this cap leaves ample room.
  ps->maxParticles = 80;
  ps->additive = true;
  // A glowing ribbon behind the thruster while the robot flies, pulsing with the engine.
  auto* trail = go->AddComponent<Trail>();
  trail->time = 0.4f;  // about 3 m at full speed: short of the camera that follows
  trail->minVertexDistance = 0.08f;
  trail->startWidth = 0.32f;
  trail->endWidth = 0.04f;
  trail->startColor = {glow.r, glow.g, glow.b, 0.85f};
  trail->endColor = {1.f, 0.55f, 0.2f, 0.f};
  trail->pulseRate = 7.f;
  trail->pulseDepth = 0.45f;
  return ps;
}

// The limbs as the parts of the robot's model: the nodes under its root, recoloured by
// material slot with the robot's colours.
void PlaceModelLimbs(GameObject* robot, const RobotDesign& s, GameObject** head,
                     GameObject** rootBone, GameObject** leftArm, GameObject** rightArm,
                     GameObject** torsoOut) {
  ModelAsset::Ptr model = ModelAsset::Get(s.model);
  ModelAsset::PlaceOptions look;
  look.skinned = true;
  look.recolour = {{"body", s.body},
                   {"trim", s.trim},
                   {"joint", Darker(s.trim, 0.45f)},
                   {"glow", s.glow},
                   {"visor", Darker(s.glow, 0.9f)}};
  // The roots themselves are skipped and their children go straight under the robot. The paths
  // looked up below begin at "rootBone" for that reason.
  for (int root : model->roots)
    for (int part : model->nodes[static_cast<std::size_t>(root)].children)
      model->PlaceNode(part, &robot->transform(), look);
  // Finds a joint or throws an error naming the model and the missing part, so a faulty model is
  // noticed when the robot is built and not when it first moves.
  auto limb = [&](const char* path) {
    Transform* t = robot->transform().Find(path);
    if (!t) throw ModelError(s.model + ".glb: the robot has no part \"" + path + "\"");
    return t->gameObject();
  };
  *rootBone = limb("rootBone");
  *torsoOut = limb("rootBone/torso");
  *head = limb("rootBone/torso/head");
  *leftArm = limb("rootBone/torso/leftArm");
  *rightArm = limb("rootBone/torso/rightArm");
  // Called only for the check; there is no output for the legs. BuildRobotObject finds them again
  // by name for the foot jets.
  limb("rootBone/leftLeg");
  limb("rootBone/rightLeg");
}

// Fills all five outputs whichever way the limbs are made. Joints are nested as in a model: hips,
// then the legs and the torso, then the head and the arms on the torso. Their names must stay the
// same as the paths in PlaceModelLimbs.
void BuildLimbs(GameObject* robot, const RobotDesign& s, GameObject** head, GameObject** rootBone,
                GameObject** leftArm, GameObject** rightArm, GameObject** torsoOut) {
  if (!s.model.empty()) {
    PlaceModelLimbs(robot, s, head, rootBone, leftArm, rightArm, torsoOut);
    return;
  }
  Transform* r = &robot->transform();
  // The hips' height, from which everything above is stacked. The 0.05 here, the 0.16 up to the
  // torso and the 0.04 of neck appear again in RobotHeight, and the first two in the chest height
  // of BuildRobotObject, so they have to change together.
  const float hip = s.leg.y + 0.05f;
  auto* bone = Part(r, "rootBone", {0.f, hip, 0.f},
                    Placed(Mesh::Box({s.torso.x * 0.8f, 0.24f, s.torso.z * 0.8f}), {0, 0.04f, 0}),
                    Darker(s.trim, 0.6f));
  *rootBone = bone;

  // Legs hang from the hips; feet point forward.
  for (int side : {-1, 1}) {
    // Keeps the leg's outer side 0.03 inside the torso's. With a torso 1.0 wide and legs 0.3 wide,
    // x is 0.32 and the leg ends at 0.47, within the torso's 0.5.
    float x = side * (s.torso.x * 0.5f - s.leg.x * 0.5f - 0.03f);
    // The piston is two cylinders merged into one mesh. The upper reaches down to about 0.56 of
    // the leg's length and the thinner lower one starts at 0.47, so they overlap and look
    // telescoped.
    Mesh::Ptr legMesh =
        s.legs == "piston"
            ? Mesh::Combine({{Mesh::Cylinder(s.leg.x * 0.4f, s.leg.y * 0.55f, 10),
                              glm::translate(Matrix4{1.f}, {0, -s.leg.y * 0.28f, 0})},
                             {Mesh::Cylinder(s.leg.x * 0.3f, s.leg.y * 0.5f, 10),
                              glm::translate(Matrix4{1.f}, {0, -s.leg.y * 0.72f, 0})}})
            : Placed(Mesh::RoundedBox(s.leg, 0.05f), {0, -s.leg.y * 0.5f, 0});
    auto* leg =
        Part(&bone->transform(), side < 0 ? "leftLeg" : "rightLeg", {x, 0.f, 0.f}, legMesh, s.body);
    Part(&leg->transform(), "Foot", {0.f, -s.leg.y + 0.06f, 0.07f},
         Mesh::Box({s.leg.x + 0.06f, 0.12f, s.leg.z + 0.2f}), Darker(s.trim, 0.8f));
    Part(&leg->transform(), "Knee", {0.f, -s.leg.y * 0.5f, s.leg.z * 0.5f},
         Mesh::Box({s.leg.x * 0.8f, 0.14f, 0.08f}), s.trim);
  }

  // The origin is at the waist and the mesh is raised by half its height, so the torso leans from
  // its base and parts on it are measured upwards from there.
  auto* torso = Part(&bone->transform(), "torso", {0.f, 0.16f, 0.f},
                     Placed(Mesh::RoundedBox(s.torso, 0.08f), {0, s.torso.y * 0.5f, 0}), s.body);
  *torsoOut = torso;
  Transform* t = &torso->transform();
  Part(t, "Chest", {0.f, s.torso.y * 0.62f, s.torso.z * 0.5f},
       Mesh::Box({s.torso.x * 0.55f, s.torso.y * 0.35f, 0.06f}), s.trim);
  // Moved 0.04 further forward than the chest plate, so that it stands out from the plate.
  Part(t, "Core", {0.f, s.torso.y * 0.62f, s.torso.z * 0.5f + 0.04f}, Mesh::Sphere(0.09f, 12),
       s.glow, 0.9f);
  Part(t, "Pack", {0.f, s.torso.y * 0.55f, -s.torso.z * 0.5f - 0.1f},
       Mesh::Box({s.torso.x * 0.6f, s.torso.y * 0.6f, 0.2f}), Darker(s.trim, 0.7f));

  // Head on the neck.
  Mesh::Ptr headMesh;
  const Vector3& hs = s.headSize;
  if (s.head == "dome")
    headMesh = Placed(Mesh::Sphere(hs.x * 0.55f, 16), {0, hs.y * 0.5f, 0});
  else
    headMesh = Placed(Mesh::RoundedBox(hs, 0.06f), {0, hs.y * 0.5f, 0});
  auto* h =
      Part(t, "head", {0.f, s.torso.y + 0.04f, 0.f}, headMesh, s.head == "box" ? s.body : s.trim);
  *head = h;
  // The "visor" head gets a band nearly as wide as the face, the other two a band half as wide.
  float visorW = s.head == "visor" ? hs.x * 0.95f : hs.x * 0.5f;
  Part(&h->transform(), "Visor", {0.f, hs.y * 0.55f, hs.z * 0.5f},
       Mesh::Box({visorW, hs.y * 0.22f, 0.05f}), s.glow, 1.f);
  if (s.antenna)
    Part(&h->transform(), "Antenna", {hs.x * 0.3f, hs.y + 0.15f, -0.05f},
         Mesh::Cylinder(0.02f, 0.35f, 6), s.trim);

  // Arms from the shoulders.
  for (int side : {-1, 1}) {
    // Leaves a gap of 0.03 between arm and torso: with a torso 1.0 wide and arms 0.3 wide, x is
    // 0.68 and the arm's inner side is at 0.53.
    float x = side * (s.torso.x * 0.5f + s.arm.x * 0.5f + 0.03f);
    auto* arm =
        Part(t, side < 0 ? "leftArm" : "rightArm", {x, s.torso.y - 0.1f, 0.f},
             Placed(Mesh::RoundedBox(s.arm, 0.05f), {0, -s.arm.y * 0.5f + 0.08f, 0}), s.body);
    // Measured from the shoulder joint. The arm's mesh ends 0.08 short of the full arm length, and
    // the hand covers that end.
    Part(&arm->transform(), "Hand", {0.f, -s.arm.y + 0.04f, 0.03f},
         Mesh::Box(Vector3{s.arm.x * 0.9f}), Darker(s.trim, 0.8f));
    if (s.shoulders)
      Part(&arm->transform(), "Pad", {side * 0.03f, 0.1f, 0.f},
           Mesh::RoundedBox({s.arm.x + 0.14f, 0.16f, s.arm.z + 0.14f}, 0.05f), s.trim);
    (side < 0 ? *leftArm : *rightArm) = arm;
  }
}

}  // namespace

// The same stack as in BuildLimbs: hips, torso, neck, head. Legs of 0.9, a torso of 0.8 and a head
// of 0.4 give 2.35. The antenna is not counted. A robot with a model is measured by the design's
// sizes too, so those have to agree with the model.
float RobotHeight(const RobotDesign& s) {
  return s.leg.y + 0.05f + 0.16f + s.torso.y + 0.04f + s.headSize.y;
}

// The looks only, without physics or control. The limb pointers are needed for the call to
// BuildLimbs and are then dropped. With a null parent the model goes to the root of the scene.
GameObject* BuildRobotModel(const RobotDesign& s, const std::string& name, GameObject* parent) {
  auto* model = GameObject::Create(name, parent ? &parent->transform() : nullptr);
  model->AddComponent<MeshGroup>();
  GameObject *head = nullptr, *rootBone = nullptr, *leftArm = nullptr, *rightArm = nullptr,
             *torso = nullptr;
  BuildLimbs(model, s, &head, &rootBone, &leftArm, &rightArm, &torso);
  return model;
}

GameObject* BuildRobotObject(int index, const RobotDesign& s, GameObject* mainCamera) {
  auto* robot = GameObject::Create("Robot" + std::to_string(index));
  robot->AddComponent<MeshGroup>();
  // Switched off before the components are added, so they can be given their fields and references
  // before the robot first becomes active.
  robot->SetActive(false);
  robot->tag = Tags::Player;

  GameObject *head = nullptr, *rootBone = nullptr, *leftArm = nullptr, *rightArm = nullptr,
             *torso = nullptr;
  BuildLimbs(robot, s, &head, &rootBone, &leftArm, &rightArm, &torso);
  const float height = RobotHeight(s);

  auto* body = robot->AddComponent<Rigidbody>();
  body->SetMass(3.f);
  // Without this, contacts would tip the capsule over. Turning is left to the control code.
  body->SetFreezeRotation(true);
  auto* capsule = robot->AddComponent<CapsuleCollider>();
  // Slightly wider than half the torso, with a floor of 0.45 that holds for torsos up to about
  // 0.82 wide. A torso 1.0 wide gives 0.55.
  capsule->SetRadius(std::max(0.45f, s.torso.x * 0.55f));
  capsule->SetHeight(height);
  // Half the height up, which puts the capsule's lower end at the robot's origin.
  capsule->SetCenter({0.f, height * 0.5f, 0.f});

  // Filled by position, so the order here must follow the order of the fields in AnimControllers.
  // The Animator starts on the base graph, and HeroCtrl gets the whole set so that it can change
  // graphs.
  HeroCtrl::AnimControllers graphs{
      AnimContent::Controller("hero_base"),       AnimContent::Controller("hero_climb"),
      AnimContent::Controller("hero_swim"),       AnimContent::Controller("hero_fly"),
      AnimContent::Controller("hero_base_carry"), AnimContent::Controller("hero_fly_carry")};
  robot->AddComponent<Animator>(graphs.baseC);

  auto* hero = robot->AddComponent<HeroCtrl>();
  hero->animCtrl = graphs;
  hero->rootBone = rootBone;
  hero->moveSpeed = s.walkSpeed;
  hero->flySpeed = s.flySpeed;
  hero->jumpHeight = s.jumpHeight;
  hero->rotSpeed = s.turnSpeed;
  // The guns' spent cases and the rockets are nothing to stand on or walk into.
  hero->groundLayers = Layers::GunLineMask;
  hero->wallRunLayers = Layers::GunLineMask;

  auto* ext = robot->AddComponent<HeroControllerExtension>();
  // Both are set from the design, so the robot starts at full health.
  ext->healthLeft = ext->totalHealth = s.health;
  ext->metalSound = robot->AddComponent<AudioSource>();
  ext->metalSound->playOnAwake = false;
  // Zero makes the sound two-dimensional: it is equally loud wherever the listener is.
  ext->metalSound->spatialBlend = 0.f;
  ClipLibrary::Load(ContentDir() / "audio");
  // Asked first because the clip is optional. Without it the source stays but has nothing to play.
  if (ClipLibrary::Has("metalHit")) ext->metalSound->clip = ClipLibrary::Get("metalHit");

  auto* camera = robot->AddComponent<HeroCamera>();
  camera->cam = mainCamera;
  camera->headBone = head;
  // Nor does a case flying past pull the camera in.
  camera->collisionLayers = Layers::GunLineMask;

  // Weapons, hidden until the level hands them out. They sit under the robot itself and follow
  // anchors in the rig (a hand each for the guns, the right shoulder for the launcher); the
  // guns turn to the robot's aim, which the rocket target locks along. The aim comes first, so
  // that it is up to date when the guns look at it.
  const float chest = s.leg.y + 0.05f + 0.16f + s.torso.y * 0.55f;
  GunSight* sight = BuildGunSight(robot, chest);
  GameObject* target = BuildRocketTarget(robot, sight);
  // In the arm's own space, near its lower end and a little in front. There is no sideways part,
  // so one value serves both hands.
  const Vector3 inHand{0.f, -s.arm.y + 0.12f, s.arm.z * 0.5f + 0.12f};
  auto* rightHand = Part(&rightArm->transform(), "MiniGunAnchor", inHand, nullptr, s.trim);
  auto* leftHand = Part(&leftArm->transform(), "MiniGun2Anchor", inHand, nullptr, s.trim);
  auto* shoulder = Part(&torso->transform(), "RocketLauncherAnchor",
                        {s.torso.x * 0.32f, s.torso.y + 0.14f, -0.12f}, nullptr, s.trim);
  auto* gun = BuildMinigun(robot, "MiniGun", rightHand, sight, true, Darker(s.trim, 0.45f));
  auto* gun2 = BuildMinigun(robot, "MiniGun2", leftHand, sight, false, Darker(s.trim, 0.45f));
  // The camera watches the first gun only, which is why it is set after that gun has been built.
  camera->shoulderWhileShown = gun;
  auto* launcher = BuildRocketLauncher(robot, shoulder, Darker(s.body, 0.75f), s.glow);
  // Set late because the target had to be built before the launcher, so the launcher could not be
  // given to it then.
  target->GetComponent<RocketTarget>()->launcher = launcher;
  // Hidden only after the wiring is finished. The gun sight and the target are not in this list.
  for (auto* w : {gun, gun2, launcher}) w->SetActive(false);
  ext->miniGun = gun;
  ext->miniGun2 = gun2;
  ext->rocketLauncher = launcher;

  // Fly jets: two on the back pack, one under each foot.
  Transform* t = &torso->transform();
  // The pack's jets hang on the torso and the feet's on the legs, so all of them move with the
  // animated limbs.
  std::vector<GameObject*> jets{
      Jet(t, "JetL", {-s.torso.x * 0.2f, s.torso.y * 0.3f, -s.torso.z * 0.5f - 0.15f}, s.glow)
          ->gameObject(),
      Jet(t, "JetR", {s.torso.x * 0.2f, s.torso.y * 0.3f, -s.torso.z * 0.5f - 0.15f}, s.glow)
          ->gameObject()};
  for (const char* legName : {"leftLeg", "rightLeg"})
    if (Transform* leg = rootBone->transform().Find(legName))
      jets.push_back(Jet(leg, "FootJet", {0.f, -s.leg.y, 0.f}, s.glow)->gameObject());
  // Collected in flyParticles, the list HeroControllerExtension holds of them, and switched off
  // until the robot flies.
  for (auto* j : jets) {
    j->SetActive(false);
    ext->flyParticles.push_back(j);
  }

  // Effects that follow the robot.
  auto* dust = GameObject::Create("Dust", &robot->transform());
  auto* dustPs = dust->AddComponent<ParticleSystem>();
  dustPs->shape = ParticleSystem::Shape::Sphere;
  dustPs->shapeRadius = 0.8f;
  dustPs->startSpeed = {1.5f, 3.f};
  dustPs->startLifetime = {0.5f, 0.9f};
  dustPs->startSize = {0.5f, 0.9f};
  dustPs->endSizeFactor = 2.f;
  dustPs->startColor = {0.62f, 0.56f, 0.48f, 0.7f};
  dustPs->endColor = {0.62f, 0.56f, 0.48f, 0.f};
  // No steady stream, just one burst of 30 puffs at the start of a play.
  dustPs->emission.rateOverTime = 0.f;
  dustPs->emission.bursts = {{0.f, 30}};
  dustPs->additive = false;
  dustPs->drag = 2.f;
  // The whole object is switched off here, unlike the splash and the ripple, which stay active and
  // only have playing on awake turned off.
  dust->SetActive(false);
  // Water: a burst of spray where the robot breaks the surface, and foam round it as it swims.
  // Both emit in the world, at the waterline the hero places them on.
  auto* splash = GameObject::Create("Splash", &robot->transform());
  // This sets the world rotation, which equals the local one at this point because the robot was
  // just created at the root and has not been turned.
  splash->transform().SetRotation(math::Euler(-90.f, 0.f, 0.f));  // the cone opens upwards
  auto* splashPs = splash->AddComponent<ParticleSystem>();
  splashPs->playOnAwake = false;
  splashPs->loop = false;
  splashPs->shape = ParticleSystem::Shape::Cone;
  splashPs->shapeAngle = 35.f;
  splashPs->shapeRadius = 0.6f;
  splashPs->startSpeed = {2.5f, 5.f};
  splashPs->startLifetime = {0.5f, 0.9f};
  splashPs->startSize = {0.12f, 0.24f};
  splashPs->startColor = {0.86f, 0.94f, 1.f, 0.9f};
  splashPs->endColor = {0.86f, 0.94f, 1.f, 0.f};
  splashPs->gravityModifier = 1.f;
  splashPs->additive = false;
  // With no rate and no bursts this system emits nothing by itself. The particles have to be asked
  // for through the pointer given to the hero.
  splashPs->emission.rateOverTime = 0.f;
  hero->splash = splashPs;
  auto* ripple = GameObject::Create("Ripple", &robot->transform());
  auto* ripplePs = ripple->AddComponent<ParticleSystem>();
  ripplePs->playOnAwake = false;
  ripplePs->shape = ParticleSystem::Shape::Box;
  // A box with no height is a flat square, so the foam appears in one plane. With a start speed of
  // 0 it stays where it appeared and only grows and fades.
  ripplePs->shapeBoxSize = {1.8f, 0.f, 1.8f};
  ripplePs->startSpeed = {0.f, 0.f};
  ripplePs->startLifetime = {0.7f, 1.1f};
  ripplePs->startSize = {0.2f, 0.35f};
  ripplePs->endSizeFactor = 1.8f;
  ripplePs->startColor = {0.94f, 0.98f, 1.f, 0.65f};
  ripplePs->endColor = {0.92f, 0.97f, 1.f, 0.f};
  ripplePs->additive = false;
  ripplePs->emission.rateOverTime = 16.f;
  hero->ripple = ripplePs;
  auto* hit = GameObject::Create("Hit", &robot->transform());
  // A little above the middle of the body: 1.41 up on a robot 2.35 tall.
  hit->transform().SetLocalPosition({0.f, height * 0.6f, 0.f});
  auto* hitPs = hit->AddComponent<ParticleSystem>();
  hitPs->shape = ParticleSystem::Shape::Sphere;
  hitPs->shapeRadius = 0.4f;
  hitPs->startSpeed = {3.f, 6.f};
  hitPs->startLifetime = {0.2f, 0.4f};
  hitPs->startSize = {0.08f, 0.14f};
  hitPs->startColor = {1.f, 0.85f, 0.4f, 1.f};
  hitPs->endColor = {1.f, 0.3f, 0.f, 0.f};
  // Sparks keep coming for as long as the object is active, so whoever shows it also has to hide
  // it.
  hitPs->emission.rateOverTime = 40.f;
  hitPs->gravityModifier = 1.f;
  hitPs->lengthScale = 0.04f;
  hit->SetActive(false);
  return robot;
}

// A loose pile in the robot's sizes and darkened colours, made at the root of the scene and
// inactive. It is built from primitives even when the design names a model. `flare` is written
// without a check, so it must not be null.
GameObject* BuildRobotWreck(const RobotDesign& s, const std::string& name, GameObject** flare) {
  auto* wreck = GameObject::Create(name);
  wreck->SetActive(false);
  Color burnt = Darker(s.body, 0.35f);
  // Height and depth of the torso change places, so the hull lies on its back. A torso of 1.0 x
  // 0.8 x 0.6 gives a hull 0.6 high, raised by 0.3 to rest on the ground before it is tilted.
  Part(&wreck->transform(), "Hull", {0.f, s.torso.z * 0.5f, 0.f},
       Mesh::RoundedBox({s.torso.x, s.torso.z, s.torso.y}, 0.08f), burnt)
      ->transform()
      .SetLocalRotation(math::Euler(0.f, 20.f, 8.f));
  Part(&wreck->transform(), "HeadWreck", {s.torso.x * 0.9f, s.headSize.y * 0.4f, 0.4f},
       Mesh::RoundedBox(s.headSize, 0.05f), Darker(s.trim, 0.3f));
  // A fixed pattern rather than a random one: the pieces lie at x = -0.8, -0.1 and 0.6, turned by
  // 0, 35 and 70 degrees, so a design's wreck looks the same each time.
  for (int i = 0; i < 3; ++i)
    Part(&wreck->transform(), "Scrap", {-0.8f + 0.7f * i, 0.12f, -0.6f + 0.3f * i},
         Mesh::Box({s.arm.x, 0.2f, s.arm.y * 0.8f}), burnt)
        ->transform()
        .SetLocalRotation(math::Euler(0.f, 35.f * i, 0.f));
  auto* sparks = GameObject::Create("Flare", &wreck->transform());
  sparks->transform().SetLocalPosition({0.f, 0.6f, 0.f});
  // The cone opens along +Z, so it is turned to spray upwards. The smoke below is turned the same
  // way.
  sparks->transform().SetLocalRotation(math::Euler(-90.f, 0.f, 0.f));
  auto* ps = sparks->AddComponent<ParticleSystem>();
  ps->startSpeed = {3.f, 7.f};
  ps->startLifetime = {0.4f, 0.9f};
  ps->startSize = {0.06f, 0.12f};
  ps->startColor = {1.f, 0.8f, 0.3f, 1.f};
  ps->endColor = {1.f, 0.2f, 0.f, 0.f};
  ps->shapeAngle = 40.f;
  ps->emission.rateOverTime = 60.f;
  ps->gravityModifier = 1.f;
  ps->lengthScale = 0.05f;
  auto* smoke = GameObject::Create("Smoke", &wreck->transform());
  smoke->transform().SetLocalRotation(math::Euler(-90.f, 0.f, 0.f));
  auto* sm = smoke->AddComponent<ParticleSystem>();
  sm->startSpeed = {1.f, 2.f};
  sm->startLifetime = {2.f, 3.f};
  sm->startSize = {0.8f, 1.2f};
  sm->endSizeFactor = 3.f;
  sm->startColor = {0.15f, 0.15f, 0.15f, 0.6f};
  sm->endColor = {0.3f, 0.3f, 0.3f, 0.f};
  sm->emission.rateOverTime = 8.f;
  sm->additive = false;
  *flare = sparks;
  return wreck;
}

// Adds only what the camera object lacks, so it can be called again on the same object. A lens
// that is already there keeps its settings, but the position and rotation are reset on every call.
void SetUpGameplayCamera(GameObject* camera) {
  if (!camera->GetComponent<Camera>()) {
    auto* lens = camera->AddComponent<Camera>();
    lens->fieldOfView = 70.f;
    lens->nearClipPlane = 0.2f;
    lens->farClipPlane = 700.f;
  }
  // Checked separately from the lens, so an object that came with a Camera but no listener still
  // gets one, and a second listener is never added to it.
  if (!camera->GetComponent<AudioListener>()) camera->AddComponent<AudioListener>();
  camera->transform().SetPositionAndRotation({0.f, 3.7f, -27.f}, math::Euler(5.f, 0.f, 0.f));
}

}  // namespace mc

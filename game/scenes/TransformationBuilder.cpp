#include "game/scenes/TransformationBuilder.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/ParticleSystem.h"
#include "game/scenes/FlyingCarBuilder.h"
#include "game/scenes/FlyingCarModel.h"
#include "game/scenes/RobotBuilder.h"
#include "game/vehicles/TransformationEffect.h"

namespace mc {

namespace {

using S = FlyingCarShape;
using Tween = TransformationEffect::Tween;

Quaternion Turn(float degrees, const Vector3& axis) {
  return math::AngleAxis(degrees, axis);
}
constexpr Vector3 kX{1.f, 0.f, 0.f}, kZ{0.f, 0.f, 1.f};

// The robot lies face down inside the car, hips behind its middle, head under the hood.
constexpr Vector3 kHipsInCar{0.f, 0.f, -0.45f};

GameObject* Limb(GameObject* robot, const RobotDesign& d, const char* path) {
  Transform* t = robot->transform().Find(path);
  if (!t) throw ModelError(d.model + ".glb: the robot has no part \"" + path + "\"");
  return t->gameObject();
}

// A limb's way from the pose the model holds it in to `carRotation` (and `carPosition`).
Tween Fold(GameObject* robot, const RobotDesign& d, const char* path, const Quaternion& carRotation,
           float start, float end) {
  GameObject* part = Limb(robot, d, path);
  Tween w;
  w.object = part;
  w.limb = path;
  w.robotPosition = w.carPosition = part->transform().localPosition();
  w.robotRotation = part->transform().localRotation();
  w.carRotation = carRotation;
  w.start = start;
  w.end = end;
  return w;
}

struct Rigging {
  GameObject* robot;  // the model's root, at the robot's feet
  Vector3 carCentre;  // the car's centre in the robot's space
  TransformationEffect::Rig& rig;

  // The robot's own looks (a part's "<part>:<material>" children) shrink into their joints once
  // the car's body hides them, on `part` and every part below it.
  void ShrinkLooks(GameObject* part) {
    const std::string prefix = part->name + ":";
    Transform& t = part->transform();
    for (int i = 0; i < t.childCount(); ++i) {
      GameObject* look = t.GetChild(i)->gameObject();
      if (look->name.rfind(prefix, 0) != 0) {
        ShrinkLooks(look);
        continue;
      }
      Tween w;
      w.object = look;
      w.robotPosition = w.carPosition = look->transform().localPosition();
      w.robotRotation = w.carRotation = look->transform().localRotation();
      w.carScale = 0.f;
      w.start = 0.7f;
      w.end = 0.93f;
      rig.tweens.push_back(w);
    }
  }

  // A piece of the car under `part` of the robot: it grows out of `tucked` (the part's space)
  // and slides to its place in the car, which the robot's end pose fixes. The robot must be
  // posed as the car when this is called.
  void Grow(GameObject* piece, GameObject* part, const Vector3& tucked, const Vector3& inCar,
            float start, float end, float spin = 0.f) {
    Transform& p = part->transform();
    const Transform& r = robot->transform();
    Tween w;
    w.object = piece;
    w.robotPosition = tucked;
    w.carPosition = p.InverseTransformPoint(r.TransformPoint(carCentre + inCar));
    w.robotRotation = w.carRotation = glm::inverse(p.rotation()) * r.rotation();
    w.robotScale = 0.f;
    w.start = start;
    w.end = end;
    w.foldDegrees = spin;
    rig.tweens.push_back(w);
  }
};

void RigRobot(GameObject* root, const RobotDesign& d, int index, const Vector3& robotFeet,
              float carAbove, TransformationEffect::Rig& rig) {
  if (d.model.empty())
    throw ModelError("robot \"" + d.name + "\" has no model to fold into the car");
  GameObject* robot = BuildRobotModel(d, "Robot" + std::to_string(index), root);
  robot->transform().SetLocalPosition(robotFeet);
  rig.root = robot;
  GameObject* hips = Limb(robot, d, "rootBone");
  GameObject* torso = Limb(robot, d, "rootBone/torso");
  GameObject* head = Limb(robot, d, "rootBone/torso/head");
  GameObject* arms[2] = {Limb(robot, d, "rootBone/torso/leftArm"),
                         Limb(robot, d, "rootBone/torso/rightArm")};
  GameObject* legs[2] = {Limb(robot, d, "rootBone/leftLeg"), Limb(robot, d, "rootBone/rightLeg")};
  Rigging r{robot, Vector3{0.f, carAbove, 0.f}, rig};

  // The legs fold under first; the body tips forward onto them with a hop; the arms fold to
  // the sides and the head tucks into the collar.
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? -1.f : 1.f;
    Tween leg = Fold(robot, d, i == 0 ? "rootBone/leftLeg" : "rootBone/rightLeg",
                     Turn(side * 20.f, kZ) * Turn(-6.f, kX), 0.f, 0.45f);
    leg.foldDegrees = -50.f;
    rig.tweens.push_back(leg);
    Tween arm = Fold(robot, d, i == 0 ? "rootBone/torso/leftArm" : "rootBone/torso/rightArm",
                     Turn(side * 25.f, kZ), 0.14f, 0.56f);
    arm.foldAxis = kZ;
    arm.foldDegrees = side * 40.f;
    rig.tweens.push_back(arm);
  }
  Tween tip = Fold(robot, d, "rootBone", Turn(90.f, kX), 0.06f, 0.58f);
  tip.carPosition = r.carCentre + kHipsInCar;
  tip.arc = {0.f, 0.3f, 0.1f};
  rig.tweens.push_back(tip);
  Tween tuck = Fold(robot, d, "rootBone/torso/head", Turn(100.f, kX), 0.22f, 0.6f);
  tuck.carPosition = {0.f, d.torso.y - 0.05f, 0.05f};
  rig.tweens.push_back(tuck);
  rig.tweens.push_back(
      Fold(robot, d, "rootBone/torso", Quaternion{1.f, 0.f, 0.f, 0.f}, 0.06f, 0.58f));
  r.ShrinkLooks(hips);

  // The car's pieces come out of the parts, posed as the car.
  TransformationEffect::Pose(rig, 1.f);
  const ModelAsset& car = FlyingCarModel();
  const Vector3& t = d.torso;
  struct Piece {
    const char* name;
    GameObject* part;
    Vector3 tucked;
    float start, end;
  };
  const Piece pieces[] = {
      {"Body", torso, {0.f, t.y * 0.5f, 0.f}, 0.3f, 0.72f},
      {"Hood", head, {0.f, d.headSize.y * 0.5f, 0.f}, 0.4f, 0.76f},
      {"Cabin", torso, {0.f, t.y * 0.55f, -t.z * 0.5f}, 0.42f, 0.82f},
      {"PodL", arms[0], {0.f, -d.arm.y * 0.5f, 0.f}, 0.34f, 0.74f},
      {"PodR", arms[1], {0.f, -d.arm.y * 0.5f, 0.f}, 0.34f, 0.74f},
      {"LiftPads", torso, {0.f, t.y * 0.4f, t.z * 0.5f}, 0.5f, 0.84f},
      {"Spoiler", hips, {0.f, 0.f, 0.f}, 0.46f, 0.86f},
  };
  for (const Piece& p : pieces) {
    const int node = FlyingCarPart(p.name);
    GameObject* go = car.PlaceNode(node, &p.part->transform(), {});
    r.Grow(go, p.part, p.tucked, car.nodes[static_cast<std::size_t>(node)].position, p.start,
           p.end);
  }
  // The wheels roll out of the shoulders and the feet.
  const Vector3 foot{0.f, -d.leg.y + 0.12f, 0.05f};
  for (int i = 0; i < 4; ++i) {
    const bool front = i < 2;
    GameObject* part = front ? arms[i % 2] : legs[i % 2];
    GameObject* wheel = FlyingCarWheel(part, "Wheel" + std::to_string(i));
    r.Grow(wheel, part, front ? Vector3{0.f} : foot, FlyingCarParkedWheel(i), front ? 0.55f : 0.52f,
           front ? 0.94f : 0.92f, 150.f);
  }
  TransformationEffect::Pose(rig, 0.f);
}

ParticleSystem* Sparks(GameObject* root, const Vector3& at) {
  auto* go = GameObject::Create("Sparks", &root->transform());
  go->transform().SetLocalPosition(at);
  auto* sparks = go->AddComponent<ParticleSystem>();
  sparks->shape = ParticleSystem::Shape::Sphere;
  sparks->shapeRadius = 0.9f;
  sparks->startSpeed = {2.f, 5.f};
  sparks->startLifetime = {0.2f, 0.45f};
  sparks->startSize = {0.06f, 0.12f};
  sparks->startColor = {0.7f, 0.95f, 1.f, 1.f};
  sparks->endColor = {0.2f, 0.5f, 1.f, 0.f};
  sparks->emission.rateOverTime = 0.f;
  sparks->gravityModifier = 0.6f;
  sparks->lengthScale = 0.03f;
  return sparks;
}

GameObject* EffectCamera(GameObject* root) {
  auto* cam = GameObject::Create("EffectCamera", &root->transform());
  auto* lens = cam->AddComponent<Camera>();
  lens->fieldOfView = 66.f;
  lens->nearClipPlane = 0.25f;
  lens->farClipPlane = 700.f;
  lens->depth = 1.f;
  cam->AddComponent<AudioListener>();
  return cam;
}

}  // namespace

void StartFromRobotsInPlay(GameObject* change, const std::vector<Ref<GameObject>>& robots) {
  auto* fx = change->GetComponent<TransformationEffect>();
  for (std::size_t i = 0; i < fx->rigs.size() && i < robots.size(); ++i)
    fx->rigs[i].live = robots[i];
}

GameObject* BuildTransformation(GameObject* parent, const std::string& name, bool toCar,
                                float seconds) {
  auto* root = GameObject::Create(name, &parent->transform());
  root->SetActive(false);
  auto* fx = root->AddComponent<TransformationEffect>();
  fx->duration = seconds;
  fx->toRobot = !toCar;
  // The effect stands where the form it leaves stood; the other form appears offset from it.
  const Vector3 robotFeet = toCar ? Vector3{0.f} : Vector3{0.f, -S::kGroundBelow, 0.f};
  const float carAbove = toCar ? S::kAboveRobot : S::kGroundBelow;
  const auto& designs = RobotDesigns();
  fx->rigs.resize(designs.size());
  for (std::size_t i = 0; i < designs.size(); ++i)
    RigRobot(root, designs[i], static_cast<int>(i), robotFeet, carAbove, fx->rigs[i]);
  fx->focus = toCar ? Vector3{0.f, 1.2f, 0.f} : Vector3{0.f, 0.3f, 0.f};
  fx->sparks = Sparks(root, robotFeet + Vector3{0.f, carAbove, 0.f});
  fx->effectCamera = EffectCamera(root);
  return root;
}

}  // namespace mc

#include "game/scenes/FlyingCarBuilder.h"

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiBuilder.h"
#include "game/scenes/RobotBuilder.h"
#include "game/scenes/UiKit.h"
#include "game/state/Tags.h"
#include "game/vehicles/CarCamera.h"
#include "game/vehicles/CarDriveInput.h"
#include "game/vehicles/FlyingBusScript.h"
#include "game/vehicles/FlyingBusScript_New.h"
#include "game/vehicles/FlyingCarVisuals.h"
#include "game/vehicles/TransformationEffect.h"
#include "game/vehicles/UprightFollower.h"

namespace mc {

namespace {

using S = FlyingCarShape;

// The car's palette: a bright body that reads against the grey city, dark trim, cyan thrusters.
constexpr Color kBody{0.95f, 0.52f, 0.12f, 1.f};
constexpr Color kTrim{0.16f, 0.17f, 0.20f, 1.f};
constexpr Color kGlass{0.30f, 0.50f, 0.66f, 1.f};
constexpr Color kTyre{0.09f, 0.09f, 0.10f, 1.f};
constexpr Color kGlow{0.30f, 0.85f, 1.f, 1.f};

GameObject* Piece(GameObject* parent, const std::string& name, const Vector3& at, Mesh::Ptr mesh,
                  Color c, float emission = 0.f) {
  auto* go = GameObject::Create(name, &parent->transform());
  go->transform().SetLocalPosition(at);
  if (mesh) go->AddComponent<MeshRenderer>(std::move(mesh), Material{c, emission, false});
  return go;
}

Quaternion AlongX() {
  return math::Euler(0.f, 0.f, 90.f);
}
Quaternion AlongZ() {
  return math::Euler(90.f, 0.f, 0.f);
}

Vector3 WheelAt(int i) {
  // Front left, front right, rear left, rear right.
  return {i % 2 ? S::kWheelX : -S::kWheelX, 0.f, i < 2 ? S::kWheelZ : -S::kWheelZ};
}

// The car's authored model (content/models/flyingcar.glb): body and wheels.
const ModelAsset& Model() {
  static const ModelAsset::Ptr model = ModelAsset::Get("flyingcar");
  return *model;
}

int ModelPart(const char* name) {
  const int node = Model().FindNode(name);
  if (node < 0) throw ModelError(std::string("flyingcar.glb: no part \"") + name + "\"");
  return node;
}

// The mesh of a part of the model in one of its materials (the folding pieces of the change).
Mesh::Ptr PartMesh(const char* part, const std::string& material) {
  const ModelAsset& m = Model();
  for (const ModelPrimitive& p : m.nodes[static_cast<std::size_t>(ModelPart(part))].primitives)
    if (p.material >= 0 && m.materials[static_cast<std::size_t>(p.material)].name == material)
      return p.mesh;
  throw ModelError(std::string("flyingcar.glb: part \"") + part + "\" has no " + material);
}

// A tyre with a hub and spokes, so that its rolling shows.
GameObject* WheelLook(GameObject* parent, const std::string& name) {
  auto* wheel = GameObject::Create(name, &parent->transform());
  Model().AddMeshes(ModelPart("WheelFL"), wheel, {});
  return wheel;
}

// The car's model under `car`, in car space; `thrusters` receives the glowing parts and jets.
void CarModel(GameObject* car, std::vector<Ref<MeshRenderer>>& glow,
              std::vector<Ref<ParticleSystem>>& jets) {
  auto* model = GameObject::Create("Model", &car->transform());
  model->AddComponent<MeshGroup>();
  // Body, cabin, lights, the side pods with their nozzles and the lift pads under the floor;
  // the glowing ones brighten with the lift.
  Model().AddMeshes(ModelPart("Body"), model, {});
  for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>(true))
    if (r->gameObject()->name == "Body:glow") glow.push_back(r);
  for (float x : {-0.55f, 0.55f})
    for (float z : {-0.75f, 0.75f}) {
      auto* jet = GameObject::Create("Jet", &model->transform());
      jet->transform().SetLocalPosition({x, -0.42f, z});
      jet->transform().SetLocalRotation(math::Euler(90.f, 0.f, 0.f));  // the cone points down
      auto* ps = jet->AddComponent<ParticleSystem>();
      ps->startLifetime = {0.12f, 0.22f};
      ps->startSpeed = {3.f, 5.f};
      ps->startSize = {0.25f, 0.35f};
      ps->endSizeFactor = 0.3f;
      ps->startColor = {kGlow.r, kGlow.g, kGlow.b, 0.8f};
      ps->endColor = {0.2f, 0.5f, 1.f, 0.f};
      ps->shapeAngle = 10.f;
      ps->emission.rateOverTime = 0.f;
      ps->maxParticles = 60;
      jets.push_back(ps);
    }
}

GameObject* BuildCar(GameObject* parent, Slider* liftControls) {
  auto* car = GameObject::Create("FlyingCar", &parent->transform());
  car->SetActive(false);

  auto* body = car->AddComponent<Rigidbody>();
  body->SetMass(S::kMass);
  body->SetAngularDrag(4.f);
  body->SetDrag(3.f);
  auto* box = car->AddComponent<BoxCollider>();
  box->SetSize({2.f, 0.7f, 4.4f});
  auto* skid = GameObject::Create("Skid", &car->transform());
  skid->transform().SetLocalPosition({0.f, S::kSkidY, 0.f});
  skid->AddComponent<BoxCollider>()->SetSize({1.6f, S::kSkidHeight, 3.4f});
  // The landing detector starts inside the skid, so that the car never sees itself.
  auto* pivot = GameObject::Create("Pivot", &car->transform());
  pivot->transform().SetLocalPosition({0.f, S::kSkidY, 0.f});

  auto* visuals = car->AddComponent<FlyingCarVisuals>();
  CarModel(car, visuals->thrusterGlow, visuals->thrusterJets);

  // Flight: switched on by the coordinator in car mode.
  auto* flight = car->AddComponent<FlyingBusScript>();
  flight->liftControls = liftControls;
  flight->pivot = pivot;
  flight->colliderTobeStop = std::string(Tags::LandingPad);
  flight->_engineUpForce = 12.f;
  flight->_engineDownForce = 0.8f;
  // From inside the skid to a little below the wheels: the car stops as it touches down.
  flight->DetectorLength = 0.2f;
  flight->SetEnabled(false);

  // Driving: switched on by the engine-start button.
  auto* vehicle = car->AddComponent<RaycastVehicle>();
  vehicle->suspensionRestLength = S::kSuspension;
  vehicle->maxEngineForce = 240.f;
  vehicle->maxBrakeForce = 500.f;
  vehicle->handBrakeForce = 1200.f;
  vehicle->rollingResistance = 25.f;
  vehicle->frictionSlip = 1.8f;
  vehicle->rollInfluence = 0.25f;
  for (int i = 0; i < 4; ++i) {
    RaycastVehicle::Wheel w;
    w.mount = WheelAt(i) + Vector3{0.f, S::kMountY, 0.f};
    w.radius = S::kWheelRadius;
    w.steered = i < 2;
    w.handBraked = i >= 2;
    vehicle->AddWheel(w);
    visuals->wheels.push_back(WheelLook(car, "Wheel" + std::to_string(i)));
    visuals->parkedWheels.push_back(
        WheelAt(i) + Vector3{0.f, S::kSkidY - S::kSkidHeight / 2 + S::kWheelRadius, 0.f});
  }
  vehicle->SetEnabled(false);
  visuals->flight = flight;
  visuals->vehicle = vehicle;

  // The simpler touch flight, off unless a tester swaps it in.
  auto* simple = car->AddComponent<FlyingBusScript_New>();
  simple->upWardForce_value = S::kMass * 14.f;
  simple->multiplyingValue_ForwardForce = S::kMass * 40.f;
  simple->SetEnabled(false);

  auto* drive = car->AddComponent<CarDriveInput>();
  drive->flight = flight;
  drive->vehicle = vehicle;
  drive->body = body;
  return car;
}

GameObject* BuildCamera(GameObject* parent, GameObject* car) {
  auto* go = GameObject::Create("CarCamera", &parent->transform());
  go->SetActive(false);
  go->tag = Tags::MainCamera;
  auto* lens = go->AddComponent<Camera>();
  lens->fieldOfView = 66.f;
  lens->nearClipPlane = 0.25f;
  lens->farClipPlane = 700.f;
  go->AddComponent<AudioListener>();
  go->AddComponent<CarCamera>()->target = car;
  return go;
}

// ------------------------------------------------------------------ the transformation

// One piece of the robot and the piece of the car it becomes, in the space of their own form
// (robot: origin at the feet; car: origin at the body's centre).
struct Fold {
  const char* name;
  Vector3 robotAt;
  Mesh::Ptr robotMesh;
  int role;  // 0 body, 1 trim, 2 glow of the played robot
  Vector3 carAt;
  Mesh::Ptr carMesh;
  Color carColor;
  Vector3 foldAxis;
  float foldDegrees;
  // The part of the hero's model this piece shows on the robot's side (in place of robotMesh).
  const char* robotPart = nullptr;
};

// A part of the hero's model, each material a mesh of its own with its palette role (0 body,
// 1 trim, 2 glow, 3 the dark joints), moved so that `centre` (robot space) is its origin.
std::vector<std::pair<Mesh::Ptr, int>> RobotPartMeshes(const char* part, const Vector3& centre) {
  static const ModelAsset::Ptr model = ModelAsset::Get("robot0");
  const int node = model->FindNode(part);
  if (node < 0) throw ModelError(std::string("robot0.glb: no part \"") + part + "\"");
  Vector3 pivot{0.f};
  for (int n = node; n >= 0; n = model->nodes[static_cast<std::size_t>(n)].parent)
    pivot += model->nodes[static_cast<std::size_t>(n)].position;
  std::vector<std::pair<Mesh::Ptr, int>> out;
  for (const ModelPrimitive& p : model->nodes[static_cast<std::size_t>(node)].primitives) {
    const std::string& m = p.material >= 0
                               ? model->materials[static_cast<std::size_t>(p.material)].name
                               : std::string();
    const int role = m == "body" ? 0 : m == "trim" ? 1 : (m == "glow" || m == "visor") ? 2 : 3;
    out.push_back({Mesh::Combine({{p.mesh, glm::translate(Matrix4{1.f}, pivot - centre)}}), role});
  }
  return out;
}

std::vector<Fold> Folds() {
  auto wheel = [] {
    return Mesh::Combine({{Mesh::Cylinder(S::kWheelRadius, 0.34f, 18), glm::mat4_cast(AlongX())},
                          {Mesh::Cylinder(0.2f, 0.36f, 12), glm::mat4_cast(AlongX())}});
  };
  const float wheelY = S::kMountY - S::kSuspension + 0.06f;
  std::vector<Fold> f{
      {"Torso",
       {0, 1.55f, 0},
       Mesh::RoundedBox({0.9f, 0.8f, 0.55f}, 0.08f),
       0,
       {0, 0, 0},
       PartMesh("Body", "paint"),
       kBody,
       {1, 0, 0},
       90.f,
       "torso"},
      {"Head",
       {0, 2.2f, 0},
       Mesh::RoundedBox(Vector3{0.42f}, 0.06f),
       0,
       {0, 0.6f, -0.3f},
       Mesh::RoundedBox({1.7f, 0.62f, 2.1f}, 0.2f),
       kGlass,
       {0, 1, 0},
       180.f,
       "head"},
      {"PackL",
       {-0.16f, 1.6f, -0.38f},
       Mesh::Box({0.28f, 0.5f, 0.2f}),
       1,
       {-1.13f, 0.05f, -0.8f},
       Mesh::Combine({{Mesh::Cylinder(0.2f, 1.5f, 12), glm::mat4_cast(AlongZ())}}),
       kTrim,
       {0, 0, 1},
       120.f},
      {"PackR",
       {0.16f, 1.6f, -0.38f},
       Mesh::Box({0.28f, 0.5f, 0.2f}),
       1,
       {1.13f, 0.05f, -0.8f},
       Mesh::Combine({{Mesh::Cylinder(0.2f, 1.5f, 12), glm::mat4_cast(AlongZ())}}),
       kTrim,
       {0, 0, 1},
       -120.f},
  };
  for (int side : {-1, 1}) {
    f.push_back({side < 0 ? "ArmL" : "ArmR",
                 {side * 0.62f, 1.45f, 0},
                 Mesh::RoundedBox({0.24f, 0.8f, 0.26f}, 0.05f),
                 0,
                 WheelAt(side < 0 ? 0 : 1) + Vector3{0, wheelY, 0},
                 wheel(),
                 kTyre,
                 {1, 0, 0},
                 -150.f,
                 side < 0 ? "leftArm" : "rightArm"});
    f.push_back({side < 0 ? "LegL" : "LegR",
                 {side * 0.24f, 0.5f, 0},
                 Mesh::RoundedBox({0.28f, 0.95f, 0.32f}, 0.05f),
                 0,
                 WheelAt(side < 0 ? 2 : 3) + Vector3{0, wheelY, 0},
                 wheel(),
                 kTyre,
                 {1, 0, 0},
                 150.f,
                 side < 0 ? "leftLeg" : "rightLeg"});
  }
  return f;
}

GameObject* BuildEffect(GameObject* parent, const std::string& name, bool toCar, float seconds) {
  auto* root = GameObject::Create(name, &parent->transform());
  root->SetActive(false);
  auto* fx = root->AddComponent<TransformationEffect>();
  fx->duration = seconds;
  for (const RobotDesign& d : RobotDesigns()) fx->robotPalettes.push_back({d.body, d.trim, d.glow});
  // The effect stands where the form it leaves stood; the other form appears offset from it.
  const Vector3 carOffset = toCar ? Vector3{0, S::kAboveRobot, 0} : Vector3{0.f};
  const Vector3 robotOffset = toCar ? Vector3{0.f} : Vector3{0, -S::kGroundBelow, 0};
  for (const Fold& f : Folds()) {
    auto* part = GameObject::Create(f.name, &root->transform());
    GameObject* robotLook = nullptr;
    if (f.robotPart) {
      robotLook = GameObject::Create("Robot", &part->transform());
      for (auto& [mesh, role] : RobotPartMeshes(f.robotPart, f.robotAt)) {
        auto* piece = Piece(robotLook, "Piece", {0, 0, 0}, mesh, RobotDesigns()[0].body);
        fx->robotPieces.push_back({piece->GetComponent<MeshRenderer>(), role});
      }
    } else {
      robotLook = Piece(part, "Robot", {0, 0, 0}, f.robotMesh, RobotDesigns()[0].body);
      fx->robotPieces.push_back({robotLook->GetComponent<MeshRenderer>(), f.role});
    }
    auto* carLook = Piece(part, "Car", {0, 0, 0}, f.carMesh, f.carColor);
    TransformationEffect::Part p;
    p.object = part;
    Vector3 robotAt = f.robotAt + robotOffset, carAt = f.carAt + carOffset;
    p.fromPosition = toCar ? robotAt : carAt;
    p.toPosition = toCar ? carAt : robotAt;
    p.before = toCar ? robotLook : carLook;
    p.after = toCar ? carLook : robotLook;
    p.foldAxis = f.foldAxis;
    p.foldDegrees = f.foldDegrees;
    fx->parts.push_back(p);
  }
  fx->focus = toCar ? Vector3{0, 1.2f, 0} : Vector3{0, 0.3f, 0};
  auto* flash =
      Piece(root, "Flash", fx->focus, Mesh::Sphere(0.5f, 16), {0.75f, 0.95f, 1.f, 0.9f}, 1.f);
  flash->GetComponent<MeshRenderer>()->material.unlit = true;
  flash->GetComponent<MeshRenderer>()->castShadows = false;
  fx->flash = flash;
  auto* sparksObject = GameObject::Create("Sparks", &root->transform());
  sparksObject->transform().SetLocalPosition(fx->focus);
  auto* sparks = sparksObject->AddComponent<ParticleSystem>();
  sparks->shape = ParticleSystem::Shape::Sphere;
  sparks->shapeRadius = 0.6f;
  sparks->startSpeed = {4.f, 9.f};
  sparks->startLifetime = {0.3f, 0.7f};
  sparks->startSize = {0.08f, 0.16f};
  sparks->startColor = {0.7f, 0.95f, 1.f, 1.f};
  sparks->endColor = {0.2f, 0.5f, 1.f, 0.f};
  sparks->emission.rateOverTime = 0.f;
  sparks->gravityModifier = 0.6f;
  sparks->lengthScale = 0.03f;
  fx->sparks = sparks;
  auto* cam = GameObject::Create("EffectCamera", &root->transform());
  auto* lens = cam->AddComponent<Camera>();
  lens->fieldOfView = 66.f;
  lens->nearClipPlane = 0.25f;
  lens->farClipPlane = 700.f;
  lens->depth = 1.f;
  cam->AddComponent<AudioListener>();
  fx->effectCamera = cam;
  return root;
}

GameObject* Marker(GameObject* parent, const std::string& name) {
  return GameObject::Create(name, &parent->transform());
}

}  // namespace

GameObject* BuildTouchFlightControls(GameObject* hud, GameObject* car) {
  auto* set = ui::Node(hud, "TouchFlightControls", std::nullopt);
  auto* simple = car->GetComponent<FlyingBusScript_New>();
  // An arrow caption is its own icon; the lift's words get theirs over them.
  auto button = [&](const std::string& name, const char* caption, ui::Place at, const char* pressed,
                    const char* released, void (FlyingBusScript_New::*onPress)(),
                    void (FlyingBusScript_New::*onRelease)(), const char* glyph = nullptr) {
    Button* b = ui::MakeButton(
        set, name, caption, pressed, [] {}, at);
    b->onClick.Clear();
    b->onPress.Add(pressed, [simple, onPress] { (simple->*onPress)(); });
    b->onRelease.Add(released, [simple, onRelease] { (simple->*onRelease)(); });
    b->GetComponent<Image>()->shape = Image::Shape::Circle;
    if (glyph) ui::AddIconAbove(b, glyph);
  };
  using N = FlyingBusScript_New;
  const float cx = -160.f, cy = 215.f, step = 108.f;
  button("Fwd", "\u25B2", ui::Centred(1.f, 0.f, cx, cy + step, 104, 104), "fwdPressed",
         "fwdReleased", &N::fwdPressed, &N::fwdReleased);
  button("Bwd", "\u25BC", ui::Centred(1.f, 0.f, cx, cy - step, 104, 104), "bwdPressed",
         "bwdReleased", &N::bwdPressed, &N::bwdReleased);
  button("Lft", "\u25C0", ui::Centred(1.f, 0.f, cx - step, cy, 104, 104), "lftPressed",
         "lftReleased", &N::lftPressed, &N::lftReleased);
  button("Rgt", "\u25B6", ui::Centred(1.f, 0.f, cx + step, cy, 104, 104), "rightPressed",
         "rightReleased", &N::rightPressed, &N::rightReleased);
  button("Up", "UP", ui::Centred(0.f, 0.5f, 90, 160, 110, 90), "upPressed", "upReleased",
         &N::upPressed, &N::upReleased, "⇑");
  button("Dwn", "DOWN", ui::Centred(0.f, 0.5f, 90, 40, 110, 90), "dwnPressed", "dwnReleased",
         &N::dwnPressed, &N::dwnReleased, "⇓");
  ui::Place at = ui::Centred(0.5f, 0.f, 0, 60, 360, 40);
  Slider* thrust = ui::CreateSlider(set->transform(), "Thrust", at.anchor, at.pos, at.size);
  thrust->OnValueChanged("valueChanged", [simple, thrust](float) { simple->valueChanged(thrust); });
  set->SetActive(false);
  return set;
}

FlyingCarRig BuildFlyingCar(GameObject* parent, Slider* liftControls, float transformSeconds) {
  FlyingCarRig rig;
  rig.car = BuildCar(parent, liftControls);
  rig.camera = BuildCamera(parent, rig.car);
  rig.robotToPlane = BuildEffect(parent, "RobotToPlane", true, transformSeconds);
  rig.planeToRobot = BuildEffect(parent, "PlaneToRobot", false, transformSeconds);
  rig.posOfAirPlane = Marker(parent, "PosOfAirPlane");
  auto* above = rig.posOfAirPlane->AddComponent<UprightFollower>();
  above->targetTag = std::string(Tags::Player);
  above->offset = {0.f, S::kAboveRobot, 0.f};
  rig.posOfRobot = Marker(parent, "PosOfRobot");
  auto* below = rig.posOfRobot->AddComponent<UprightFollower>();
  below->target = rig.car;
  below->offset = {0.f, -S::kGroundBelow, 0.f};
  return rig;
}

}  // namespace mc

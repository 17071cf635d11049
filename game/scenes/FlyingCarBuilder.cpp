/*
 * Assembles the flying car and what goes with it: camera, transformation effects and the two
 * markers where each form appears. The car carries a lift flight, a raycast vehicle and a simpler
 * touch flight, all disabled here, so that other code picks the one that runs. BuildFlyingCar
 * makes the car first, because the camera and the robot's marker target it and the effects borrow
 * its resting glow. BuildTouchFlightControls is a separate step that needs a finished car, as its
 * buttons call the car's FlyingBusScript_New. Skid, wheels and markers take their heights from
 * FlyingCarShape and have to be changed together.
 */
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
#include "game/scenes/FlyingCarModel.h"
#include "game/scenes/TransformationBuilder.h"
#include "game/scenes/UiKit.h"
#include "game/state/Tags.h"
#include "game/vehicles/CarCamera.h"
#include "game/vehicles/CarDriveInput.h"
#include "game/vehicles/FlyingBusScript.h"
#include "game/vehicles/FlyingBusScript_New.h"
#include "game/vehicles/FlyingCarVisuals.h"
#include "game/vehicles/UprightFollower.h"

namespace mc {

namespace {

using S = FlyingCarShape;

// The thrusters' jets: the cyan of the model's glowing parts.
constexpr Color kGlow{0.30f, 0.85f, 1.f, 1.f};

// The car's model under `car`, in car space; `thrusters` receives the glowing parts and jets.
void CarModel(GameObject* car, std::vector<Ref<MeshRenderer>>& glow,
              std::vector<Ref<ParticleSystem>>& jets) {
  // Everything drawn here hangs under one "Model" child, which keeps it apart from the colliders,
  // the pivot and the wheels.
  auto* model = GameObject::Create("Model", &car->transform());
  model->AddComponent<MeshGroup>();
  // Hull, hood, cabin, the side pods with their nozzles, the lift pads under the floor and the
  // spoiler; the glowing ones brighten with the lift.
  for (const char* piece : kFlyingCarBodyPieces)
    FlyingCarModel().PlaceNode(FlyingCarPart(piece), &model->transform(), {});
  // Searches the placed pieces, so it has to run after the loop above.
  for (MeshRenderer* r : FlyingCarThrusters(model)) glow.push_back(r);
  // One jet towards each corner of the floor: 0.55 m to either side, 0.75 m ahead and behind.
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
      // No particles at rest; the jets are handed to FlyingCarVisuals through `jets`, and stay
      // empty until their rate is raised.
      ps->emission.rateOverTime = 0.f;
      ps->maxParticles = 60;
      jets.push_back(ps);
    }
}

// Switched off before its components are added, and returned that way. The components are wired to
// each other here, so the order matters: visuals come before the wheels that fill their lists, and
// the drive input comes after the flight and the vehicle it points to.
GameObject* BuildCar(GameObject* parent, Slider* liftControls) {
  auto* car = GameObject::Create("FlyingCar", &parent->transform());
  car->SetActive(false);

  auto* body = car->AddComponent<Rigidbody>();
  body->SetMass(S::kMass);
  body->SetAngularDrag(4.f);
  body->SetDrag(3.f);
  auto* box = car->AddComponent<BoxCollider>();
  // Reaches down to -0.35, well above the skid.
  box->SetSize({2.f, 0.7f, 4.4f});
  // The skid spans -0.74 to -0.62. With the ground kGroundBelow = 0.82 under the centre it hangs
  // 0.08 m clear, so it does not drag while the wheels carry the car.
  auto* skid = GameObject::Create("Skid", &car->transform());
  skid->transform().SetLocalPosition({0.f, S::kSkidY, 0.f});
  skid->AddComponent<BoxCollider>()->SetSize({1.6f, S::kSkidHeight, 3.4f});
  // The landing detector starts inside the skid, so that the car never sees itself.
  auto* pivot = GameObject::Create("Pivot", &car->transform());
  // The detector's reach of 0.2 m from here ends at -0.68 - 0.2 = -0.88. That is also the bottom
  // of a wheel hanging at full suspension length: -0.2 - 0.3 - 0.38 = -0.88. Changing the skid,
  // the mounts or the wheel radius means checking this reach again.
  pivot->transform().SetLocalPosition({0.f, S::kSkidY, 0.f});

  auto* visuals = car->AddComponent<FlyingCarVisuals>();
  CarModel(car, visuals->thrusterGlow, visuals->thrusterJets);

  // Flight: switched on by the coordinator in car mode.
  auto* flight = car->AddComponent<FlyingBusScript>();
  flight->liftControls = liftControls;
  flight->pivot = pivot;
  // Must match the tag carried by the landing pads.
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
  // Wheels 0 and 1 steer, 2 and 3 take the hand brake, so FlyingCarParkedWheel has to list them in
  // that order. The vehicle's wheels, the visual wheels and the parked positions are filled in the
  // same pass and share one index.
  for (int i = 0; i < 4; ++i) {
    RaycastVehicle::Wheel w;
    // Only x and z come from the parked position. The height is that of the suspension's upper
    // end, from which the wheel hangs.
    w.mount = Vector3{FlyingCarParkedWheel(i).x, S::kMountY, FlyingCarParkedWheel(i).z};
    w.radius = S::kWheelRadius;
    w.steered = i < 2;
    w.handBraked = i >= 2;
    vehicle->AddWheel(w);
    visuals->wheels.push_back(FlyingCarWheel(car, "Wheel" + std::to_string(i)));
    visuals->parkedWheels.push_back(FlyingCarParkedWheel(i));
  }
  vehicle->SetEnabled(false);
  visuals->flight = flight;
  visuals->vehicle = vehicle;

  // The simpler touch flight, off unless a tester swaps it in.
  auto* simple = car->AddComponent<FlyingBusScript_New>();
  // Both forces scale with the mass, so a heavier car handles alike: at 150 kg they are 2100 and
  // 6000.
  simple->upWardForce_value = S::kMass * 14.f;
  simple->multiplyingValue_ForwardForce = S::kMass * 40.f;
  simple->SetEnabled(false);

  auto* drive = car->AddComponent<CarDriveInput>();
  drive->flight = flight;
  drive->vehicle = vehicle;
  drive->body = body;
  return car;
}

// Switched off before the camera and the listener are added, so neither takes effect until the
// object is switched on. It holds a pointer to the car, which therefore has to be built first.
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

GameObject* Marker(GameObject* parent, const std::string& name) {
  return GameObject::Create(name, &parent->transform());
}

}  // namespace

// The callbacks keep plain pointers to the car's FlyingBusScript_New, so the car must have that
// component and must outlive these controls.
GameObject* BuildTouchFlightControls(GameObject* hud, GameObject* car) {
  auto* set = ui::Node(hud, "TouchFlightControls", std::nullopt);
  auto* simple = car->GetComponent<FlyingBusScript_New>();
  // An arrow caption is its own icon; the lift's words get theirs over them.
  auto button = [&](const std::string& name, const char* caption, ui::Place at, const char* pressed,
                    const char* released, void (FlyingBusScript_New::*onPress)(),
                    void (FlyingBusScript_New::*onRelease)(), const char* glyph = nullptr) {
    Button* b = ui::MakeButton(
        set, name, caption, pressed, [] {}, at);
    // Drops the click action that MakeButton was given. These buttons act while held, through a
    // press and a release, and a click would add nothing.
    b->onClick.Clear();
    // The handlers are member function pointers, so one lambda serves all the buttons; the name
    // beside each handler is the one it is registered under.
    b->onPress.Add(pressed, [simple, onPress] { (simple->*onPress)(); });
    b->onRelease.Add(released, [simple, onRelease] { (simple->*onRelease)(); });
    b->GetComponent<Image>()->shape = Image::Shape::Circle;
    if (glyph) ui::AddIconAbove(b, glyph);
  };
  using N = FlyingBusScript_New;
  // Centre and spacing of the arrow cross, measured from the bottom right corner. Buttons 104 wide
  // set 108 from the centre put the right arrow at -160 + 108 = -52, so its edge just meets the
  // side of the screen (-52 + 52 = 0). A larger step or button would push it out.
  const float cx = -160.f, cy = 215.f, step = 108.f;
  button("Fwd", "\u25B2", ui::Centred(1.f, 0.f, cx, cy + step, 104, 104), "fwdPressed",
         "fwdReleased", &N::fwdPressed, &N::fwdReleased);
  button("Bwd", "\u25BC", ui::Centred(1.f, 0.f, cx, cy - step, 104, 104), "bwdPressed",
         "bwdReleased", &N::bwdPressed, &N::bwdReleased);
  button("Lft", "\u25C0", ui::Centred(1.f, 0.f, cx - step, cy, 104, 104), "lftPressed",
         "lftReleased", &N::lftPressed, &N::lftReleased);
  button("Rgt", "\u25B6", ui::Centred(1.f, 0.f, cx + step, cy, 104, 104), "rightPressed",
         "rightReleased", &N::rightPressed, &N::rightReleased);
  // The lift buttons sit at the left edge, away from the arrows, so that each hand has its own
  // set. Their centres are 120 apart and they are 90 high, which leaves a gap of 30.
  button("Up", "UP", ui::Centred(0.f, 0.5f, 90, 160, 110, 90), "upPressed", "upReleased",
         &N::upPressed, &N::upReleased, "⇑");
  button("Dwn", "DOWN", ui::Centred(0.f, 0.5f, 90, 40, 110, 90), "dwnPressed", "dwnReleased",
         &N::dwnPressed, &N::dwnReleased, "⇓");
  ui::Place at = ui::Centred(0.5f, 0.f, 0, 60, 360, 40);
  Slider* thrust = ui::CreateSlider(set->transform(), "Thrust", at.anchor, at.pos, at.size);
  // The handler takes the slider itself, so the new value passed to the callback is ignored.
  thrust->OnValueChanged("valueChanged", [simple, thrust](float) { simple->valueChanged(thrust); });
  set->SetActive(false);
  return set;
}

FlyingCarRig BuildFlyingCar(GameObject* parent, Slider* liftControls, float transformSeconds) {
  FlyingCarRig rig;
  // The car comes first, since the camera, the glow below and the robot's marker all use it.
  rig.car = BuildCar(parent, liftControls);
  rig.camera = BuildCamera(parent, rig.car);
  rig.robotToPlane = BuildTransformation(parent, "RobotToPlane", true, transformSeconds);
  rig.planeToRobot = BuildTransformation(parent, "PlaneToRobot", false, transformSeconds);
  // The change's thrusters show as the car's do at rest, so that nothing flickers as one form
  // hands over to the other.
  const auto* visuals = rig.car->GetComponent<FlyingCarVisuals>();
  // Needs both transformations in place, and lights their thrusters through the car's own visuals
  // at zero lift.
  for (GameObject* change : {rig.robotToPlane, rig.planeToRobot})
    for (MeshRenderer* r : FlyingCarThrusters(change)) visuals->Light(*r, 0.f);
  rig.posOfAirPlane = Marker(parent, "PosOfAirPlane");
  auto* above = rig.posOfAirPlane->AddComponent<UprightFollower>();
  // Followed by tag, not by pointer, so the marker does not depend on which robot is being played.
  above->targetTag = std::string(Tags::Player);
  // With the robot's feet at 0 the car's centre appears at 0.9, where wheels hanging to -0.88
  // clear the ground by 0.02 m and do not start inside it.
  above->offset = {0.f, S::kAboveRobot, 0.f};
  rig.posOfRobot = Marker(parent, "PosOfRobot");
  auto* below = rig.posOfRobot->AddComponent<UprightFollower>();
  below->target = rig.car;
  // The way back: a car whose centre rests 0.82 above the ground puts the robot's feet at 0.
  below->offset = {0.f, -S::kGroundBelow, 0.f};
  return rig;
}

}  // namespace mc

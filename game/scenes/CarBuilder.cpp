/*
 * Assembles a car from two per-kind choices: ShapeOf gives the measures that place the wheels,
 * light bar and smoke and fill in CarModel, while BodyModel picks the body mesh. The body is not
 * scaled to the measures, so a change to one has to be matched in the other. BuildCar settles the
 * colours before it adds the body, and makes the wheels before the clip player that rolls them. A
 * wreck takes the same path, with its own model, scorched colours, a leaning wheel and smoke.
 */
#include "game/scenes/CarBuilder.h"

#include <utility>
#include <vector>

#include "engine/anim/AnimContent.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicles/CarModel.h"
#include "game/vehicles/EmergencyLights.h"

namespace mc {

namespace {

constexpr Color kTrim{0.12f, 0.12f, 0.13f, 1.f};
constexpr Color kTaxiYellow{0.98f, 0.77f, 0.12f, 1.f};
constexpr Color kPoliceWhite{0.94f, 0.95f, 0.97f, 1.f};
constexpr Color kPoliceBlue{0.10f, 0.18f, 0.45f, 1.f};
constexpr Color kAmbulanceWhite{0.96f, 0.96f, 0.94f, 1.f};
constexpr Color kAmbulanceRed{0.86f, 0.12f, 0.12f, 1.f};
constexpr Color kFireRed{0.78f, 0.09f, 0.07f, 1.f};

// A crashed car's paint: darker, a little greyer, as if scorched and dirty.
Color Scorched(Color c) {
  const float grey = (c.r + c.g + c.b) / 3.f;
  auto mix = [grey](float v) { return (v * 0.6f + grey * 0.4f) * 0.5f; };
  return {mix(c.r), mix(c.g), mix(c.b), 1.f};
}

// The authored wheel's measures (tools/art/vehicle.py, the sedan's), scaled to each car's.
constexpr float kModelWheelRadius = 0.33f, kModelTyreWidth = 0.24f;

// One pair of wheels; `z` is measured from the car's middle, positive towards the front.
struct Axle {
  float z;
  bool steers;
  const char* suffix;  // "F", "R", "R2"
};

// The measures of one kind in metres. `track` is half the distance between a pair's wheels, and
// with half of tyreWidth added it stays within half the body's width: the sedan's 0.78 + 0.12 just
// reaches 0.9.
struct Shape {
  CarSize size;
  float clearance;  // ground to the underside of the body
  float track;      // centre of a wheel from the middle of the car
  float tyreWidth;
  std::vector<Axle> axles;
};

// The size lists length, width, height, wheel radius and wheelbase, in that order. The wheelbase
// has to agree with the axles' `z` values, since nothing derives one from the other. Sedan, taxi
// and police car leave the switch to share the last shape.
Shape ShapeOf(CarKind kind) {
  switch (kind) {
    case CarKind::Hatchback:
      return {{3.8f, 1.72f, 1.48f, 0.31f, 2.4f},
              0.2f,
              0.72f,
              0.22f,
              {{1.2f, true, "F"}, {-1.2f, false, "R"}}};
    case CarKind::Van:
      return {{4.8f, 1.95f, 1.95f, 0.35f, 3.0f},
              0.22f,
              0.82f,
              0.25f,
              {{1.5f, true, "F"}, {-1.5f, false, "R"}}};
    case CarKind::Ambulance:
      return {{5.6f, 2.1f, 2.55f, 0.38f, 3.5f},
              0.26f,
              0.88f,
              0.27f,
              {{1.9f, true, "F"}, {-1.6f, false, "R"}}};
    case CarKind::FireEngine:
      // With two rear axles the wheelbase runs to the point midway between them: 2.6 to -2.2 gives
      // 4.8.
      return {{7.6f, 2.4f, 2.95f, 0.5f, 4.8f},
              0.3f,
              0.98f,
              0.34f,
              {{2.6f, true, "F"}, {-1.6f, false, "R"}, {-2.8f, false, "R2"}}};
    case CarKind::Sedan:
    case CarKind::Taxi:
    case CarKind::Police:
      break;
  }
  return {{4.4f, 1.8f, 1.45f, 0.33f, 2.6f},
          0.22f,
          0.78f,
          0.24f,
          {{1.3f, true, "F"}, {-1.3f, false, "R"}}};
}

// A wheel: the authored tyre with its hub and spokes (the sedan's, sized to the car), so that
// rolling shows.
GameObject* Wheel(Transform* parent, const std::string& name, const Shape& s) {
  // Every wheel, on either side and any axle, uses this one front-left part.
  const ModelAsset::Ptr model = ModelAsset::Get("sedan");
  const int node = model->FindNode("WheelFL");
  if (node < 0) throw ModelError("sedan.glb: no part \"WheelFL\"");
  auto* wheel = GameObject::Create(name, parent);
  // The scale sits on a child so that the wheel's own transform stays unscaled. Height and depth
  // share one factor, which keeps the tyre round as it rolls; a hatchback gets about 0.92 in width
  // and 0.94 in radius.
  auto* look = GameObject::Create("Look", &wheel->transform());
  look->transform().SetLocalScale({s.tyreWidth / kModelTyreWidth,
                                   s.size.wheelRadius / kModelWheelRadius,
                                   s.size.wheelRadius / kModelWheelRadius});
  model->AddMeshes(node, look, {});
  return wheel;
}

// The authored body of a car of this kind (content/models), intact or wrecked. A taxi's or
// police car's wreck is the saloon's, in their scorched colours.
ModelAsset::Ptr BodyModel(const CarLook& look) {
  static constexpr struct {
    CarKind kind;
    const char* intact;
    const char* wreck;
  } kModels[] = {{CarKind::Sedan, "sedan", "wreck_sedan"},
                 {CarKind::Hatchback, "hatchback", "wreck_hatchback"},
                 {CarKind::Van, "van", "wreck_van"},
                 {CarKind::Taxi, "taxi", "wreck_sedan"},
                 {CarKind::Police, "police", "wreck_sedan"},
                 {CarKind::Ambulance, "ambulance", "wreck_ambulance"},
                 {CarKind::FireEngine, "fireengine", "wreck_fireengine"}};
  for (const auto& m : kModels)
    if (m.kind == look.kind) return ModelAsset::Get(look.damaged ? m.wreck : m.intact);
  // Reached only by a kind without a row above, so a new CarKind needs one or it will look like an
  // intact sedan, even when damaged.
  return ModelAsset::Get("sedan");
}

// Builds a dark base with a red lamp on the -X half and a blue one on the +X half, and hands both
// renderers to EmergencyLights. Flashing is left to the caller.
EmergencyLights* LightBar(Transform* body, const Vector3& at, float width) {
  auto* bar = GameObject::Create("LightBar", body);
  bar->transform().SetLocalPosition(at);
  bar->AddComponent<MeshRenderer>(Mesh::Box({width + 0.1f, 0.07f, 0.3f}),
                                  Material{kTrim, 0.f, false});
  auto* lights = bar->AddComponent<EmergencyLights>();
  for (int side : {-1, 1}) {
    auto* lamp = GameObject::Create(side < 0 ? "Red" : "Blue", &bar->transform());
    // For a width of 1.1 the lamps are centred at -0.275 and 0.275 and are 0.51 wide, leaving a 4
    // cm gap in the middle.
    lamp->transform().SetLocalPosition({side * width / 4, 0.09f, 0.f});
    auto* r = lamp->AddComponent<MeshRenderer>(
        Mesh::Box({width / 2 - 0.04f, 0.12f, 0.26f}),
        Material{side < 0 ? EmergencyLights::kRed : EmergencyLights::kBlue, 0.08f, false});
    (side < 0 ? lights->redLamps : lights->blueLamps).emplace_back(r);
  }
  return lights;
}

}  // namespace

// The match is exact and case-sensitive: "fireEngine" is found, but "fireengine", the model's
// name, gives nullopt. A new kind has to join this list as well as CarKindName.
std::optional<CarKind> CarKindFromName(std::string_view name) {
  for (CarKind k : {CarKind::Sedan, CarKind::Hatchback, CarKind::Van, CarKind::Taxi,
                    CarKind::Police, CarKind::Ambulance, CarKind::FireEngine})
    if (name == CarKindName(k)) return k;
  return std::nullopt;
}

const char* CarKindName(CarKind kind) {
  switch (kind) {
    case CarKind::Sedan:
      return "sedan";
    case CarKind::Hatchback:
      return "hatchback";
    case CarKind::Van:
      return "van";
    case CarKind::Taxi:
      return "taxi";
    case CarKind::Police:
      return "police";
    case CarKind::Ambulance:
      return "ambulance";
    case CarKind::FireEngine:
      return "fireEngine";
  }
  return "sedan";
}

CarSize CarSizeOf(CarKind kind) {
  return ShapeOf(kind).size;
}

GameObject* BuildCar(const CarLook& look, const std::string& name, Transform* parent) {
  const Shape s = ShapeOf(look.kind);
  auto* car = GameObject::Create(name, parent);
  car->AddComponent<MeshGroup>();
  auto* body = GameObject::Create("Body", &car->transform());
  Transform* b = &body->transform();

  // The kind's own colours: the model's "paint" and its livery's "stripe".
  Color paint = look.paint, livery = kTrim;
  // These four kinds overwrite look.paint, so a caller's colour shows only on the sedan, hatchback
  // and van.
  switch (look.kind) {
    case CarKind::Taxi:
      paint = kTaxiYellow;
      break;
    case CarKind::Police:
      paint = kPoliceWhite;
      livery = kPoliceBlue;
      break;
    case CarKind::Ambulance:
      paint = kAmbulanceWhite;
      livery = kAmbulanceRed;
      break;
    case CarKind::FireEngine:
      paint = kFireRed;
      livery = kPoliceWhite;
      break;
    case CarKind::Sedan:
    case CarKind::Hatchback:
    case CarKind::Van:
      break;
  }
  // Comes after the switch so that a wrecked taxi or police car, which borrows the sedan's wreck,
  // still shows its own colours, darkened.
  if (look.damaged) {
    paint = Scorched(paint);
    livery = Scorched(livery);
  }
  const ModelAsset::Ptr authored = BodyModel(look);
  ModelAsset::PlaceOptions colours;
  colours.recolour = {{"paint", paint}, {"stripe", livery}};
  const int node = authored->FindNode("Body");
  if (node < 0) throw ModelError(std::string(CarKindName(look.kind)) + " model: no \"Body\"");
  authored->AddMeshes(node, body, colours);
  // Each material's part keeps the name the game and its tools know it by.
  for (auto [slot, part] : {std::pair{"Body:paint", "Paint"},
                            {"Body:stripe", "Livery"},
                            {"Body:glass", "Glass"},
                            {"Body:trim", "Trim"},
                            {"Body:hub", "Chrome"},
                            {"Body:headlight", "Headlights"},
                            {"Body:taillight", "Taillights"},
                            {"Body:taxiSign", "TaxiSign"}})
    if (Transform* t = b->Find(slot)) t->gameObject()->name = part;

  const bool emergency = look.kind == CarKind::Police || look.kind == CarKind::Ambulance ||
                         look.kind == CarKind::FireEngine;
  if (emergency) {
    // By default the bar rests on the roof: 0.035 is half its 0.07 thickness. The ambulance and
    // fire engine carry it further forward and below their full height, at 1.795 and 2.435 above
    // the ground.
    Vector3 at{0.f, s.size.height + 0.035f, -0.3f};
    if (look.kind == CarKind::Ambulance) at = {0.f, s.clearance + 0.7f + 0.835f, 1.9f};
    if (look.kind == CarKind::FireEngine) at = {0.f, s.clearance + 0.8f + 1.335f, 2.75f};
    LightBar(b, at, look.kind == CarKind::Police ? 1.1f : 1.5f)->flashing = look.sirensOn;
  }

  auto* model = car->AddComponent<CarModel>();
  model->length = s.size.length;
  model->width = s.size.width;
  model->height = s.size.height;
  model->wheelRadius = s.size.wheelRadius;
  model->wheelBase = s.size.wheelBase;

  auto* wheels = GameObject::Create("Wheels", &car->transform());
  for (const Axle& axle : s.axles)
    for (int side : {-1, 1}) {
      // The side letter goes in after the first character: "F" becomes "FL" or "FR", and "R2"
      // becomes "RL2" or "RR2".
      const std::string corner = std::string(axle.suffix).insert(1, side < 0 ? "L" : "R");
      const Vector3 at{side * s.track, s.size.wheelRadius, axle.z};
      Transform* holder = &wheels->transform();
      // A steered wheel hangs from a pivot that holds its position, so turning the pivot turns the
      // wheel on the spot while the rolling stays separate. The left pivot enters `steering`
      // before the right one.
      if (axle.steers) {
        auto* pivot = GameObject::Create("Steer" + corner, holder);
        pivot->transform().SetLocalPosition(at);
        model->steering.emplace_back(pivot);
        holder = &pivot->transform();
      }
      GameObject* wheel = Wheel(holder, "Wheel" + corner, s);
      if (!axle.steers) wheel->transform().SetLocalPosition(at);
      // A burst front tyre on a wreck: the wheel leans in under the crumpled wing.
      if (look.damaged && axle.steers && side < 0) {
        wheel->transform().SetLocalRotation(math::Euler(0.f, 0.f, -16.f));
        // Relative to the pivot, so this only lowers the wheel, by about 8 cm on a sedan.
        wheel->transform().SetLocalPosition({0.f, -s.size.wheelRadius * 0.25f, 0.f});
      }
    }

  // One clip player rolls every wheel; it stands still until the car is given a speed, and a
  // wreck's wheels never roll.
  model->rollClip = s.axles.size() > 2 ? "roll6" : "roll4";
  auto* roll = wheels->AddComponent<Animation>();
  roll->AddClips(*AnimContent::Clips("traffic"));
  roll->clip = model->rollClip;
  roll->playAutomatically = !look.damaged;
  // Speed zero holds the clip still while it counts as playing, so raising the speed later is
  // enough to roll the wheels.
  if (AnimationState* state = roll->State(model->rollClip)) state->speed = 0.f;
  if (roll->playAutomatically) roll->Play();  // its clips came after it was switched on
  model->wheelSpins.emplace_back(roll);

  if (look.damaged) {
    // Settled on the burst tyre.
    body->transform().SetLocalRotation(math::Euler(2.f, 0.f, -3.f));
    // Parented to the body, so it follows the wreck's tilt, as a light bar does; the wheels hang
    // from the root and do not.
    auto* smoke = GameObject::Create("Smoke", b);
    smoke->transform().SetLocalPosition({0.f, s.clearance + 0.8f, s.size.length / 2 - 0.6f});
    smoke->transform().SetLocalRotation(math::Euler(-90.f, 0.f, 0.f));
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->shape = ParticleSystem::Shape::Sphere;
    ps->shapeRadius = 0.3f;
    ps->startSpeed = {0.8f, 1.6f};
    // At 7 particles a second living at most 3.5 s, about 25 are alive at once, well under the
    // limit of 60.
    ps->startLifetime = {2.f, 3.5f};
    ps->startSize = {0.5f, 0.9f};
    ps->endSizeFactor = 3.f;
    ps->startColor = {0.18f, 0.17f, 0.17f, 0.6f};
    ps->endColor = {0.4f, 0.4f, 0.41f, 0.f};
    ps->emission.rateOverTime = 7.f;
    ps->maxParticles = 60;
    // Additive blending can only brighten what is behind it, so dark smoke needs ordinary
    // blending.
    ps->additive = false;
  }
  return car;
}

}  // namespace mc

#include "game/scenes/CarBuilder.h"

#include <algorithm>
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

constexpr Color kGlass{0.22f, 0.30f, 0.38f, 1.f};
constexpr Color kSmashedGlass{0.07f, 0.08f, 0.09f, 1.f};
constexpr Color kTrim{0.12f, 0.12f, 0.13f, 1.f};
constexpr Color kChrome{0.70f, 0.72f, 0.74f, 1.f};
constexpr Color kHeadlight{1.f, 0.96f, 0.82f, 1.f};
constexpr Color kTaillight{0.80f, 0.08f, 0.06f, 1.f};
constexpr Color kTaxiYellow{0.98f, 0.77f, 0.12f, 1.f};
constexpr Color kPoliceWhite{0.94f, 0.95f, 0.97f, 1.f};
constexpr Color kPoliceBlue{0.10f, 0.18f, 0.45f, 1.f};
constexpr Color kAmbulanceWhite{0.96f, 0.96f, 0.94f, 1.f};
constexpr Color kAmbulanceRed{0.86f, 0.12f, 0.12f, 1.f};
constexpr Color kFireRed{0.78f, 0.09f, 0.07f, 1.f};

Color Scaled(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

// A crashed car's paint: darker, a little greyer, as if scorched and dirty.
Color Scorched(Color c) {
  const float grey = (c.r + c.g + c.b) / 3.f;
  auto mix = [grey](float v) { return (v * 0.6f + grey * 0.4f) * 0.5f; };
  return {mix(c.r), mix(c.g), mix(c.b), 1.f};
}

Matrix4 At(const Vector3& p, const Quaternion& r = {1, 0, 0, 0}) {
  return glm::translate(Matrix4{1.f}, p) * glm::mat4_cast(r);
}

// The car's fixed parts, gathered by colour so that each colour is drawn as one mesh.
struct BodyParts {
  std::vector<Mesh::Part> paint, livery, glass, trim, chrome, head, tail, sign;

  static void Box(std::vector<Mesh::Part>& group, const Vector3& size, const Vector3& at,
                  const Quaternion& r = {1, 0, 0, 0}) {
    group.push_back({Mesh::Box(size), At(at, r)});
  }
  static void Rounded(std::vector<Mesh::Part>& group, const Vector3& size, float radius,
                      const Vector3& at, const Quaternion& r = {1, 0, 0, 0}) {
    group.push_back({Mesh::RoundedBox(size, radius, 2), At(at, r)});
  }
};

// The authored wheel's measures (tools/art/vehicle.py, the sedan's), scaled to each car's.
constexpr float kModelWheelRadius = 0.33f, kModelTyreWidth = 0.24f;

struct Axle {
  float z;
  bool steers;
  const char* suffix;  // "F", "R", "R2"
};

struct Shape {
  CarSize size;
  float clearance;  // ground to the underside of the body
  float track;      // centre of a wheel from the middle of the car
  float tyreWidth;
  std::vector<Axle> axles;
};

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

// The body below `top`: full width above the wheels and between them, with an arch over each
// wheel so that the wheels show, and a narrower core between the wheels of an axle.
void LowerBody(std::vector<Mesh::Part>& paint, const Shape& s, float top) {
  const float L = s.size.length, W = s.size.width, c = s.clearance, r = s.size.wheelRadius;
  const float archTop = std::min(top - 0.08f, 2.f * r + 0.06f);
  BodyParts::Rounded(paint, {W, top - archTop, L}, 0.08f, {0.f, (top + archTop) / 2, 0.f});
  const float core = W - 2.f * s.tyreWidth - 0.1f;
  BodyParts::Box(paint, {core, archTop - c, L - 0.1f}, {0.f, (archTop + c) / 2, 0.f});
  // Full-width sills and overhangs between the arches.
  std::vector<float> cuts{-L / 2};
  for (auto it = s.axles.rbegin(); it != s.axles.rend(); ++it) {
    cuts.push_back(it->z - r - 0.06f);
    cuts.push_back(it->z + r + 0.06f);
  }
  cuts.push_back(L / 2);
  for (std::size_t i = 0; i + 1 < cuts.size(); i += 2) {
    const float z0 = cuts[i], z1 = cuts[i + 1];
    if (z1 - z0 < 0.05f) continue;
    BodyParts::Box(paint, {W, archTop - c, z1 - z0}, {0.f, (archTop + c) / 2, (z0 + z1) / 2});
  }
}

// Saloon shapes: the sedan and the cars built on it (taxi, police car), and the shorter
// hatchback whose cabin runs to the tail.
void Saloon(BodyParts& p, const Shape& s, bool hatch) {
  const float L = s.size.length, W = s.size.width, c = s.clearance;
  const float lower = hatch ? 0.58f : 0.6f, top = c + lower;
  LowerBody(p.paint, s, top);
  const float cabinLength = hatch ? 2.15f : 2.2f, cabinZ = hatch ? -0.5f : -0.25f;
  const float cabinHeight = s.size.height - top - 0.1f;
  BodyParts::Rounded(p.glass, {W - 0.18f, cabinHeight, cabinLength}, 0.08f,
                     {0.f, top + cabinHeight / 2, cabinZ});
  BodyParts::Rounded(p.paint, {W - 0.22f, 0.1f, cabinLength - 0.25f}, 0.04f,
                     {0.f, s.size.height - 0.05f, cabinZ - 0.05f});
  // The pillar between the front and rear side windows, and the corner pillars.
  BodyParts::Box(p.paint, {W - 0.16f, cabinHeight, 0.12f}, {0.f, top + cabinHeight / 2, cabinZ});
  for (float x : {-1.f, 1.f})
    for (float z : {cabinZ + cabinLength / 2 - 0.06f, cabinZ - cabinLength / 2 + 0.06f})
      BodyParts::Box(p.paint, {0.1f, cabinHeight, 0.12f},
                     {x * (W / 2 - 0.12f), top + cabinHeight / 2, z});
  for (float z : {L / 2, -L / 2})
    BodyParts::Box(p.trim, {W + 0.04f, 0.2f, 0.16f}, {0.f, c + 0.12f, z});
  BodyParts::Box(p.trim, {W * 0.45f, 0.16f, 0.04f}, {0.f, top - 0.2f, L / 2 + 0.01f});
  for (float x : {-1.f, 1.f}) {
    BodyParts::Box(p.head, {0.34f, 0.12f, 0.05f},
                   {x * (W / 2 - 0.28f), top - 0.16f, L / 2 + 0.02f});
    BodyParts::Box(p.tail, {0.3f, 0.12f, 0.05f},
                   {x * (W / 2 - 0.25f), top - 0.12f, -L / 2 - 0.02f});
    // Door handles and mirrors.
    BodyParts::Box(p.trim, {0.1f, 0.1f, 0.16f},
                   {x * (W / 2 + 0.03f), top + 0.05f, cabinZ + cabinLength / 2 - 0.1f});
  }
}

// One-box vans: the van and the ambulance's cab.
void Van(BodyParts& p, const Shape& s) {
  const float L = s.size.length, W = s.size.width, c = s.clearance;
  const float lower = 0.66f, top = c + lower;
  LowerBody(p.paint, s, top);
  const float upper = s.size.height - top, upperLength = L - 1.0f;
  BodyParts::Rounded(p.paint, {W - 0.04f, upper, upperLength}, 0.1f, {0.f, top + upper / 2, -0.5f});
  BodyParts::Box(p.glass, {W - 0.16f, upper * 0.5f, 0.06f},
                 {0.f, top + upper * 0.55f, upperLength / 2 - 0.5f + 0.02f});
  BodyParts::Box(p.glass, {W + 0.02f, upper * 0.42f, 0.9f},
                 {0.f, top + upper * 0.6f, upperLength / 2 - 0.5f - 0.55f});
  for (float z : {L / 2, -L / 2})
    BodyParts::Box(p.trim, {W + 0.04f, 0.22f, 0.16f}, {0.f, c + 0.12f, z});
  BodyParts::Box(p.trim, {W * 0.5f, 0.2f, 0.04f}, {0.f, top - 0.25f, L / 2 + 0.01f});
  for (float x : {-1.f, 1.f}) {
    BodyParts::Box(p.head, {0.36f, 0.14f, 0.05f}, {x * (W / 2 - 0.3f), top - 0.2f, L / 2 + 0.02f});
    BodyParts::Box(p.tail, {0.18f, 0.4f, 0.05f}, {x * (W / 2 - 0.15f), top + 0.2f, -L / 2 - 0.02f});
    BodyParts::Box(p.trim, {0.08f, 0.22f, 0.18f},
                   {x * (W / 2 + 0.05f), top + upper * 0.45f, upperLength / 2 - 0.5f - 0.1f});
  }
  // The rear doors' seam.
  BodyParts::Box(p.trim, {0.04f, upper * 0.9f, 0.02f}, {0.f, top + upper / 2, -L / 2 - 0.01f});
}

void Ambulance(BodyParts& p, const Shape& s) {
  const float L = s.size.length, W = s.size.width, c = s.clearance;
  const float lower = 0.7f, top = c + lower;
  LowerBody(p.paint, s, top);
  // Cab in front, the patient box behind it, taller than the cab.
  const float cabLength = 1.5f, cabZ = L / 2 - cabLength / 2 - 0.3f;
  BodyParts::Rounded(p.paint, {W - 0.1f, 0.8f, cabLength}, 0.1f, {0.f, top + 0.4f, cabZ});
  BodyParts::Box(p.glass, {W - 0.04f, 0.45f, cabLength - 0.2f}, {0.f, top + 0.45f, cabZ + 0.05f});
  BodyParts::Box(p.glass, {W - 0.3f, 0.45f, 0.06f}, {0.f, top + 0.45f, cabZ + cabLength / 2});
  const float boxLength = L - cabLength - 0.35f, boxZ = -L / 2 + boxLength / 2;
  const float box = s.size.height - top;
  BodyParts::Rounded(p.paint, {W, box, boxLength}, 0.08f, {0.f, top + box / 2, boxZ});
  BodyParts::Box(p.livery, {W + 0.02f, 0.24f, L - 0.3f}, {0.f, top + 0.1f, 0.f});
  for (float x : {-1.f, 1.f}) {
    const float side = x * (W / 2 + 0.01f);
    BodyParts::Box(p.livery, {0.04f, 0.7f, 0.22f}, {side, top + box * 0.62f, boxZ});
    BodyParts::Box(p.livery, {0.04f, 0.22f, 0.7f}, {side, top + box * 0.62f, boxZ});
    BodyParts::Box(p.head, {0.34f, 0.14f, 0.05f}, {x * (W / 2 - 0.3f), top - 0.2f, L / 2 + 0.02f});
    BodyParts::Box(p.tail, {0.16f, 0.5f, 0.05f}, {x * (W / 2 - 0.14f), top + 0.4f, -L / 2 - 0.02f});
  }
  for (float z : {L / 2, -L / 2})
    BodyParts::Box(p.trim, {W + 0.04f, 0.22f, 0.16f}, {0.f, c + 0.12f, z});
  BodyParts::Box(p.trim, {0.04f, box * 0.85f, 0.02f}, {0.f, top + box / 2, -L / 2 - 0.01f});
}

void FireEngine(BodyParts& p, const Shape& s) {
  const float L = s.size.length, W = s.size.width, c = s.clearance;
  const float chassis = 0.8f, top = c + chassis;
  LowerBody(p.paint, s, top);
  const float cabLength = 2.0f, cabZ = L / 2 - cabLength / 2;
  BodyParts::Rounded(p.paint, {W, 1.3f, cabLength}, 0.12f, {0.f, top + 0.65f, cabZ});
  BodyParts::Box(p.glass, {W + 0.02f, 0.55f, cabLength - 0.3f}, {0.f, top + 0.85f, cabZ + 0.05f});
  BodyParts::Box(p.glass, {W - 0.2f, 0.55f, 0.06f}, {0.f, top + 0.85f, L / 2 + 0.01f});
  const float bodyLength = L - cabLength - 0.1f, bodyZ = -L / 2 + bodyLength / 2;
  BodyParts::Rounded(p.paint, {W, 1.0f, bodyLength}, 0.08f, {0.f, top + 0.5f, bodyZ});
  // Locker doors along the sides and the white stripe.
  for (float x : {-1.f, 1.f})
    for (int i = 0; i < 4; ++i)
      BodyParts::Box(p.chrome, {0.03f, 0.7f, 0.04f},
                     {x * (W / 2 + 0.01f), top + 0.5f, bodyZ - bodyLength / 2 + 0.6f + i * 1.3f});
  BodyParts::Box(p.livery, {W + 0.02f, 0.12f, L - 0.3f}, {0.f, top + 0.05f, 0.f});
  // The ladder on the roof, on its turntable.
  const float ladderY = top + 1.12f;
  BodyParts::Box(p.chrome, {0.9f, 0.24f, 0.9f}, {0.f, top + 1.1f, bodyZ - bodyLength / 2 + 0.6f});
  for (float x : {-0.45f, 0.45f})
    BodyParts::Box(p.chrome, {0.08f, 0.1f, bodyLength + 0.8f}, {x, ladderY + 0.14f, bodyZ + 0.4f});
  for (float z = bodyZ - bodyLength / 2; z < bodyZ + bodyLength / 2 + 0.8f; z += 0.4f)
    BodyParts::Box(p.chrome, {0.9f, 0.05f, 0.05f}, {0.f, ladderY + 0.14f, z});
  for (float x : {-1.f, 1.f}) {
    BodyParts::Box(p.head, {0.3f, 0.16f, 0.05f}, {x * (W / 2 - 0.3f), top - 0.25f, L / 2 + 0.02f});
    BodyParts::Box(p.tail, {0.2f, 0.3f, 0.05f}, {x * (W / 2 - 0.2f), top + 0.2f, -L / 2 - 0.02f});
  }
  for (float z : {L / 2, -L / 2})
    BodyParts::Box(p.chrome, {W + 0.06f, 0.24f, 0.18f}, {0.f, c + 0.14f, z});
}

// Wrecked: a crumpled, lifted bonnet, a bent bumper and soot on the roof.
void Crash(BodyParts& p, const Shape& s) {
  const float L = s.size.length, W = s.size.width, top = s.clearance + 0.6f;
  BodyParts::Rounded(p.paint, {W - 0.16f, 0.16f, 0.9f}, 0.05f, {0.f, top + 0.08f, L / 2 - 0.55f},
                     math::Euler(-14.f, 4.f, 0.f));
  BodyParts::Box(p.trim, {W * 0.9f, 0.2f, 0.18f}, {0.1f, s.clearance + 0.02f, L / 2 + 0.05f},
                 math::Euler(0.f, 12.f, 6.f));
  BodyParts::Box(p.trim, {0.9f, 0.03f, 0.8f}, {-0.2f, s.size.height + 0.005f, -0.3f});
  BodyParts::Box(p.trim, {0.4f, 0.3f, 0.03f}, {W / 2 - 0.3f, top + 0.1f, -L / 2 - 0.015f});
}

GameObject* Renderer(Transform* parent, const std::string& name,
                     const std::vector<Mesh::Part>& parts, Color color, float emission = 0.f) {
  if (parts.empty()) return nullptr;
  auto* go = GameObject::Create(name, parent);
  go->AddComponent<MeshRenderer>(Mesh::Combine(parts), Material{color, emission, false});
  return go;
}

// A wheel: the authored tyre with its hub and spokes (the sedan's, sized to the car), so that
// rolling shows.
GameObject* Wheel(Transform* parent, const std::string& name, const Shape& s) {
  static const ModelAsset::Ptr model = ModelAsset::Get("sedan");
  static const int node = model->FindNode("WheelFL");
  if (node < 0) throw ModelError("sedan.glb: no part \"WheelFL\"");
  auto* wheel = GameObject::Create(name, parent);
  auto* look = GameObject::Create("Look", &wheel->transform());
  look->transform().SetLocalScale({s.tyreWidth / kModelTyreWidth,
                                   s.size.wheelRadius / kModelWheelRadius,
                                   s.size.wheelRadius / kModelWheelRadius});
  model->AddMeshes(node, look, {});
  return wheel;
}

// The authored body of an intact car of this kind (content/models), or nullptr where the car
// is built of primitives (the hatchback, the van and every wreck).
const ModelAsset* BodyModel(const CarLook& look) {
  static constexpr std::pair<CarKind, const char*> kModels[] = {
      {CarKind::Sedan, "sedan"},
      {CarKind::Taxi, "taxi"},
      {CarKind::Police, "police"},
      {CarKind::Ambulance, "ambulance"},
      {CarKind::FireEngine, "fireengine"}};
  if (look.damaged) return nullptr;
  for (auto [kind, file] : kModels)
    if (kind == look.kind) return ModelAsset::Get(file).get();
  return nullptr;
}

EmergencyLights* LightBar(Transform* body, const Vector3& at, float width) {
  auto* bar = GameObject::Create("LightBar", body);
  bar->transform().SetLocalPosition(at);
  bar->AddComponent<MeshRenderer>(Mesh::Box({width + 0.1f, 0.07f, 0.3f}),
                                  Material{kTrim, 0.f, false});
  auto* lights = bar->AddComponent<EmergencyLights>();
  for (int side : {-1, 1}) {
    auto* lamp = GameObject::Create(side < 0 ? "Red" : "Blue", &bar->transform());
    lamp->transform().SetLocalPosition({side * width / 4, 0.09f, 0.f});
    auto* r = lamp->AddComponent<MeshRenderer>(
        Mesh::Box({width / 2 - 0.04f, 0.12f, 0.26f}),
        Material{side < 0 ? EmergencyLights::kRed : EmergencyLights::kBlue, 0.08f, false});
    (side < 0 ? lights->redLamps : lights->blueLamps).emplace_back(r);
  }
  return lights;
}

}  // namespace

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

  BodyParts parts;
  Color paint = look.paint, livery = kTrim;
  const float W = s.size.width;
  switch (look.kind) {
    case CarKind::Sedan:
      Saloon(parts, s, false);
      break;
    case CarKind::Hatchback:
      Saloon(parts, s, true);
      break;
    case CarKind::Taxi:
      paint = kTaxiYellow;
      Saloon(parts, s, false);
      BodyParts::Box(parts.livery, {W + 0.02f, 0.1f, 2.6f}, {0.f, s.clearance + 0.42f, -0.1f});
      BodyParts::Box(parts.sign, {0.62f, 0.2f, 0.28f}, {0.f, s.size.height + 0.1f, -0.3f});
      break;
    case CarKind::Police:
      paint = kPoliceWhite;
      livery = kPoliceBlue;
      Saloon(parts, s, false);
      BodyParts::Box(parts.livery, {W + 0.02f, 0.32f, 2.3f}, {0.f, s.clearance + 0.34f, -0.1f});
      BodyParts::Box(parts.livery, {W - 0.2f, 0.03f, 0.95f},
                     {0.f, s.clearance + 0.61f, s.size.length / 2 - 0.6f});
      break;
    case CarKind::Van:
      Van(parts, s);
      break;
    case CarKind::Ambulance:
      paint = kAmbulanceWhite;
      livery = kAmbulanceRed;
      Ambulance(parts, s);
      break;
    case CarKind::FireEngine:
      paint = kFireRed;
      livery = kPoliceWhite;
      FireEngine(parts, s);
      break;
  }
  if (look.damaged) {
    Crash(parts, s);
    paint = Scorched(paint);
    livery = Scorched(livery);
  }
  if (const ModelAsset* authored = BodyModel(look)) {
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
  } else {
    Renderer(b, "Paint", parts.paint, paint);
    Renderer(b, "Livery", parts.livery, livery);
    Renderer(b, "Glass", parts.glass, look.damaged ? kSmashedGlass : kGlass,
             look.damaged ? 0.f : 0.05f);
    Renderer(b, "Trim", parts.trim, kTrim);
    Renderer(b, "Chrome", parts.chrome, kChrome);
    Renderer(b, "Headlights", parts.head, look.damaged ? Scaled(kHeadlight, 0.4f) : kHeadlight,
             look.damaged ? 0.f : 0.6f);
    Renderer(b, "Taillights", parts.tail, kTaillight, look.damaged ? 0.f : 0.35f);
    Renderer(b, "TaxiSign", parts.sign, {1.f, 0.93f, 0.6f, 1.f}, look.damaged ? 0.f : 0.5f);
  }

  const bool emergency = look.kind == CarKind::Police || look.kind == CarKind::Ambulance ||
                         look.kind == CarKind::FireEngine;
  if (emergency) {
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
      const std::string corner = std::string(axle.suffix).insert(1, side < 0 ? "L" : "R");
      const Vector3 at{side * s.track, s.size.wheelRadius, axle.z};
      Transform* holder = &wheels->transform();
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
  if (AnimationState* state = roll->State(model->rollClip)) state->speed = 0.f;
  if (roll->playAutomatically) roll->Play();  // its clips came after it was switched on
  model->wheelSpins.emplace_back(roll);

  if (look.damaged) {
    // Settled on the burst tyre.
    body->transform().SetLocalRotation(math::Euler(2.f, 0.f, -3.f));
    auto* smoke = GameObject::Create("Smoke", b);
    smoke->transform().SetLocalPosition({0.f, s.clearance + 0.8f, s.size.length / 2 - 0.6f});
    smoke->transform().SetLocalRotation(math::Euler(-90.f, 0.f, 0.f));
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->shape = ParticleSystem::Shape::Sphere;
    ps->shapeRadius = 0.3f;
    ps->startSpeed = {0.8f, 1.6f};
    ps->startLifetime = {2.f, 3.5f};
    ps->startSize = {0.5f, 0.9f};
    ps->endSizeFactor = 3.f;
    ps->startColor = {0.18f, 0.17f, 0.17f, 0.6f};
    ps->endColor = {0.4f, 0.4f, 0.41f, 0.f};
    ps->emission.rateOverTime = 7.f;
    ps->maxParticles = 60;
    ps->additive = false;
  }
  return car;
}

}  // namespace mc

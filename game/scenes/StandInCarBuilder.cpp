// STAND-IN: see StandInCarBuilder.h.
#include "game/scenes/StandInCarBuilder.h"

#include "engine/anim/AnimContent.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace mc {

namespace {

constexpr Color kGlass{0.32f, 0.42f, 0.52f, 1.f};
constexpr Color kTyre{0.08f, 0.08f, 0.09f, 1.f};
constexpr Color kWhite{0.94f, 0.94f, 0.95f, 1.f};
constexpr Color kRed{0.8f, 0.1f, 0.08f, 1.f};

// Creates a child of `parent` with a box centred on `at`, in the parent's local space. The corner
// radius follows the height alone and stops at 0.06: a lamp 0.12 high gets 0.036, a hull 0.55 high
// gets 0.06.
GameObject* Part(Transform* parent, const std::string& name, const Vector3& at, const Vector3& size,
                 Color colour, float emission = 0.f) {
  auto* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(at);
  go->AddComponent<MeshRenderer>(Mesh::RoundedBox(size, std::min(0.06f, size.y * 0.3f)),
                                 Material{colour, emission, false});
  return go;
}

// Keeps 30% of each channel and adds a small, slightly reddish floor, so that black still comes
// out as dark soot (0.05, 0.04, 0.04). Alpha is forced to 1 whatever came in.
Color Scorched(Color c) {
  return {c.r * 0.3f + 0.05f, c.g * 0.3f + 0.04f, c.b * 0.3f + 0.04f, 1.f};
}

// Tyre and hub are one mesh, so a wheel needs one renderer and has one colour. The hub has 55% of
// the radius and is 0.02 wider, which makes it stand out 0.01 on either side.
Mesh::Ptr WheelMesh(float radius, float width) {
  // The cylinder lies along X, the axle, so that the spin clip rolls it about its own X.
  return Mesh::Combine(
      {{Mesh::Cylinder(radius, width, 14), glm::mat4_cast(math::Euler(0.f, 0.f, 90.f))},
       {Mesh::Cylinder(radius * 0.55f, width + 0.02f, 10),
        glm::mat4_cast(math::Euler(0.f, 0.f, 90.f))}});
}

}  // namespace

// The values come in the order of CarSize's fields: length, width, height, wheel radius, wheel
// base. Taxi and police car share the sedan's size and the ambulance the van's; BuildCar places
// its parts from these numbers, so a change here reshapes the whole car.
CarSize CarSizeOf(CarKind kind) {
  switch (kind) {
    case CarKind::Hatchback:
      return {3.9f, 1.75f, 1.45f, 0.32f, 2.4f};
    case CarKind::Van:
    case CarKind::Ambulance:
      return {5.2f, 2.f, 2.3f, 0.37f, 3.1f};
    case CarKind::FireEngine:
      return {8.2f, 2.4f, 2.9f, 0.48f, 4.6f};
    case CarKind::Sedan:
    case CarKind::Taxi:
    case CarKind::Police:
      break;
  }
  return {4.4f, 1.8f, 1.45f, 0.33f, 2.6f};
}

// Settles size and paint first, then hangs the shell, lamps, markings, light bar and damage from
// the new root, and the wheels last. The look is read only while building: changing `damaged` or
// `sirensOn` later needs a new car or direct changes to its parts.
GameObject* BuildCar(const CarLook& look, const std::string& name, Transform* parent) {
  const CarSize s = CarSizeOf(look.kind);
  // Boxy kinds are one tall hull with glass laid on it; the others are a low hull with a separate
  // cabin on top.
  const bool boxy = look.kind == CarKind::Van || look.kind == CarKind::Ambulance ||
                    look.kind == CarKind::FireEngine;
  Color paint = look.paint;
  if (look.kind == CarKind::Taxi) paint = {0.98f, 0.78f, 0.1f, 1.f};
  if (look.kind == CarKind::Police || look.kind == CarKind::Ambulance) paint = kWhite;
  if (look.kind == CarKind::FireEngine) paint = kRed;
  // Scorching comes after the livery is chosen, so that it darkens liveries too: the red channel
  // of a crashed police car's white goes from 0.94 to 0.332.
  if (look.damaged) paint = Scorched(paint);

  auto* car = GameObject::Create(name, parent);
  auto* body = GameObject::Create("Body", &car->transform());
  Transform* b = &body->transform();
  // Height of the hull's underside above the ground, 0.297 for a sedan with wheels of radius 0.33.
  const float clearance = s.wheelRadius * 0.9f;
  // A van's hull is 2.3 - 0.333 - 0.05 = 1.917 high and so ends 0.05 below the nominal height. The
  // low hull is 0.55 for every other kind.
  const float lowerH = boxy ? s.height - clearance - 0.05f : 0.55f;
  Part(b, "Hull", {0.f, clearance + lowerH * 0.5f, 0.f}, {s.width, lowerH, s.length}, paint);
  if (boxy) {
    // A cab at the front, its windscreen facing ahead.
    Part(b, "Windscreen", {0.f, s.height * 0.7f, s.length * 0.5f + 0.005f},
         {s.width * 0.86f, s.height * 0.28f, 0.04f}, kGlass);
    for (int side : {-1, 1})
      Part(b, "SideWindow", {side * (s.width * 0.5f + 0.005f), s.height * 0.7f, s.length * 0.32f},
           {0.04f, s.height * 0.26f, s.length * 0.2f}, kGlass);
  } else {
    // The cabin takes what the hull leaves of the height: 1.45 - 0.297 - 0.55 = 0.603 for a sedan.
    // A car size too low for the hull would make this negative.
    const float cabinH = s.height - clearance - lowerH;
    Part(b, "Cabin", {0.f, clearance + lowerH + cabinH * 0.5f, -0.15f},
         {s.width * 0.86f, cabinH, s.length * 0.5f}, look.damaged ? Scorched(kGlass) : kGlass);
    Part(b, "Roof", {0.f, s.height + 0.02f, -0.15f}, {s.width * 0.84f, 0.07f, s.length * 0.46f},
         paint);
    // Moving each pillar in by 0.05, half its depth, lines its outer face up with the cabin's end.
    // It is slightly wider than the cabin, so the paint shows beside the glass.
    for (float end : {1.f, -1.f})  // the pillars at the cabin's ends
      Part(b, "Pillar",
           {0.f, clearance + lowerH + cabinH * 0.5f, -0.15f + end * (s.length * 0.25f - 0.05f)},
           {s.width * 0.88f, cabinH, 0.1f}, paint);
  }
  // Lamps: headlights ahead, tail lights behind.
  for (int side : {-1, 1}) {
    // A crash puts out the headlights only; the tail lights glow at 0.5 either way.
    Part(b, "Headlight", {side * s.width * 0.36f, clearance + 0.35f, s.length * 0.5f},
         {0.3f, 0.12f, 0.04f}, {1.f, 0.96f, 0.8f, 1.f}, look.damaged ? 0.f : 0.8f);
    Part(b, "TailLight", {side * s.width * 0.38f, clearance + 0.35f, -s.length * 0.5f},
         {0.3f, 0.12f, 0.04f}, {0.9f, 0.08f, 0.05f, 1.f}, 0.5f);
  }
  switch (look.kind) {
    case CarKind::Taxi:
      Part(b, "TaxiSign", {0.f, s.height + 0.1f, -0.2f}, {0.6f, 0.18f, 0.28f},
           {1.f, 0.95f, 0.7f, 1.f}, 0.6f);
      break;
    case CarKind::Police:
      // The strip is 0.02 thick and centred 0.01 outside the hull, so its inner face lies on the
      // hull's side and the rest stands clear.
      for (int side : {-1, 1})
        Part(b, "Livery", {side * (s.width * 0.5f + 0.01f), clearance + 0.3f, 0.f},
             {0.02f, 0.18f, s.length * 0.8f}, {0.1f, 0.2f, 0.6f, 1.f});
      break;
    case CarKind::Ambulance:
      for (int side : {-1, 1}) {
        Part(b, "Stripe", {side * (s.width * 0.5f + 0.01f), clearance + 0.55f, 0.f},
             {0.02f, 0.2f, s.length * 0.95f}, kRed);
        // Two bars with the same centre and swapped height and length make the cross. Being 0.005
        // further out than the stripe, they reach 0.025 from the hull's side.
        Part(b, "CrossV", {side * (s.width * 0.5f + 0.015f), s.height * 0.62f, -s.length * 0.15f},
             {0.02f, 0.6f, 0.2f}, kRed);
        Part(b, "CrossH", {side * (s.width * 0.5f + 0.015f), s.height * 0.62f, -s.length * 0.15f},
             {0.02f, 0.2f, 0.6f}, kRed);
      }
      break;
    case CarKind::FireEngine:
      // Moved back by 0.4 to leave room for the light bar: the ladder is 6.56 long and ends at z =
      // 2.88, while the bar's lamps begin at 3.17.
      Part(b, "Ladder", {0.f, s.height + 0.12f, -0.4f}, {0.7f, 0.14f, s.length * 0.8f},
           {0.75f, 0.76f, 0.78f, 1.f});
      for (int side : {-1, 1})
        Part(b, "Stripe", {side * (s.width * 0.5f + 0.01f), clearance + 0.4f, 0.f},
             {0.02f, 0.14f, s.length * 0.95f}, {0.95f, 0.9f, 0.3f, 1.f}, 0.3f);
      break;
    default:
      break;
  }
  if (look.kind == CarKind::Police || look.kind == CarKind::Ambulance ||
      look.kind == CarKind::FireEngine) {
    // The bar itself has no mesh, only the lamps "Red" and "Blue" as children, so both can be
    // reached or moved through it. Unlit lamps keep a faint glow of 0.1.
    auto* bar = GameObject::Create("LightBar", b);
    bar->transform().SetLocalPosition({0.f, s.height + 0.08f, boxy ? s.length * 0.4f : -0.1f});
    const float glow = look.sirensOn ? 1.f : 0.1f;
    Part(&bar->transform(), "Red", {-0.3f, 0.f, 0.f}, {0.5f, 0.14f, 0.22f}, {1.f, 0.12f, 0.1f, 1.f},
         glow);
    Part(&bar->transform(), "Blue", {0.3f, 0.f, 0.f}, {0.5f, 0.14f, 0.22f},
         {0.15f, 0.35f, 1.f, 1.f}, glow);
  }
  if (look.damaged) {
    // The bonnet crumpled up at the front.
    auto* bonnet = Part(b, "CrumpledBonnet", {0.f, clearance + lowerH + 0.05f, s.length * 0.38f},
                        {s.width * 0.9f, 0.12f, s.length * 0.22f}, paint);
    bonnet->transform().SetLocalRotation(math::Euler(-14.f, 8.f, 5.f));
    // The smoke hangs from the car and not from "Body", so it stays out of anything done to the
    // body alone.
    auto* smoke = GameObject::Create("Smoke", &car->transform());
    smoke->transform().SetLocalPosition({0.f, clearance + lowerH + 0.1f, s.length * 0.35f});
    // Turns the object's +Z, which points ahead on the car, straight up.
    smoke->transform().SetLocalRotation(math::Euler(-90.f, 0.f, 0.f));
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->startSpeed = {0.8f, 1.6f};
    ps->startLifetime = {2.f, 3.2f};
    ps->startSize = {0.5f, 0.9f};
    ps->endSizeFactor = 3.f;
    ps->startColor = {0.18f, 0.18f, 0.19f, 0.55f};
    ps->endColor = {0.4f, 0.4f, 0.42f, 0.f};
    ps->shapeAngle = 12.f;
    // With lifetimes of 2 to 3.2 seconds, 9 puffs a second keep about 23 in the air.
    ps->emission.rateOverTime = 9.f;
    // Additive blending can only brighten what lies behind, so dark smoke needs ordinary blending.
    ps->additive = false;
  }

  auto* wheels = GameObject::Create("Wheels", &car->transform());
  const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  // Fetched once for all four wheels; the set must exist, since it is dereferenced for each.
  auto spin = AnimContent::Clips("traffic");
  for (int i = 0; i < 4; ++i) {
    // The index gives the corner and must agree with the order of `names`: odd is right, below 2
    // is front. The inset of 0.12 is half the tyre's width, which puts its outer face level with
    // the car's side. A sedan's WheelFL lands at x = -0.78, z = 1.3.
    const float x = (i % 2 ? 1.f : -1.f) * (s.width * 0.5f - 0.12f);
    const float z = (i < 2 ? 0.5f : -0.5f) * s.wheelBase;
    auto* wheel = GameObject::Create(names[i], &wheels->transform());
    // Raised by its own radius, the wheel touches the ground at y = 0.
    wheel->transform().SetLocalPosition({x, s.wheelRadius, z});
    wheel->AddComponent<MeshRenderer>(WheelMesh(s.wheelRadius, 0.24f), Material{kTyre});
    auto* roll = wheel->AddComponent<Animation>();
    roll->AddClips(*spin);
    roll->clip = "spin";
    // A damaged car's wheels still get the clip, but it does not start by itself.
    roll->playAutomatically = !look.damaged;
  }
  return car;
}

}  // namespace mc

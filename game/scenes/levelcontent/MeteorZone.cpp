// Kind "meteorZone": a round zone at "at" ("radius" metres) where a meteor swarm rains on the
// robot while it stays inside, at most once every 10 s. The swarm comes from "from" (metres
// from the zone's centre, high up to one side). The zone is marked on the ground by a glowing
// ring and a red haze, and on the minimap.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Minimap.h"
#include "game/combat/spwanMeteor.h"
#include "game/scenes/WeaponBuilder.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"

namespace mc {

namespace {

constexpr Color kRim{1.f, 0.42f, 0.08f, 1.f};
constexpr Color kHaze{0.95f, 0.2f, 0.05f, 0.22f};
// The volume reaches this high, so that a robot flying low over the zone is inside it too.
constexpr float kZoneHeight = 40.f;

Mesh::Ptr GroundRing(float radius, int segments) {
  std::vector<Mesh::Part> parts;
  const float step = 2.f * 3.14159265f / static_cast<float>(segments);
  const float length = radius * step * 0.7f;
  for (int i = 0; i < segments; ++i) {
    const float a = static_cast<float>(i) * step;
    // Each piece lies along the circle (its long side across the radius at that point).
    parts.push_back(
        {Mesh::Box({length, 0.06f, 0.35f}),
         glm::translate(Matrix4{1.f}, {radius * std::sin(a), 0.f, radius * std::cos(a)}) *
             glm::rotate(Matrix4{1.f}, a, Vector3{0, 1, 0})});
  }
  return Mesh::Combine(parts);
}

}  // namespace

void BuildMeteorZone(const LevelContentItem& item) {
  item.AllowFields({"name", "at", "radius", "from"});
  const ContentNode& node = item.item();
  const float radius = node.Float("radius", 12.f);
  if (!(radius >= 4.f && radius <= 40.f)) node["radius"].Fail("4 to 40 metres");
  Vector3 from{-30.f, 70.f, 25.f};
  if (node.Has("from")) {
    from = node["from"].Vec3();
    if (!(from.y >= 20.f && from.y <= 200.f))
      node["from"].Fail("[x, y, z] metres from the zone's centre, y (its height) 20 to 200");
  }
  const Placement where = item.PlacementOf();
  GameObject* zone = item.Marker(item.NameOf(node), where, node["name"]);

  auto* volume = zone->AddComponent<CapsuleCollider>();
  volume->SetIsTrigger(true);
  volume->SetRadius(radius);
  volume->SetHeight(kZoneHeight + 2.f * radius);
  volume->SetCenter({0.f, kZoneHeight * 0.5f, 0.f});

  auto* spawn = GameObject::Create("SpawnPoint", &zone->transform());
  spawn->transform().SetPosition(where.position + from);
  auto* rain = zone->AddComponent<spwanMeteor>();
  rain->meteor = Templates::Get(kMeteorSwarmTemplate);
  rain->spawnPoint = spawn;
  rain->spread = radius * 0.5f;

  auto* rim = GameObject::Create("Rim", &zone->transform());
  rim->transform().SetLocalPosition({0.f, 0.05f, 0.f});
  rim->AddComponent<MeshRenderer>(GroundRing(radius, 32), Material{kRim, 0.9f, true})->castShadows =
      false;
  auto* haze = GameObject::Create("Haze", &zone->transform());
  haze->transform().SetLocalPosition({0.f, 0.04f, 0.f});
  haze->AddComponent<MeshRenderer>(Mesh::Cylinder(radius, 0.02f, 32), Material{kHaze, 0.4f, true})
      ->castShadows = false;
  auto* marker = zone->AddComponent<MinimapMarker>();
  marker->color = kRim;
  marker->size = 12.f;
}

}  // namespace mc

#include "game/scenes/BuildingKit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"

namespace mc {

namespace {

BuildingKit::Face kFaces[] = {BuildingKit::kNorth, BuildingKit::kSouth, BuildingKit::kEast,
                              BuildingKit::kWest};

// How a module faces a side of the building (its +Z turned outward) and how wide and deep the
// building is across and along that side.
struct Side {
  float yaw;      // degrees about Y
  Vector3 out;    // outward
  float width;    // along the face
  float halfOut;  // from the middle to the face
};

Side SideOf(BuildingKit::Face f, const Vector3& size) {
  switch (f) {
    case BuildingKit::kNorth:
      return {0.f, {0.f, 0.f, 1.f}, size.x, size.z / 2};
    case BuildingKit::kSouth:
      return {180.f, {0.f, 0.f, -1.f}, size.x, size.z / 2};
    case BuildingKit::kEast:
      return {90.f, {1.f, 0.f, 0.f}, size.z, size.x / 2};
    case BuildingKit::kWest:
      break;
  }
  return {-90.f, {-1.f, 0.f, 0.f}, size.z, size.x / 2};
}

}  // namespace

BuildingKit::BuildingKit() {
  auto load = [](const char* module, float height, Module& m) {
    const std::string file = std::string("building_") + module;
    m.model = ModelAsset::Get(file);
    m.node = m.model->FindNode(module);
    if (m.node < 0) throw ModelError(file + ".glb: no part \"" + module + "\"");
    m.height = height;
  };
  // Heights as tools/art/building.py makes them.
  load("storey", 3.5f, storey_);
  load("shopfront", 4.f, shopfront_);
  load("corner", 3.5f, corner_);
  load("roof", 1.f, roof_);
}

GameObject* BuildingKit::NewGroup(const char* name, const Building& b, GameObject* parent) {
  auto* group = GameObject::Create(name, &parent->transform());
  group->transform().SetPositionAndRotation(b.base, math::Euler(0.f, 0.f, 0.f));
  // Every group of the same pieces in view is one instanced draw, whatever its colour.
  group->AddComponent<MeshGroup>();
  return group;
}

void BuildingKit::Place(const Module& m, GameObject* group, const Placement& p,
                        const std::vector<std::string>& only) {
  const ModelNode& node = m.model->nodes[static_cast<std::size_t>(m.node)];
  const Quaternion turn = math::Euler(0.f, p.yaw, 0.f);
  for (const ModelPrimitive& prim : node.primitives) {
    const ModelMaterial mat = prim.material >= 0
                                  ? m.model->materials[static_cast<std::size_t>(prim.material)]
                                  : ModelMaterial{};
    if (!only.empty() && std::find(only.begin(), only.end(), mat.name) == only.end()) continue;
    Material look = mat.ToMaterial();
    if (mat.name == "wall") look.color = p.wall;
    auto* piece = GameObject::Create(node.name + ":" + mat.name, &group->transform());
    piece->transform().SetLocalPosition(p.at + turn * (p.scale * node.position));
    piece->transform().SetLocalRotation(turn);
    piece->transform().SetLocalScale(p.scale);
    piece->AddComponent<MeshRenderer>(prim.mesh, look);
  }
}

void BuildingKit::Row(const Module& m, const Building& b, GameObject* group, Face face, float y,
                      float height, float outset, float span, int bays,
                      const std::vector<std::string>& only) {
  const Side s = SideOf(face, b.size);
  bays = std::max(1, bays);
  const float stretch = span / (static_cast<float>(bays) * kBay);
  const Vector3 along{s.out.z, 0.f, -s.out.x};  // the module's +X on this side
  for (int i = 0; i < bays; ++i) {
    const float offset = -span / 2 + (static_cast<float>(i) + 0.5f) * kBay * stretch;
    const Vector3 at = s.out * (s.halfOut + outset) + along * offset + Vector3{0.f, y, 0.f};
    Place(m, group, {at, s.yaw, {stretch, height / m.height, 1.f}, b.wall}, only);
  }
}

void BuildingKit::Add(const Building& b, GameObject* parent) {
  const Vector3 half = b.size / 2.f;
  // Pilasters over the corners that show from a street, their chamfered edge (between +Z and
  // +X) outward.
  const struct {
    float x, z, yaw;
    unsigned faces;
  } corners[] = {{1, 1, 0, kNorth | kEast},
                 {1, -1, 90, kEast | kSouth},
                 {-1, -1, 180, kSouth | kWest},
                 {-1, 1, -90, kWest | kNorth}};
  if (b.streetFaces) {
    GameObject* group = NewGroup("corner", b, parent);
    for (const auto& c : corners)
      if (b.streetFaces & c.faces)
        Place(corner_, group,
              {Vector3{c.x * half.x, 0.f, c.z * half.z},
               c.yaw,
               {1.f, b.size.y / corner_.height, 1.f},
               b.wall});
  }
  // The parapet stands on the roof slab's edge (0.3 m thick, 0.2 m beyond the walls), one
  // plain piece along each side; one rooftop unit in the middle.
  const float roofTop = b.size.y + 0.3f;
  GameObject* roof = NewGroup("roof", b, parent);
  for (Face f : kFaces)
    Row(roof_, b, roof, f, roofTop, 1.f, 0.2f, SideOf(f, b.size).width + 0.4f, 1,
        {"wall", "frame"});
  Place(roof_, roof, {Vector3{0.f, roofTop, 0.f}, 0.f, Vector3{1.f}, b.wall}, {"unit", "dark"});
  // The ground floor along the streets, between the pilasters: one group a side.
  for (Face f : kFaces)
    if (b.streetFaces & f) {
      const Module& m = b.shops ? shopfront_ : storey_;
      const float span = SideOf(f, b.size).width - kCorner;
      Row(m, b, NewGroup(b.shops ? "shopfront" : "storey", b, parent), f, 0.f,
          std::min(kGroundFloor, b.size.y), 0.f, span, static_cast<int>(span / kStreetBay));
    }
}

}  // namespace mc

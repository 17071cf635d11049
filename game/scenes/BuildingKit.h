#pragma once
// Dresses the city's plain building boxes in the authored building kit
// (content/models/building_<module>.glb): a pilaster on every corner, a parapet round the roof
// with one rooftop unit, and along the faces that front a street a ground floor of shopfronts
// (downtown) or storeys (the houses). A module is 4 m wide and stretched to fill the face
// between the corners (the ground floor's bays at least kStreetBay wide: wide shop windows, and
// fewer triangles), so the kit fits a building of any size.
//
// The modules are grouped as a street sees them: one MeshGroup a street side carries its ground
// floor, one the building's corners and one its roof. The pieces under a group are the
// modules' own meshes, one renderer each; the renderer joins a group's pieces into one mesh and
// draws every group of the same pieces in view as one instanced batch, each at the level of
// detail its size on screen asks for (a whole side is big enough to get simpler levels far
// off), and leaves out those out of view: a city's worth of kit costs a few draws, one object
// per group and piece, and only the triangles near the camera.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/ModelAsset.h"

namespace mc {

class GameObject;

class BuildingKit {
 public:
  // The sides of a building, by the way each faces.
  enum Face : unsigned { kNorth = 1, kSouth = 2, kEast = 4, kWest = 8 };  // +Z, -Z, +X, -X

  struct Building {
    Vector3 base{0.f};  // the middle of its footprint on the ground
    Vector3 size{1.f};
    Color wall;
    unsigned streetFaces = 0;  // Face bits
    bool shops = false;        // shopfronts on the street faces, else storeys
  };

  // Reads the kit's modules; a missing or broken one throws ModelError.
  BuildingKit();

  // Dresses `b` with groups placed under `parent` (which must not hold a MeshGroup), named
  // after their module ("storey", "shopfront", "corner", "roof"), each holding one object per
  // module and mesh named "<module>:<material>".
  void Add(const Building& b, GameObject* parent);

  // A module's width, the width of a corner pilaster, and the height of the ground floor the
  // kit dresses (the building's windows start above it).
  static constexpr float kBay = 4.f, kStreetBay = 5.5f, kCorner = 0.6f, kGroundFloor = 4.f;

 private:
  struct Module {
    ModelAsset::Ptr model;
    int node = -1;
    float height = 1.f;  // as made
  };
  struct Placement {
    Vector3 at;  // from the building's base
    float yaw;   // degrees
    Vector3 scale;
    Color wall;
  };
  // A group named `name` at the building's base under `parent`.
  static GameObject* NewGroup(const char* name, const Building& b, GameObject* parent);
  // Module `m` placed in `group`; its "wall" in the placement's colour. `only` keeps just the
  // named materials (all when empty).
  static void Place(const Module& m, GameObject* group, const Placement& p,
                    const std::vector<std::string>& only = {});
  // `bays` modules (at least one) in a row `span` wide along one face, `outset` in front of it,
  // bottom at `y`, each `height` tall.
  static void Row(const Module& m, const Building& b, GameObject* group, Face face, float y,
                  float height, float outset, float span, int bays,
                  const std::vector<std::string>& only = {});

  Module storey_, shopfront_, corner_, roof_;
};

}  // namespace mc

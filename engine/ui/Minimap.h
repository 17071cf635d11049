#pragma once
// A round or square map on the HUD that centres on one of its followed objects and shows the
// markers of the world around it, turned so that the followed object's heading points up.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace mc {

class GameObject;
class MinimapMarker;

class Minimap : public Component {
 public:
  // The objects the map can centre on; entry `followIndex` is the one it follows.
  std::vector<Ref<GameObject>> followedObjects;
  int followIndex = 0;
  // Metres from the centre of the map to its edge.
  float worldRadius = 120.f;
  bool rotateWithTarget = true;
  // The followed object's own dot at the centre.
  Color centreColor{1.f, 1.f, 1.f, 1.f};
  float centreSize = 12.f;  // layout units
  // Markers' names beside them (the landmarks).
  bool showLabels = true;

  // The object the map centres on, or null.
  GameObject* followed() const;
  // Where a world point appears in `mapRect` (screen pixels). False when it lies beyond the
  // edge; `out` is then clamped to the edge.
  bool MapPoint(const Vector3& world, const Rect& mapRect, Vector2& out) const;
  // The world point (on the ground, y 0) that `screen` shows in `mapRect`: MapPoint undone.
  Vector3 WorldPoint(Vector2 screen, const Rect& mapRect) const;

  // A run of one ground colour along a row of the map, screen pixels [x0, x1).
  struct GroundSpan {
    float x0, x1;
    Color color;
  };
  // The live grounds (MapGround) on the map's row at screen height `y`, inside the round map,
  // sampled every `step` pixels.
  std::vector<GroundSpan> GroundRow(const Rect& mapRect, float y, float step) const;
  // Where a label of `size` goes for a marker of `markerSize` at `point`: the first side of
  // it (right, left, above, below) that lies inside the round map `mapRect` and crosses none
  // of `taken`. False when no side has room.
  static bool LabelRect(Vector2 point, float markerSize, Vector2 size, const Rect& mapRect,
                        const std::vector<Rect>& taken, Rect& out);

  struct PlacedLabel {
    const MinimapMarker* marker;
    Rect box;  // screen pixels, the label's backing included
  };
  // The labels of the markers in range as the map shows them in `mapRect` at `pixelScale`
  // pixels a layout unit: placed in the markers' order, each clear of those before it; a name
  // with no room anywhere round its dot is left out.
  std::vector<PlacedLabel> PlaceLabels(const Rect& mapRect, float pixelScale) const;
  // The padding on each side of a label's name inside its backing, in layout units.
  static constexpr float kLabelPad = 3.f;
};

// Shows its object on every minimap (pick-up points, enemies, targets). Removing the
// component or disabling its object takes the marker off the map.
class MinimapMarker : public Component {
 public:
  Color color{1.f, 0.25f, 0.2f, 1.f};
  float size = 10.f;  // layout units
  // Objectives stay on the rim when they are out of range; others disappear.
  bool clampToEdge = false;
  // A name shown beside the marker while it is in range (landmarks); empty for none.
  std::string label;
  float labelSize = 13.f;  // layout units

  // Live markers of the current world, in enabling order.
  static std::vector<MinimapMarker*> live();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  LiveList<MinimapMarker>::Slot live_;
};

}  // namespace mc

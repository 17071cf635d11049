#pragma once
// The ground a minimap shows under its markers: bands round the world's centre, each a square
// ring by the distance on X or Z (a city's land, its shore, the sea beyond). Where no band lies
// (the streets inside) the map's own background shows. Like a marker, it shows on every
// minimap of its world while its object is enabled.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/LiveList.h"

namespace mc {

class MapGround : public Component {
 public:
  struct Band {
    float from, to;  // metres from the centre on X or Z: from <= distance < to
    Color color;
  };
  std::vector<Band> bands;

  // The colour at the world point (x, z), or nullptr where no band lies.
  const Color* ColorAt(float x, float z) const;

  // Live grounds of the current world, in enabling order.
  static std::vector<MapGround*> live();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  LiveList<MapGround>::Slot live_;
};

}  // namespace mc

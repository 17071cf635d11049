#pragma once
// A screen area that turns finger drags into the axes "Horizontal_Touch" and
// "Vertical_Touch": pixels moved this frame times the sensitivity, 0 while the finger rests.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace mc {

class TouchPad : public Behaviour {
 public:
  std::string horizontalAxisName = "Horizontal_Touch";
  std::string verticalAxisName = "Vertical_Touch";
  // Axis units per screen pixel of movement in one frame; <= 0 takes the binding table's.
  float sensitivity = 0.f;

  // The finger's movement this frame, in screen pixels (zero while it rests).
  void Feed(Vector2 deltaPixels);
  void PointerUp();
  bool held() const { return held_; }

  // Writes a drag of this frame into the two touch axes (shared with the desktop mouse look).
  static void FeedAxes(const std::string& h, const std::string& v, Vector2 deltaPixels,
                       float sensitivity);

 protected:
  void OnDisable() override;

 private:
  bool held_ = false;
};

}  // namespace mc

#pragma once
// A screen area that turns finger drags into a look: pixels moved this frame times the
// sensitivity, 0 while the finger rests. It only reports the finger; the game reads it.
#include "engine/core/Behaviour.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"

namespace mc {

class TouchPad : public Behaviour {
 public:
  // Look units per screen pixel of movement in one frame; <= 0 takes the binding table's.
  float sensitivity = 0.f;

  // The finger's movement this frame, in screen pixels (zero while it rests).
  void Feed(Vector2 deltaPixels);
  void PointerUp();
  bool held() const { return held_; }
  // This frame's drag in look units (each axis within -1..1); 0 without a finger.
  Vector2 drag() const { return held_ ? drag_ : Vector2{0.f}; }

  // A drag of `deltaPixels` in one frame in look units (shared with the desktop mouse look).
  static Vector2 DragOf(Vector2 deltaPixels, float sensitivity);
  // The enabled touch pads of the running world.
  static LiveList<TouchPad>& live();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool held_ = false;
  Vector2 drag_{0.f};
  LiveList<TouchPad>::Slot live_;
};

}  // namespace mc

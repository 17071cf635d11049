#pragma once
// The held look of a button: while a finger or the mouse holds it down, what it shows (its
// caption, its icon) sinks a few layout units, with the button's darker pressed tint, and comes
// back up when it is let go. It moves the button's children only, never the button, so it never
// fights an animation that scales the button or a layout that places it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace mc {

class RectTransform;

class PressedLook : public Behaviour {
 public:
  float sink = 4.f;  // layout units the contents drop while held

  // The contents are down (the button is held).
  bool sunk() const { return sunk_; }

 protected:
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Sink(bool down);
  bool sunk_ = false;
  std::vector<Ref<RectTransform>> moved_;
};

}  // namespace mc

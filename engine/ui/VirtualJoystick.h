#pragma once
// The on-screen stick: a finger pressed on its area drags the handle; the offset from the
// base, up to `movementRange`, drives the axes "Horizontal" and "Vertical" in -1..1.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class RectTransform;

class VirtualJoystick : public Behaviour {
 public:
  // Raised on every drag of the stick (the gameplay levels the robot on it).
  using ResetRotation = Delegate<void()>;
  static inline WorldEvent<ResetRotation> OnResetRotation;

  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  float movementRange = 100.f;  // layout units from the centre to full deflection
  // The knob that follows the finger; it sits at the centre at rest.
  Ref<RectTransform> handle;

  // A finger went down / moved at a screen point.
  void PointerDown(Vector2 screenPoint);
  void Drag(Vector2 screenPoint);
  // The release operation: the finger lifted (or the game forces it), the stick returns to rest
  // and both axes read 0.
  void PointerUp();
  // Keyboard or gamepad deflection in -1..1 (desktop play).
  void SetDeflection(Vector2 axes);

  Vector2 axes() const { return axes_; }
  bool held() const { return held_; }

  // The live joystick the devices drive (the most recently enabled one), if any.
  static VirtualJoystick* active();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(Vector2 axes);
  Vector2 axes_{0.f};
  bool held_ = false;
  LiveList<VirtualJoystick>::Slot live_;
};

}  // namespace mc

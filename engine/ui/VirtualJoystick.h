#pragma once
// The on-screen stick: a finger pressed on its area drags the handle; the offset from the
// base, up to `movementRange`, is the finger's deflection in -1..1 on each axis. The stick only
// reports the finger and draws what it is shown: the game makes one move of it, the keys and
// the pad, and shows that move on the knob.
#include "engine/core/Behaviour.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class RectTransform;

class VirtualJoystick : public Behaviour {
 public:
  // Raised on every drag of the stick, by a finger or by a device the stick shows (the gameplay
  // levels the robot on it).
  using ResetRotation = Delegate<void()>;
  static inline WorldEvent<ResetRotation> OnResetRotation;

  float movementRange = 100.f;  // layout units from the centre to full deflection
  // The knob that follows the finger; it sits at the centre at rest.
  Ref<RectTransform> handle;

  // A finger went down / moved at a screen point.
  void PointerDown(Vector2 screenPoint);
  void Drag(Vector2 screenPoint);
  // The release operation: the finger lifted (or the game forces it), the stick returns to rest
  // and its deflection reads 0.
  void PointerUp();
  // Draws a deflection that keys or a pad made (length at most 1): a change to a deflection
  // other than rest counts as a drag. A held finger keeps the knob.
  void Show(Vector2 deflection);

  // The finger's deflection; 0 while no finger holds the stick.
  Vector2 deflection() const { return held_ ? finger_ : Vector2{0.f}; }
  // What the knob shows.
  Vector2 shown() const { return shown_; }
  bool held() const { return held_; }

  // The live joystick a finger or the game drives (the most recently enabled one), if any.
  static VirtualJoystick* active();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Draw(Vector2 deflection);
  Vector2 finger_{0.f};
  Vector2 shown_{0.f};
  bool held_ = false;
  LiveList<VirtualJoystick>::Slot live_;
};

}  // namespace mc

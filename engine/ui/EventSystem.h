#pragma once
// Routes pointers to the topmost UI element under them (buttons, sliders, the joystick, the
// touch pad), and keys and gamepad controls to the HUD buttons of the binding table. A pointer
// stays with the element it went down on until it lifts. It writes nothing into Input: the
// game reads the widgets and the free look.
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace mc {

class Button;
class Component;
class GameObject;

class EventSystem : public System {
 public:
  // The handler (Button, Slider, VirtualJoystick or TouchPad) that a pointer at `p` reaches,
  // or null. Blocking images without a handler stop the search.
  static Component* HitTest(Vector2 screenPoint);
  // The topmost element under the point, handler or not.
  static GameObject* Pick(Vector2 screenPoint);
  // A tap on the middle of the button would reach it: it is on screen and no dialog or panel
  // covers it. Keys press only such buttons, as a finger could.
  static bool Reachable(const Button* button);

  void BeginFrame() override;
  // This frame's drag on the open right half of the screen (the desktop mouse look), in look
  // units as a touch pad reports them.
  Vector2 freeLook() const { return freeLook_; }
  // Releases everything held (scene switches).
  void ReleaseAll();

 private:
  struct Capture {
    Ref<Component> target;
    bool freeLook = false;
    Vector2 last{0.f};
  };
  void PointerBegan(int id, Vector2 p);
  void PointerMoved(Capture& c, Vector2 p);
  void PointerEnded(Capture& c, Vector2 p);
  void UpdateHover();
  void UpdateOpBindings();

  std::map<int, Capture> captures_;
  std::vector<Ref<Button>> opHeld_;
  Ref<Button> hovered_;
  Vector2 freeLook_{0.f};
};

}  // namespace mc

#pragma once
// The control the keys and the gamepad work now, one at most per world. Whoever moves the focus
// (the game's menu keys) sets it here; the focused control is laid out a little larger (its
// RectTransform's highlightScale), and tools and the harness can ask which one it is.
namespace mc {

class Component;

class UiFocus {
 public:
  // The focused control, or null (none, or it was destroyed).
  static Component* current();
  // Moves the focus to `control` (null: nothing), drawn `scale` times its size.
  static void Set(Component* control, float scale = 1.f);
};

}  // namespace mc

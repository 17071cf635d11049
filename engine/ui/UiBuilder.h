#pragma once
// Shortcuts for scene builders: widgets with their usual children in one call.
//
//   auto* canvas = ui::CreateCanvas("HUD");
//   auto* fire = ui::CreateButton(canvas, "FireButton", {1, 0}, {-120, 120}, {140, 140}, "FIRE");
//   fire->onPress.Add("fireButtonPressed", [this] { fireButtonPressed(true); });
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace mc {
class Button;
class Canvas;
class GameObject;
class Image;
class Slider;
class Text;
class TouchPad;
class Transform;
class VirtualJoystick;
}  // namespace mc

namespace mc::ui {

Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0,
                     Vector2 referenceResolution = {1280.f, 720.f});
// A plain element anchored (and pivoted) at `anchor` of its parent, at `pos` with `size`.
GameObject* CreateElement(Transform& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                          Vector2 size);
// A full-size element covering its parent (panels, dialogs, dimmers).
GameObject* CreatePanel(Transform& parent, const std::string& name, Color color);
Image* CreateImage(Transform& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                   Vector2 size, Color color);
Text* CreateText(Transform& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                 Vector2 size, const std::string& text, float fontSize = 28.f,
                 Color color = Color::White());
// A rounded button with a centred label child named "Text".
Button* CreateButton(Transform& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                     Vector2 size, const std::string& label,
                     Color color = {0.15f, 0.45f, 0.85f, 1.f});
// A horizontal slider with "Background", "Fill Area/Fill" and "Handle Slide Area/Handle".
Slider* CreateSlider(Transform& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                     Vector2 size, bool vertical = false);
// A round base with a "Handle" knob.
VirtualJoystick* CreateJoystick(Transform& parent, const std::string& name, Vector2 anchor,
                                Vector2 pos, float diameter);
// An invisible area that turns drags into the touch axes.
TouchPad* CreateTouchPad(Transform& parent, const std::string& name, Vector2 anchorMin,
                         Vector2 anchorMax);

}  // namespace mc::ui

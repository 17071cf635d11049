#pragma once
// Small helpers the scene builders use to put screens together: a canvas scaled from 1280x720,
// panels, labels and buttons placed by anchor, position and size in canvas units.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace mc {
class LoadingProgress;
class MenuKeyboard;
}  // namespace mc

namespace mc::ui {

// The game's palette.
inline constexpr Color kNight{0.05f, 0.07f, 0.12f, 1.f};
inline constexpr Color kPanel{0.10f, 0.14f, 0.22f, 1.f};
inline constexpr Color kAccent{1.f, 0.62f, 0.10f, 1.f};
inline constexpr Color kAccentDark{0.75f, 0.36f, 0.05f, 1.f};
inline constexpr Color kInk{0.95f, 0.96f, 1.f, 1.f};
// The backdrop of a dialog: dark enough that the screen behind reads as out of play.
inline constexpr Color kDim{0.01f, 0.02f, 0.04f, 0.78f};
inline constexpr Color kGood{0.30f, 0.85f, 0.40f, 1.f};
inline constexpr Color kDanger{0.90f, 0.20f, 0.18f, 1.f};
// The tint of a button held down.
inline constexpr Color kPressed{0.70f, 0.70f, 0.70f, 1.f};

// Where an element sits in its parent: the anchor (0..1 of the parent, also the element's own
// pivot), the pivot's offset from the anchor point, and its size, in canvas units. Nothing
// given: it fills the parent.
struct Place {
  Vector2 anchor{0.5f, 0.5f};
  Vector2 pos{0.f, 0.f};
  Vector2 size{240.f, 80.f};
};
inline Place At(float ax, float ay, float x, float y, float w, float h) {
  return Place{{ax, ay}, {x, y}, {w, h}};
}
// The same, with (x, y) the offset of the element's centre from the anchor point: handy for
// controls laid out around a screen corner.
inline Place Centred(float ax, float ay, float x, float y, float w, float h) {
  return Place{{ax, ay}, {x + (ax - 0.5f) * w, y + (ay - 0.5f) * h}, {w, h}};
}

GameObject* Canvas(const std::string& name = "Canvas", int sortingOrder = 0);
// A plain element with a layout rectangle and no picture.
GameObject* Node(GameObject* parent, const std::string& name,
                 std::optional<Place> place = std::nullopt);
GameObject* Panel(GameObject* parent, const std::string& name, Color color = kPanel,
                  std::optional<Place> place = std::nullopt);
// A dialog: a dimmed backdrop over the whole of `parent` that keeps taps from what lies behind
// it, and an opaque box of w x h in its middle that shrinks to fit a small screen. Returns the
// box; the backdrop (named `name`) is its parent.
GameObject* DialogBox(GameObject* parent, const std::string& name, float w, float h);
// A loading screen's progress bar and tip line, under its title: the bar fills over `seconds` of
// game time. Returns the component that drives them.
LoadingProgress* LoadingBar(GameObject* screen, float seconds);
// A label that shrinks (to half its size at most) rather than run out of its box.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size = 28.f,
            std::optional<Place> place = std::nullopt);
// A button with a caption, bound to the named operation. The usual actions (on, back, yes, no,
// restart, home...) wear their icon beside the caption; a caption that is a pictogram (an arrow)
// is the icon itself. Held, every button looks pushed in.
Button* MakeButton(GameObject* parent, const std::string& name, const std::string& caption,
                   const std::string& op, std::function<void()> fn,
                   std::optional<Place> place = std::nullopt);
// Puts `glyph` at the left end of the button, its caption beside it.
void AddIcon(Button* button, const std::string& glyph);
// Puts `glyph` in the middle of a round button, its caption under it.
void AddIconAbove(Button* button, const std::string& glyph);
void Layout(GameObject* go, std::optional<Place> place);
// Keeps a dialog's box whole on screen at any UI scale: it shrinks to fit, never below what
// fits, and never grows past its designed size times the scale.
void FitOnScreen(GameObject* box);
// Keyboard and gamepad control of the buttons while one of `screens` shows, with the dialogs'
// usual default buttons.
MenuKeyboard* MenuKeys(std::vector<Ref<GameObject>> screens);
// Makes the <link="URL"> words of a label open their address in the browser (with the click).
void OpenLinksInTheBrowser(Text* text);

}  // namespace mc::ui

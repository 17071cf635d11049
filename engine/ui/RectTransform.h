#pragma once
// Layout of a UI element inside its parent's rectangle: anchors, pivot, position and size.
// The screen rectangle follows from the canvas at any window size.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace mc {

class Canvas;
class GameObject;

// Maps layout units of one element to screen pixels: screen = offset + scale * local.
struct UiSpace {
  Vector2 offset{0.f};
  Vector2 scale{1.f};
  Vector2 Apply(Vector2 p) const { return offset + scale * p; }
  Rect Apply(const Rect& r) const { return Rect::MinMax(Apply(r.min()), Apply(r.max())); }
};

// An element's rectangle in its parent's layout units and the mapping of its own space.
struct UiLayout {
  Rect local;
  UiSpace space;
  Rect screen() const { return space.Apply(local); }
};

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.f};
  Vector2 sizeDelta{100.f, 100.f};
  // An extra scale about the element's centre, on top of the transform's (children follow):
  // the focused control grows a little without touching the scale its animations drive.
  float highlightScale = 1.f;
  // Shrinks the element about its pivot, never grows it, so that it fits inside `fitShare` of
  // its parent's rectangle less `fitMargin` layout units on each side: a dialog, or a column
  // that has half the screen, stays whole however large the player's UI scale.
  bool fitInParent = false;
  Vector2 fitShare{1.f};
  Vector2 fitMargin{0.f};

  // Stretches to fill the parent, with optional margins in layout units.
  void FillParent(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Anchors and pivot at one normalized point of the parent, at `pos`, with `size`.
  void Place(Vector2 anchor, Vector2 pos, Vector2 size);

  // The element's rectangle in screen pixels (transform scale applied about the pivot).
  Rect screenRect() const;
  // The pivot in screen pixels.
  Vector2 screenPosition() const;
  // Moves the element so that its pivot lands on `p` (screen pixels).
  void SetScreenPosition(Vector2 p);
  // The canvas this element is laid out in (the root canvas), or null.
  Canvas* canvas() const;

  // Layout of a child rect inside a parent layout, honouring the object's transform scale.
  static UiLayout LayoutChild(const UiLayout& parent, const RectTransform* rt,
                              const GameObject* object);
  // Layout of a root canvas.
  static UiLayout LayoutCanvas(const Canvas& canvas);
  // Layout of any object under a canvas; false if it is under none.
  static bool LayoutOf(const GameObject* object, UiLayout& out);
};

}  // namespace mc

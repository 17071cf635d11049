/*
 * Assembles ready-made widgets by creating objects under a parent, adding components and wiring
 * them together. Most builders place their root through CreateElement, while panels and touch pads
 * stretch with their parent. Each returns the object or component that callers are likely to
 * adjust next.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/VirtualJoystick.h"

namespace mc::ui {

Canvas* CreateCanvas(const std::string& name, int sortingOrder, Vector2 ref) {
  auto* o = GameObject::Create(name);
  auto* c = o->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  c->referenceResolution = ref;
  return c;
}

GameObject* CreateElement(Transform& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                          Vector2 size) {
  auto* o = GameObject::Create(name, &parent);
  // The same point is anchor and pivot: {1, 0} with position {-120, 120} puts the element's bottom
  // right corner 120 units left of and above its parent's.
  o->AddComponent<RectTransform>()->Place(anchor, pos, size);
  return o;
}

GameObject* CreatePanel(Transform& parent, const std::string& name, Color color) {
  auto* o = GameObject::Create(name, &parent);
  o->AddComponent<RectTransform>()->FillParent();
  o->AddComponent<Image>()->color = color;
  return o;
}

Image* CreateImage(Transform& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                   Vector2 size, Color color) {
  auto* img = CreateElement(parent, name, anchor, pos, size)->AddComponent<Image>();
  img->color = color;
  return img;
}

Text* CreateText(Transform& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                 Vector2 size, const std::string& text, float fontSize, Color color) {
  auto* t = CreateElement(parent, name, anchor, pos, size)->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

Button* CreateButton(Transform& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                     Vector2 size, const std::string& label, Color color) {
  auto* o = CreateElement(parent, name, anchor, pos, size);
  auto* img = o->AddComponent<Image>();
  img->color = color;
  img->shape = Image::Shape::Rounded;
  auto* b = o->AddComponent<Button>();
  // An empty label creates no "Text" child, so code that looks for one must allow for its absence.
  if (!label.empty()) {
    auto* t = GameObject::Create("Text", &o->transform());
    t->AddComponent<RectTransform>()->FillParent(6, 4, 6, 4);
    auto* txt = t->AddComponent<Text>();
    txt->text = label;
    // The text follows the button's height up to a limit: 40 units high gives 18, and 140 high
    // stops at 32.
    txt->fontSize = std::min(32.f, size.y * 0.45f);
    txt->bold = true;
  }
  return b;
}

Slider* CreateSlider(Transform& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                     Vector2 size, bool vertical) {
  auto* o = CreateElement(parent, name, anchor, pos, size);
  auto* bg = GameObject::Create("Background", &o->transform());
  bg->AddComponent<RectTransform>()->FillParent();
  auto* bgi = bg->AddComponent<Image>();
  bgi->color = {0.f, 0.f, 0.f, 0.45f};
  bgi->shape = Image::Shape::Rounded;
  auto* area = GameObject::Create("Fill Area", &o->transform());
  // This area and the handle's both cover the slider exactly, so the fill, the handle and
  // PointerDrag measure the same track.
  area->AddComponent<RectTransform>()->FillParent();
  auto* fill = GameObject::Create("Fill", &area->transform());
  auto* frt = fill->AddComponent<RectTransform>();
  // Leaves no size of its own beyond the anchors, so when Slider moves them along its axis the
  // fill's length is exactly the value's share of the track.
  frt->FillParent();
  auto* fi = fill->AddComponent<Image>();
  fi->color = {0.2f, 0.7f, 1.f, 1.f};
  fi->shape = Image::Shape::Rounded;
  fi->raycastTarget = false;
  auto* slide = GameObject::Create("Handle Slide Area", &o->transform());
  slide->AddComponent<RectTransform>()->FillParent();
  auto* handle = GameObject::Create("Handle", &slide->transform());
  auto* hrt = handle->AddComponent<RectTransform>();
  // The slider's thickness sets the handle's size, so a horizontal slider 20 high gets a 28 by 28
  // handle. Across the track the default anchors keep it centred.
  float k = vertical ? size.x : size.y;
  hrt->sizeDelta = {k * 1.4f, k * 1.4f};
  auto* hi = handle->AddComponent<Image>();
  hi->shape = Image::Shape::Circle;
  auto* s = o->AddComponent<Slider>();
  s->direction = vertical ? Slider::Direction::BottomToTop : Slider::Direction::LeftToRight;
  s->fillRect = frt;
  s->handleRect = hrt;
  // Sets the value it already has, just to lay out the visuals. It must follow the direction and
  // both references; without it the fill would still cover the whole track although the value
  // starts at 0.
  s->SetValueWithoutNotify(s->value());
  return s;
}

VirtualJoystick* CreateJoystick(Transform& parent, const std::string& name, Vector2 anchor,
                                Vector2 pos, float diameter) {
  auto* o = CreateElement(parent, name, anchor, pos, {diameter, diameter});
  auto* base = o->AddComponent<Image>();
  base->shape = Image::Shape::Circle;
  base->color = {1.f, 1.f, 1.f, 0.25f};
  auto* h = GameObject::Create("Handle", &o->transform());
  auto* hrt = h->AddComponent<RectTransform>();
  // Anchors and pivot keep their defaults, so the knob starts in the middle of the base. A
  // diameter of 200 gives a knob of 90 and a range of 100, the base's radius.
  hrt->sizeDelta = {diameter * 0.45f, diameter * 0.45f};
  auto* hi = h->AddComponent<Image>();
  hi->shape = Image::Shape::Circle;
  hi->color = {1.f, 1.f, 1.f, 0.7f};
  hi->raycastTarget = false;
  auto* j = o->AddComponent<VirtualJoystick>();
  j->handle = hrt;
  j->movementRange = diameter * 0.5f;
  return j;
}

TouchPad* CreateTouchPad(Transform& parent, const std::string& name, Vector2 anchorMin,
                         Vector2 anchorMax) {
  auto* o = GameObject::Create(name, &parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  // Replaces the default 100 by 100, which would otherwise be added to the span between the
  // anchors.
  rt->sizeDelta = {0.f, 0.f};
  o->AddComponent<Image>()->color = Color::Clear();
  return o->AddComponent<TouchPad>();
}

}  // namespace mc::ui

/*
 * Turns anchors, pivots and scales into screen rectangles. LayoutOf climbs from an object to its
 * root canvas, then LayoutChild runs once for each object on the way back down, turning the
 * parent's layout into the child's. The screen queries and SetScreenPosition start from that
 * result, worked out afresh on each call.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace mc {

namespace {
// The largest scale up to 1 at which `size` fits inside `room`.
float FitFactor(Vector2 size, Vector2 room) {
  // An axis with no size is skipped, which avoids a division by zero, and negative room counts as
  // none. A 400 by 300 element in 200 by 300 of room gets 0.5 from its width.
  float k = 1.f;
  if (size.x > 0.f && room.x < size.x) k = std::min(k, std::max(room.x, 0.f) / size.x);
  if (size.y > 0.f && room.y < size.y) k = std::min(k, std::max(room.y, 0.f) / size.y);
  return k;
}
}  // namespace

void RectTransform::FillParent(float left, float bottom, float right, float top) {
  anchorMin = {0.f, 0.f};
  anchorMax = {1.f, 1.f};
  pivot = {0.5f, 0.5f};
  // Negative, because LayoutChild adds it to the anchor span. In a parent 200 wide, left 10 and
  // right 30 give a width of 160 and a centre at 90, so the rectangle runs from 10 to 170.
  sizeDelta = {-(left + right), -(bottom + top)};
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::Place(Vector2 anchor, Vector2 pos, Vector2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = pos;
  sizeDelta = size;
}

UiLayout RectTransform::LayoutCanvas(const Canvas& canvas) {
  UiLayout l;
  Vector2 size = canvas.size();
  float s = canvas.scaleFactor();
  l.local = Rect{0.f, 0.f, size.x, size.y};
  l.space.scale = Vector2{s, s};
  return l;
}

UiLayout RectTransform::LayoutChild(const UiLayout& parent, const RectTransform* rt,
                                    const GameObject* object) {
  UiLayout l;
  const Rect& p = parent.local;
  Vector2 pivotPos;
  if (!rt) {  // a plain object groups its children without a rect of its own
    // The parent's centre serves as the pivot, so the object's scale spreads its children about
    // that point.
    l.local = p;
    pivotPos = p.center();
  } else {
    Vector2 aMin = p.At(rt->anchorMin), aMax = p.At(rt->anchorMax);
    Vector2 size = (aMax - aMin) + rt->sizeDelta;
    pivotPos = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
    Vector2 lo = pivotPos - size * rt->pivot;
    l.local = Rect{lo.x, lo.y, size.x, size.y};
  }
  Vector3 s3 = object->transform().localScale();
  Vector2 s{s3.x, s3.y};
  if (rt && rt->fitInParent)
    s *= FitFactor(l.local.size(), p.size() * rt->fitShare - 2.f * rt->fitMargin);
  // Scaling about the pivot: local -> pivot + s * (local - pivot), then the parent's space.
  l.space.scale = parent.space.scale * s;
  l.space.offset = parent.space.Apply(pivotPos - s * pivotPos);
  if (rt && rt->highlightScale != 1.f) {
    // About the centre, before the rest: local -> c + h * (local - c).
    const float h = rt->highlightScale;
    // Needs the scale before `h` goes into it. With scale 1, centre 50 and h 1.2 the offset moves
    // by -10, and the centre stays put: -10 + 1.2 * 50 = 50.
    l.space.offset += l.space.scale * l.local.center() * (1.f - h);
    l.space.scale *= h;
  }
  return l;
}

bool RectTransform::LayoutOf(const GameObject* object, UiLayout& out) {
  std::vector<const GameObject*> chain;
  const Canvas* root = nullptr;
  for (const GameObject* o = object; o; o = o->parent()) {
    // The root canvas's object stays out of the chain, since LayoutCanvas supplies its layout.
    if (auto* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) {
      root = c;
      break;
    }
    chain.push_back(o);
  }
  if (!root) return false;
  UiLayout l = LayoutCanvas(*root);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    l = LayoutChild(l, (*it)->GetComponent<RectTransform>(), *it);
  out = l;
  return true;
}

Rect RectTransform::screenRect() const {
  UiLayout l;
  if (!LayoutOf(gameObject(), l)) return {};
  return l.screen();
}

Vector2 RectTransform::screenPosition() const {
  UiLayout l;
  if (!LayoutOf(gameObject(), l)) return {};
  return l.space.Apply(l.local.At(pivot));
}

void RectTransform::SetScreenPosition(Vector2 p) {
  UiLayout l;
  if (!LayoutOf(gameObject(), l)) return;
  Vector2 now = l.space.Apply(l.local.At(pivot));
  // The pivot is a fixed point of the element's own scale, so the parent's scale applies.
  Vector3 s3 = transform().localScale();
  Vector2 parentScale = l.space.scale / Vector2{s3.x == 0 ? 1 : s3.x, s3.y == 0 ? 1 : s3.y};
  anchoredPosition += (p - now) / parentScale;
}

Canvas* RectTransform::canvas() const {
  for (GameObject* o = gameObject(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) return c;
  return nullptr;
}

}  // namespace mc

/*
 * Turns touches, the mouse position and bound keys or pad buttons into calls on UI controls.
 * BeginFrame runs once per frame: a pointer's start picks its target through HitTest, and
 * captures_ ties the finger to that target until it ends, wherever it moves. Fingers come first,
 * then hover, then the op bindings, which press on-screen buttons as a finger would and remember
 * them in opHeld_ until the keys are up.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/VirtualJoystick.h"

namespace mc {

namespace {
Component* HandlerOn(const GameObject* o) {
  for (auto& c : o->components()) {
    Component* raw = c.get();
    if (!raw->isActiveAndEnabled()) continue;
    if (dynamic_cast<Button*>(raw) || dynamic_cast<Slider*>(raw) ||
        dynamic_cast<VirtualJoystick*>(raw) || dynamic_cast<TouchPad*>(raw))
      return raw;
  }
  return nullptr;
}

// A graphic that takes raycasts blocks even with no control on it, so a plain panel shields what
// lies behind it.
bool Blocks(const GameObject* o) {
  if (!o->GetComponent<RectTransform>()) return false;
  if (auto* i = o->GetComponent<Image>(); i && i->enabled() && i->raycastTarget) return true;
  if (auto* t = o->GetComponent<Text>(); t && t->enabled() && t->raycastTarget) return true;
  if (auto* r = o->GetComponent<RawImage>(); r && r->enabled() && r->raycastTarget) return true;
  return HandlerOn(o) != nullptr;
}

}  // namespace

GameObject* EventSystem::Pick(Vector2 p) {
  GameObject* best = nullptr;
  ForEachUiElement([&](GameObject* o, const UiLayout& l, Canvas&) {
    // The last match of the walk wins, so elements visited later cover those visited earlier.
    if (Blocks(o) && l.screen().Contains(p)) best = o;
  });
  return best;
}

Component* EventSystem::HitTest(Vector2 p) {
  // The picked object is often a caption or icon, so the search climbs its parents until one
  // carries an enabled control.
  for (GameObject* o = Pick(p); o; o = o->parent())
    if (Component* h = HandlerOn(o)) return h;
  return nullptr;
}

bool EventSystem::Reachable(const Button* b) {
  if (!b || !b->isActiveAndEnabled()) return false;
  UiLayout l;
  if (!RectTransform::LayoutOf(b->gameObject(), l)) return false;
  // Only the centre is tested: a button covered there by a dialog is out of reach even if its
  // edges show.
  return HitTest(l.screen().center()) == b;
}

void EventSystem::BeginFrame() {
  freeLook_ = Vector2{0.f};
  // Pointers that ended without this system seeing them begin (a tap within one frame) get
  // their down first.
  for (const Touch& t : Input::touches()) {
    auto it = captures_.find(t.fingerId);
    bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (it == captures_.end()) {
      if (t.phase == TouchPhase::Began || ended) {
        // An unseen tap goes down where its last motion began: ended at x 110 with a delta of 10,
        // it starts at 100 and is released at 110.
        PointerBegan(t.fingerId, t.position - (ended ? t.deltaPosition : Vector2{0.f}));
        it = captures_.find(t.fingerId);
      }
      if (it == captures_.end()) continue;
    } else if (t.phase == TouchPhase::Began) {
      continue;
    }
    if (ended) {
      PointerEnded(it->second, t.position);
      captures_.erase(it);
    } else {
      PointerMoved(it->second, t.position);
    }
  }
  // Fingers that vanished (input reset) release what they held.
  for (auto it = captures_.begin(); it != captures_.end();) {
    bool present = false;
    for (const Touch& t : Input::touches()) present |= t.fingerId == it->first;
    if (!present) {
      PointerEnded(it->second, it->second.last);
      it = captures_.erase(it);
    } else {
      ++it;
    }
  }
  UpdateHover();
  UpdateOpBindings();
}

void EventSystem::PointerBegan(int id, Vector2 p) {
  Capture c;
  c.last = p;
  Component* h = HitTest(p);
  if (!h && !Pick(p) && p.x > Screen::width * 0.5f) {
    c.freeLook = true;  // desktop mouse look: a drag on the open right half turns the view
  } else if (!h) {
    // Kept without a target so that later moves and the end do nothing. With no entry, lifting the
    // finger would look like an unseen tap and could press whatever lies under it.
    captures_[id] = c;  // swallowed by a panel or empty screen
    return;
  }
  c.target = h;
  if (auto* b = dynamic_cast<Button*>(h)) b->PointerDown();
  if (auto* s = dynamic_cast<Slider*>(h)) s->PointerDrag(p);
  if (auto* j = dynamic_cast<VirtualJoystick*>(h)) j->PointerDown(p);
  if (auto* t = dynamic_cast<TouchPad*>(h)) t->Feed(Vector2{0.f});
  captures_[id] = c;
}

void EventSystem::PointerMoved(Capture& c, Vector2 p) {
  Vector2 d = p - c.last;
  // Updated even while the target is disabled, so a control enabled again mid-drag gets only the
  // newest motion, not one large jump.
  c.last = p;
  if (c.freeLook) {
    // Several drags in one frame add up, limited to -1 .. 1 on each axis.
    freeLook_ = glm::clamp(freeLook_ + TouchPad::DragOf(d, 0.f), Vector2{-1.f}, Vector2{1.f});
    return;
  }
  Component* h = c.target.get();
  if (!h || !h->isActiveAndEnabled()) return;
  if (auto* s = dynamic_cast<Slider*>(h)) s->PointerDrag(p);
  if (auto* j = dynamic_cast<VirtualJoystick*>(h); j && d != Vector2{0.f}) j->Drag(p);
  if (auto* t = dynamic_cast<TouchPad*>(h)) t->Feed(d);
}

void EventSystem::PointerEnded(Capture& c, Vector2 p) {
  if (c.freeLook) return;
  Component* h = c.target.get();
  // Unlike a move, the end also reaches a disabled control, so it doesn't stay held.
  if (!h) return;
  if (auto* b = dynamic_cast<Button*>(h)) {
    UiLayout l;
    bool inside = RectTransform::LayoutOf(b->gameObject(), l) && l.screen().Contains(p);
    b->PointerUp(inside);
  }
  if (auto* s = dynamic_cast<Slider*>(h)) s->PointerUp();
  if (auto* j = dynamic_cast<VirtualJoystick*>(h)) j->PointerUp();
  if (auto* t = dynamic_cast<TouchPad*>(h)) t->PointerUp();
}

void EventSystem::UpdateHover() {
  Button* now = dynamic_cast<Button*>(HitTest(Input::mousePosition()));
  Button* before = hovered_.get();
  if (now == before) return;
  if (before) before->SetHovered(false);
  if (now) now->SetHovered(true);
  hovered_ = now;
}

void EventSystem::UpdateOpBindings() {
  auto& ops = Bindings().ops;
  // Slot i belongs to binding i and holds the button that binding is pressing, or null.
  opHeld_.resize(ops.size());
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const OpBinding& ob = ops[i];
    bool down = false, held = false;
    for (Key k : ob.keys) {
      down |= Input::GetKeyDown(k);
      held |= Input::GetKey(k);
    }
    for (PadButton p : ob.pads) {
      down |= Input::GetPadButtonDown(p);
      held |= Input::GetPadButton(p);
    }
    // The button is held while at least one key or pad button of the binding is down; letting go
    // of one of two changes nothing.
    if (Button* b = opHeld_[i].get(); b && !held) {
      opHeld_[i] = nullptr;
      b->PointerUp(true);
    }
    // A key pressed and let go within one frame still presses here, and the release follows on the
    // next frame.
    if (!down || opHeld_[i]) continue;
    for (const std::string& op : ob.ops) {
      Button* found = nullptr;
      // No break here: of several matching buttons the one enabled last is taken. The ops
      // themselves are tried in order, and the first with a reachable button uses up the press.
      for (Button* b : Button::live())
        if (b->interactable && b->Binds(op) && Reachable(b)) found = b;
      if (found) {
        found->PointerDown();
        opHeld_[i] = found;
        break;
      }
    }
  }
}

void EventSystem::ReleaseAll() {
  for (auto& [id, c] : captures_) PointerEnded(c, c.last);
  captures_.clear();
  for (auto& r : opHeld_)
    if (Button* b = r.get()) b->PointerUp(false);
  opHeld_.clear();
}

}  // namespace mc

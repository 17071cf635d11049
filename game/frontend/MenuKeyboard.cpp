#include "game/frontend/MenuKeyboard.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace mc {

namespace {
Canvas* RootCanvas(GameObject* o) {
  Canvas* found = nullptr;
  for (; o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

// A full-screen picture below the canvas's own screens: a dialog that covers what lies behind.
bool IsModal(GameObject* o, Canvas* canvas) {
  if (!o->parent() || o->parent()->GetComponent<Canvas>() == canvas) return false;
  auto* rt = o->GetComponent<RectTransform>();
  auto* image = o->GetComponent<Image>();
  return rt && image && image->raycastTarget && rt->anchorMin == Vector2{0.f, 0.f} &&
         rt->anchorMax == Vector2{1.f, 1.f};
}

// The innermost modal ancestor of `o`, or null.
GameObject* ModalOf(GameObject* o, Canvas* canvas) {
  for (GameObject* p = o; p; p = p->parent())
    if (IsModal(p, canvas)) return p;
  return nullptr;
}
}  // namespace

std::vector<Button*> MenuKeyboard::FocusableButtons() {
  std::vector<Button*> all;
  int top = -1'000'000;
  for (Button* b : Button::live()) {
    if (!b->interactable) continue;
    Canvas* c = RootCanvas(b->gameObject());
    if (!c) continue;
    top = std::max(top, c->sortingOrder);
    all.push_back(b);
  }
  std::erase_if(all, [top](Button* b) { return RootCanvas(b->gameObject())->sortingOrder != top; });
  // Screens and dialogs lie side by side under the canvas; the last one opened is on top.
  auto topLevel = [](Button* b) {
    GameObject* o = b->gameObject();
    while (o->parent() && !o->parent()->GetComponent<Canvas>()) o = o->parent();
    return o;
  };
  auto order = [&](Button* b) {
    GameObject* o = topLevel(b);
    if (!o->parent()) return 0;
    const auto& siblings = o->parent()->children();
    for (std::size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i].get() == o) return static_cast<int>(i);
    return 0;
  };
  int last = -1;
  for (Button* b : all) last = std::max(last, order(b));
  std::erase_if(all, [&](Button* b) { return order(b) != last; });
  // A dialog inside a screen takes the focus: only the buttons of the last one opened.
  GameObject* modal = nullptr;
  for (Button* b : all)
    if (GameObject* m = ModalOf(b->gameObject(), RootCanvas(b->gameObject()))) modal = m;
  std::erase_if(all, [modal](Button* b) {
    return ModalOf(b->gameObject(), RootCanvas(b->gameObject())) != modal;
  });
  // Reading order: rows from the top, left to right within a row.
  auto centre = [](Button* b) {
    auto* rt = b->gameObject()->GetComponent<RectTransform>();
    return rt ? rt->screenRect().center() : Vector2{0.f};
  };
  std::stable_sort(all.begin(), all.end(), [&](Button* a, Button* b) {
    Vector2 p = centre(a), q = centre(b);
    if (std::abs(p.y - q.y) > 20.f) return p.y > q.y;
    return p.x < q.x;
  });
  return all;
}

void MenuKeyboard::Update() {
  bool showing = std::any_of(screens.begin(), screens.end(),
                             [](const Ref<GameObject>& s) { return s && s->activeInHierarchy(); });
  if (!showing) return;
  bool back = Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::Up) ||
              (Input::GetKeyDown(Key::Tab) &&
               (Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift)));
  bool next = !back && (Input::GetKeyDown(Key::Tab) || Input::GetKeyDown(Key::Right) ||
                        Input::GetKeyDown(Key::Down));
  bool press = Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space);
  if (!back && !next && !press) return;

  auto buttons = FocusableButtons();
  if (buttons.empty()) return;
  auto it = std::find(buttons.begin(), buttons.end(), focused_.get());
  if (press) {
    if (it != buttons.end()) (*it)->Click();
    return;
  }
  if (focused_) focused_->SetHovered(false);
  std::ptrdiff_t n = static_cast<std::ptrdiff_t>(buttons.size());
  std::ptrdiff_t i =
      it == buttons.end() ? (next ? 0 : n - 1) : (it - buttons.begin() + (next ? 1 : -1) + n) % n;
  focused_ = buttons[static_cast<std::size_t>(i)];
  focused_->SetHovered(true);
}

}  // namespace mc

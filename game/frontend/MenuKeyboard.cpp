#include "game/frontend/MenuKeyboard.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace mc {

namespace {
constexpr float kRingGap = 6.f;        // layout units between the button and the ring
constexpr float kRingThickness = 4.f;  // layout units

Vector2 Centre(const Button* b) {
  auto* rt = b->gameObject()->GetComponent<RectTransform>();
  return rt ? rt->screenRect().center() : Vector2{0.f};
}

bool Showing(const std::vector<Ref<GameObject>>& screens) {
  return std::any_of(screens.begin(), screens.end(),
                     [](const Ref<GameObject>& s) { return s && s->activeInHierarchy(); });
}
}  // namespace

std::vector<Button*> MenuKeyboard::FocusableButtons() {
  // What a finger could press: buttons under an open dialog, or hidden behind another page of
  // the screen, are left out.
  std::vector<Button*> all;
  for (Button* b : Button::live())
    if (b->interactable && EventSystem::Reachable(b)) all.push_back(b);
  // Reading order: rows from the top, left to right within a row.
  std::stable_sort(all.begin(), all.end(), [](Button* a, Button* b) {
    Vector2 p = Centre(a), q = Centre(b);
    if (std::abs(p.y - q.y) > 20.f) return p.y > q.y;
    return p.x < q.x;
  });
  return all;
}

Button* MenuKeyboard::DefaultButton(const std::vector<Button*>& buttons) const {
  for (const std::string& op : defaultOps)
    for (Button* b : buttons)
      if (b->Binds(op)) return b;
  // Otherwise the screen's first real button: a link in a text is never the one Return means.
  for (Button* b : buttons)
    if (!b->Binds("OpenLink")) return b;
  return buttons.front();
}

void MenuKeyboard::Focus(Button* b) {
  if (Button* before = focused_.get(); before && before != b) before->SetHovered(false);
  focused_ = b;
  if (b) b->SetHovered(true);
}

Button* MenuKeyboard::Nearest(const std::vector<Button*>& buttons, Vector2 direction) const {
  // The closest button within 45 degrees of that way, a sideways step counting four times, so
  // that a grid moves by rows and columns; only when there is none, the closest further off.
  const Vector2 from = Centre(focused_.get());
  Button* best = nullptr;
  bool bestInCone = false;
  float bestScore = 0.f;
  for (Button* b : buttons) {
    Vector2 v = Centre(b) - from;
    float along = glm::dot(v, direction);
    if (along < 1.f) continue;
    float aside = std::abs(v.x * direction.y - v.y * direction.x);
    bool inCone = aside <= along;
    float score = along + 4.f * aside;
    if (!best || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
      best = b;
      bestInCone = inCone;
      bestScore = score;
    }
  }
  return best;
}

void MenuKeyboard::Update() {
  // A finger or the mouse takes over from the keys: the focus goes.
  if (focused_ && (Input::GetMouseButtonDown(0) ||
                   std::any_of(Input::touches().begin(), Input::touches().end(),
                               [](const Touch& t) { return t.phase == TouchPhase::Began; })))
    Focus(nullptr);
  const bool showing = Showing(screens);
  if (!showing && focused_) Focus(nullptr);
  PlaceRing();
  if (!showing) return;

  // Tab steps through the reading order (Shift+Tab back); the arrows and the D-pad move to the
  // nearest button that way.
  const bool shift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
  const bool tab = Input::GetButtonDown("UINext");
  Vector2 direction{0.f};
  if (Input::GetButtonDown("UIUp")) direction = {0.f, 1.f};
  if (Input::GetButtonDown("UIDown")) direction = {0.f, -1.f};
  if (Input::GetButtonDown("UILeft")) direction = {-1.f, 0.f};
  if (Input::GetButtonDown("UIRight")) direction = {1.f, 0.f};
  const bool press = Input::GetButtonDown("Submit");
  if (!tab && direction == Vector2{0.f} && !press) return;

  auto buttons = FocusableButtons();
  if (buttons.empty()) return;
  // The key worked the menu: when play resumes, the hero does not see it as well.
  Input::DiscardStepEdges();
  auto it = std::find(buttons.begin(), buttons.end(), focused_.get());
  const bool backwards = (tab && shift) || direction.x < 0.f || direction.y > 0.f;
  if (press) {
    Button* b = it != buttons.end() ? *it : DefaultButton(buttons);
    Focus(b);
    b->Click();
  } else if (it == buttons.end()) {
    // The first key on a screen: its default button, or from the end going back.
    Focus(backwards ? buttons.back() : DefaultButton(buttons));
  } else if (tab) {
    std::ptrdiff_t n = static_cast<std::ptrdiff_t>(buttons.size());
    std::ptrdiff_t i = (it - buttons.begin() + (shift ? -1 : 1) + n) % n;
    Focus(buttons[static_cast<std::size_t>(i)]);
  } else if (Button* b = Nearest(buttons, direction)) {
    Focus(b);
  }
  PlaceRing();
}

void MenuKeyboard::OnDisable() {
  Focus(nullptr);
  if (ring_) ring_->SetActive(false);
}

GameObject* MenuKeyboard::Ring() {
  if (ring_) return ring_.get();
  // Its own canvas above every other, so that it outlines the button without covering it.
  auto* root = GameObject::Create("FocusRing");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 1000;
  auto* frame = GameObject::Create("Frame", &root->transform());
  auto* frt = frame->AddComponent<RectTransform>();
  frt->anchorMin = frt->anchorMax = frt->pivot = Vector2{0.f, 0.f};
  // Four bars: bottom, top, left, right.
  const std::array<std::array<float, 4>, 4> bars = {
      {{0, 0, 1, 0}, {0, 1, 1, 1}, {0, 0, 0, 1}, {1, 0, 1, 1}}};
  for (const auto& bar : bars) {
    auto* side = GameObject::Create("Side", &frame->transform());
    auto* rt = side->AddComponent<RectTransform>();
    rt->anchorMin = {bar[0], bar[1]};
    rt->anchorMax = {bar[2], bar[3]};
    rt->pivot = {bar[0], bar[1]};
    bool horizontal = bar[1] == bar[3];
    rt->sizeDelta = horizontal ? Vector2{0.f, kRingThickness} : Vector2{kRingThickness, 0.f};
    auto* image = side->AddComponent<Image>();
    image->color = focusColor;
    image->raycastTarget = false;
  }
  root->SetActive(false);
  ring_ = root;
  return root;
}

void MenuKeyboard::PlaceRing() {
  Button* b = focused_.get();
  bool show = b && b->isActiveAndEnabled();
  if (!show) {
    if (ring_ && ring_->activeSelf()) ring_->SetActive(false);
    return;
  }
  GameObject* ring = Ring();
  auto* canvas = ring->GetComponent<Canvas>();
  auto* rt = b->gameObject()->GetComponent<RectTransform>();
  if (!canvas || !rt) return;
  float scale = canvas->scaleFactor();
  if (scale <= 0.f) return;
  Rect r = rt->screenRect();
  auto* frame = ring->transform().GetChild(0)->gameObject()->GetComponent<RectTransform>();
  frame->anchoredPosition = r.min() / scale - Vector2{kRingGap};
  frame->sizeDelta = Vector2{r.width, r.height} / scale + Vector2{2.f * kRingGap};
  if (!ring->activeSelf()) ring->SetActive(true);
}

}  // namespace mc

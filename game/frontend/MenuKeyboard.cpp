#include "game/frontend/MenuKeyboard.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFocus.h"

namespace mc {

namespace {
constexpr float kRingGap = 4.f;        // layout units between the control and the ring
constexpr float kRingThickness = 4.f;  // layout units
constexpr float kHaloThickness = 3.f;  // the dark edge that keeps the ring clear on light ground
constexpr float kStickPush = 0.5f;     // the stick counts as pushed past this
constexpr float kStickRest = 0.3f;     // and as let go below this
constexpr double kStickFirstRepeat = 0.45;  // seconds held before it repeats
constexpr double kStickRepeat = 0.18;
constexpr std::size_t kCoveredKept = 8;

RectTransform* RectOf(const Component* c) {
  return c ? c->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vector2 Centre(const Component* c) {
  auto* rt = RectOf(c);
  return rt ? rt->screenRect().center() : Vector2{0.f};
}

bool Interactable(const Component* c) {
  if (auto* b = dynamic_cast<const Button*>(c)) return b->interactable;
  if (auto* s = dynamic_cast<const Slider*>(c)) return s->interactable;
  return false;
}

// A tap on the middle of the control would reach it: on screen, and no dialog covers it.
bool Reaches(const Component* c) {
  if (!c || !c->isActiveAndEnabled() || !Interactable(c)) return false;
  UiLayout l;
  if (!RectTransform::LayoutOf(c->gameObject(), l)) return false;
  return EventSystem::HitTest(l.screen().center()) == c;
}

// "op" or "op:arg".
bool Matches(const Button* b, const std::string& binding) {
  auto colon = binding.find(':');
  if (colon == std::string::npos) return b->Binds(binding);
  return b->Binds(binding.substr(0, colon), binding.substr(colon + 1));
}

bool Within(const Component* c, const std::string& name) {
  for (const GameObject* o = c->gameObject(); o; o = o->parent())
    if (o->name == name) return true;
  return false;
}

bool Showing(const std::vector<Ref<GameObject>>& screens) {
  return std::any_of(screens.begin(), screens.end(),
                     [](const Ref<GameObject>& s) { return s && s->activeInHierarchy(); });
}

void SortReadingOrder(std::vector<Component*>& all) {
  // Rows from the top, left to right within a row.
  std::stable_sort(all.begin(), all.end(), [](Component* a, Component* b) {
    Vector2 p = Centre(a), q = Centre(b);
    if (std::abs(p.y - q.y) > 20.f) return p.y > q.y;
    return p.x < q.x;
  });
}

float StickValue(const char* axis) {
  for (const AxisBinding& a : Bindings().axes)
    if (a.axis == axis && a.pad != PadAxis::Count) {
      float v = Input::GetPadAxis(a.pad);
      return a.padInverted ? -v : v;
    }
  return 0.f;
}
}  // namespace

std::vector<Component*> MenuKeyboard::FocusableControls() {
  // What a finger could press: controls under an open dialog, or hidden behind another page of
  // the screen, are left out.
  std::vector<Component*> all;
  for (Button* b : Button::live())
    if (Reaches(b)) all.push_back(b);
  for (Slider* s : Slider::live())
    if (Reaches(s)) all.push_back(s);
  SortReadingOrder(all);
  return all;
}

std::vector<Button*> MenuKeyboard::FocusableButtons() {
  std::vector<Button*> out;
  for (Component* c : FocusableControls())
    if (auto* b = dynamic_cast<Button*>(c)) out.push_back(b);
  return out;
}

Button* MenuKeyboard::focused() const {
  return dynamic_cast<Button*>(focused_.get());
}

Component* MenuKeyboard::Primary(const std::vector<Component*>& controls) const {
  for (const auto& p : primaries) {
    Component* found = nullptr;
    for (Component* c : controls) {
      auto* b = dynamic_cast<Button*>(c);
      if (!b || !Matches(b, p.op) || (!p.within.empty() && !Within(b, p.within))) continue;
      found = c;
      if (!p.last) break;
    }
    if (found) return found;
  }
  // Otherwise the screen's first real control: a link in a text is never the one Return means.
  for (Component* c : controls) {
    auto* b = dynamic_cast<Button*>(c);
    if (!b || !b->Binds("OpenLink")) return c;
  }
  return controls.empty() ? nullptr : controls.front();
}

Component* MenuKeyboard::Landing(const std::vector<Component*>& controls) {
  // A dialog that closed gives the focus back to the control it covered.
  while (!covered_.empty()) {
    Component* c = covered_.back().get();
    if (c && std::find(controls.begin(), controls.end(), c) != controls.end()) {
      covered_.pop_back();
      return c;
    }
    if (c && c->isActiveAndEnabled() && Interactable(c)) break;  // still under a dialog
    covered_.pop_back();
  }
  return Primary(controls);
}

void MenuKeyboard::Focus(Component* c) {
  Component* before = focused_.get();
  if (before == c) return;
  if (auto* b = dynamic_cast<Button*>(before)) b->SetHovered(false);
  focused_ = c;
  UiFocus::Set(c, focusScale);
  if (auto* b = dynamic_cast<Button*>(c)) b->SetHovered(true);
}

Component* MenuKeyboard::Nearest(const std::vector<Component*>& controls, Vector2 direction) const {
  // The closest control within 45 degrees of that way, a sideways step counting four times, so
  // that a grid moves by rows and columns; only when there is none, the closest further off.
  const Vector2 from = Centre(focused_.get());
  Component* best = nullptr;
  bool bestInCone = false;
  float bestScore = 0.f;
  for (Component* c : controls) {
    Vector2 v = Centre(c) - from;
    float along = glm::dot(v, direction);
    if (along < 1.f) continue;
    float aside = std::abs(v.x * direction.y - v.y * direction.x);
    bool inCone = aside <= along;
    float score = along + 4.f * aside;
    if (!best || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
      best = c;
      bestInCone = inCone;
      bestScore = score;
    }
  }
  return best;
}

Vector2 MenuKeyboard::StickStep(bool showing) {
  Vector2 stick{StickValue("Horizontal"), StickValue("Vertical")};
  Vector2 dir{0.f};
  if (std::max(std::abs(stick.x), std::abs(stick.y)) >= kStickPush)
    dir = std::abs(stick.x) >= std::abs(stick.y) ? Vector2{stick.x > 0.f ? 1.f : -1.f, 0.f}
                                                 : Vector2{0.f, stick.y > 0.f ? 1.f : -1.f};
  else if (std::max(std::abs(stick.x), std::abs(stick.y)) > kStickRest &&
           stickHeld_ != Vector2{0.f})
    dir = stickHeld_;  // still held, between the two thresholds
  const double now = Time::unscaledTime;
  if (!showing) {
    // A stick held in play when a menu opens is not a push: it has to come back, or be held on.
    stickHeld_ = dir;
    stickRepeatAt_ = now + kStickFirstRepeat;
    return Vector2{0.f};
  }
  if (dir == Vector2{0.f}) {
    stickHeld_ = dir;
    return dir;
  }
  if (dir != stickHeld_) {
    stickHeld_ = dir;
    stickRepeatAt_ = now + kStickFirstRepeat;
    return dir;
  }
  if (now + 1e-9 < stickRepeatAt_) return Vector2{0.f};
  stickRepeatAt_ = now + kStickRepeat;
  return dir;
}

void MenuKeyboard::Back() {
  for (const auto& held : backHeld)
    if (held && held()) return;
  const auto buttons = FocusableButtons();
  for (const std::string& op : backOps)
    for (Button* b : buttons)
      if (Matches(b, op)) {
        b->Click();
        return;
      }
  if (onBackAtTop) onBackAtTop();
}

void MenuKeyboard::Update() {
  // A finger or the mouse takes over from the keys: the ring goes until the next key.
  if (Input::GetMouseButtonDown(0) ||
      std::any_of(Input::touches().begin(), Input::touches().end(),
                  [](const Touch& t) { return t.phase == TouchPhase::Began; })) {
    pointerMode_ = true;
    Focus(nullptr);
  }
  // A key the controls panel is waiting for, or the press that ended its wait, is not a menu key.
  const bool capturing = Input::capturingKeys() || Input::keyCaptureEndedThisFrame();
  const bool showing = Showing(screens);
  const Vector2 stick = StickStep(showing);
  if (!showing) {
    if (focused_) Focus(nullptr);
    PlaceRing();
    return;
  }
  Reland();
  if (capturing) {
    PlaceRing();
    return;
  }

  const bool back = Input::GetButtonDown("Cancel") || Input::GetButtonDown("UIBack");
  const bool shift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
  const bool tab = Input::GetButtonDown("UINext");
  Vector2 direction = stick;
  if (Input::GetButtonDown("UIUp")) direction = {0.f, 1.f};
  if (Input::GetButtonDown("UIDown")) direction = {0.f, -1.f};
  if (Input::GetButtonDown("UILeft")) direction = {-1.f, 0.f};
  if (Input::GetButtonDown("UIRight")) direction = {1.f, 0.f};
  const bool press = Input::GetButtonDown("Submit");
  if (!back && !tab && direction == Vector2{0.f} && !press) {
    PlaceRing();
    return;
  }
  // The key worked the menu: when play resumes, the hero does not see it as well.
  Input::DiscardStepEdges();
  if (back) {
    Back();
    Reland();
    PlaceRing();
    return;
  }
  if (pointerMode_) {
    // The first key after the mouse shows the focus where it lands; Return presses it.
    pointerMode_ = false;
    Focus(Landing(FocusableControls()));
    if (!press) {
      PlaceRing();
      return;
    }
  }
  Component* now = focused_.get();
  if (press) {
    // What the press opened or closed shows the focus where it lands at once.
    if (auto* b = dynamic_cast<Button*>(now)) b->Click();
    Reland();
  } else if (tab) {
    auto controls = FocusableControls();
    auto it = std::find(controls.begin(), controls.end(), now);
    if (it == controls.end()) {
      Focus(Primary(controls));
    } else {
      std::ptrdiff_t n = static_cast<std::ptrdiff_t>(controls.size());
      std::ptrdiff_t i = (it - controls.begin() + (shift ? -1 : 1) + n) % n;
      Focus(controls[static_cast<std::size_t>(i)]);
    }
  } else if (auto* s = dynamic_cast<Slider*>(now); s && direction.y == 0.f) {
    // Left and right change a slider by a tenth of its range.
    float step = (s->maxValue - s->minValue) * 0.1f;
    if (s->wholeNumbers) step = std::max(1.f, std::round(step));
    s->SetValue(s->value() + direction.x * step);
  } else if (Component* c = Nearest(FocusableControls(), direction)) {
    Focus(c);
  }
  PlaceRing();
}

void MenuKeyboard::Reland() {
  // A screen or dialog that opened, or closed, moves the focus to where it lands now.
  if (pointerMode_ || Reaches(focused_.get())) return;
  if (Component* gone = focused_.get(); gone && gone->isActiveAndEnabled())
    covered_.push_back(gone);
  if (covered_.size() > kCoveredKept) covered_.erase(covered_.begin());
  Focus(Landing(FocusableControls()));
}

void MenuKeyboard::OnDisable() {
  Focus(nullptr);
  covered_.clear();
  if (ring_) ring_->SetActive(false);
}

GameObject* MenuKeyboard::Ring() {
  if (ring_) return ring_.get();
  // Its own canvas above every other, so that it outlines the control without covering it: a
  // bright frame with a dark edge each side, clear on dark panels and light ones.
  auto* root = GameObject::Create("FocusRing");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 1000;
  auto* frame = GameObject::Create("Frame", &root->transform());
  auto* frt = frame->AddComponent<RectTransform>();
  frt->anchorMin = frt->anchorMax = frt->pivot = Vector2{0.f, 0.f};
  // Four bars (bottom, top, left, right) in each of three layers: outer edge, ring, inner edge.
  const std::array<std::array<float, 4>, 4> bars = {
      {{0, 0, 1, 0}, {0, 1, 1, 1}, {0, 0, 0, 1}, {1, 0, 1, 1}}};
  struct Layer {
    const char* name;
    float inset, thickness;
    Color color;
  };
  const Layer layers[] = {{"Halo", -kHaloThickness, kHaloThickness, haloColor},
                          {"Side", 0.f, kRingThickness, focusColor},
                          {"Inner", kRingThickness, kHaloThickness, haloColor}};
  for (const Layer& layer : layers) {
    for (const auto& bar : bars) {
      auto* side = GameObject::Create(layer.name, &frame->transform());
      auto* rt = side->AddComponent<RectTransform>();
      rt->anchorMin = {bar[0], bar[1]};
      rt->anchorMax = {bar[2], bar[3]};
      rt->pivot = {bar[0], bar[1]};
      const bool horizontal = bar[1] == bar[3];
      // Moved in from its edge by the inset (out, for a negative one), and shortened by it at
      // both ends so that the corners close.
      const float in = layer.inset;
      if (horizontal) {
        rt->anchoredPosition = {in, bar[1] == 0.f ? in : -in};
        rt->sizeDelta = {-2.f * in, layer.thickness};
      } else {
        rt->anchoredPosition = {bar[0] == 0.f ? in : -in, in};
        rt->sizeDelta = {layer.thickness, -2.f * in};
      }
      auto* image = side->AddComponent<Image>();
      image->color = layer.color;
      image->raycastTarget = false;
    }
  }
  root->SetActive(false);
  ring_ = root;
  return root;
}

void MenuKeyboard::PlaceRing() {
  Component* c = focused_.get();
  bool show = c && c->isActiveAndEnabled() && !pointerMode_;
  if (!show) {
    if (ring_ && ring_->activeSelf()) ring_->SetActive(false);
    return;
  }
  GameObject* ring = Ring();
  auto* canvas = ring->GetComponent<Canvas>();
  auto* rt = RectOf(c);
  if (!canvas || !rt) return;
  float scale = canvas->scaleFactor();
  if (scale <= 0.f) return;
  Rect r = rt->screenRect();
  auto* frame = ring->transform().GetChild(0)->gameObject()->GetComponent<RectTransform>();
  frame->anchoredPosition = r.min() / scale - Vector2{kRingGap + kRingThickness};
  frame->sizeDelta =
      Vector2{r.width, r.height} / scale + Vector2{2.f * (kRingGap + kRingThickness)};
  if (!ring->activeSelf()) ring->SetActive(true);
}

}  // namespace mc

/*
 * Gives each UI test a fresh world with a fixed 1280x720 screen, the sample bindings and a canvas,
 * and takes the event system and the bindings down again afterwards. Widgets hang under the canvas
 * unless a parent is given. Each input helper changes the input state and then runs one frame, so
 * its effect can be checked as soon as it returns.
 */
#include "tests/engine/ui/UiFixture.h"

namespace mc::test {

BindingTable SampleBindings() {
  BindingTable t;
  t.buttons = {{"Jump", {Key::Space}, {}}, {"Cancel", {Key::Escape}, {PadButton::Back}}};
  t.axes = {
      {"Horizontal", {Key::A, Key::Left}, {Key::D, Key::Right}, PadAxis::LeftX, false},
      {"Vertical", {Key::S, Key::Down}, {Key::W, Key::Up}, PadAxis::LeftY, true},
      {"Horizontal_Touch", {}, {}, PadAxis::RightX, false},
      {"Vertical_Touch", {}, {}, PadAxis::RightY, true},
  };
  t.ops = {{{Key::F}, {PadButton::RightShoulder}, {"fireButtonPressed"}},
           {{Key::U}, {PadButton::X}, {"pickUpButtonPressed", "StartEnginePressed"}}};
  return t;
}

UiFixture::UiFixture() {
  Screen::SetSize(1280, 720);
  Bindings() = SampleBindings();
  tw.world.AddSystem(&events);
  canvasObject = GameObject::Create("Canvas");
  canvas = canvasObject->AddComponent<Canvas>();
}

UiFixture::~UiFixture() {
  // The world holds a pointer to events, which is declared after tw and so destroyed before it;
  // the pointer must go first.
  tw.world.RemoveSystem(&events);
  Bindings() = BindingTable{};
}

GameObject* UiFixture::Element(const char* name, Vector2 pos, Vector2 size, Transform* parent) {
  auto* o = GameObject::Create(name, parent ? parent : &canvasObject->transform());
  auto* rt = o->AddComponent<RectTransform>();
  rt->Place({0, 0}, pos, size);
  // With the pivot at zero, pos is the element's bottom-left corner.
  rt->pivot = {0, 0};
  return o;
}

Button* UiFixture::MakeButton(const char* name, Vector2 pos, Vector2 size, Transform* parent) {
  auto* o = Element(name, pos, size, parent);
  o->AddComponent<Image>();
  return o->AddComponent<Button>();
}

void UiFixture::Down(Vector2 p, int f) {
  Input::PointerDown(f, p);
  tw.Frame();
}
void UiFixture::Move(Vector2 p, int f) {
  Input::PointerMove(f, p);
  tw.Frame();
}
void UiFixture::Up(Vector2 p, int f) {
  Input::PointerUp(f, p);
  tw.Frame();
}
void UiFixture::Key(mc::Key k, bool down) {
  Input::SetKey(k, down);
  tw.Frame();
}

}  // namespace mc::test

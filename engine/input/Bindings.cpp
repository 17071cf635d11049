#include "engine/input/Bindings.h"

#include <algorithm>
#include <cctype>

namespace mc {

namespace {
BindingTable MakeDefaults() {
  BindingTable t;
  t.buttons = {
      {"Jump", {Key::Space}, {}},
      {"Cancel", {Key::Escape}, {PadButton::Back}},
      {"Submit", {Key::Return}, {PadButton::Start}},
      {"Fire1", {Key::LeftCtrl}, {}},
  };
  t.axes = {
      {"Horizontal", {Key::A, Key::Left}, {Key::D, Key::Right}, PadAxis::LeftX, false},
      {"Vertical", {Key::S, Key::Down}, {Key::W, Key::Up}, PadAxis::LeftY, true},
      {"Horizontal_Touch", {}, {}, PadAxis::RightX, false},
      {"Vertical_Touch", {}, {}, PadAxis::RightY, true},
      // The flying car's lift slider: Space climbs, Shift sinks; the right trigger climbs, the
      // left one sinks.
      {"Lift", {Key::LeftShift}, {Key::Space}, PadAxis::RightTrigger, false},
      {"LiftDown", {}, {}, PadAxis::LeftTrigger, false},
  };
  // HUD buttons: the first active, interactable button bound to one of the operations is
  // pressed while the key or pad button is held.
  t.ops = {
      // Off the robot's own keys (W A S D Q E X V H J K L P G and Shift drive the hero).
      {{Key::F}, {PadButton::RightShoulder}, {"fireButtonPressed"}},
      {{Key::Z}, {PadButton::A}, {"flyButtonPressed"}},
      {{Key::R}, {PadButton::LeftShoulder}, {"rocketFireButtonPressed"}},
      {{Key::N}, {PadButton::Y}, {"equipWeaponButtonPressed"}},
      {{Key::U}, {PadButton::X}, {"pickUpButtonPressed", "StartEnginePressed"}},
      {{Key::T}, {PadButton::B}, {"AutoAimPressed"}},
      {{Key::C}, {PadButton::RightStick}, {"SwitchCarModePressed"}},
      // The car's keys: the robot is not on foot while they count.
      {{Key::V}, {}, {"RespawnCarPressed"}},
      {{Key::B}, {}, {"HandBreakPressed"}},
      {{Key::I}, {PadButton::DpadUp}, {"FlyCarForwardPressed"}},
      {{Key::K}, {PadButton::DpadDown}, {"FlyCarBackwardPressed"}},
      {{Key::J}, {PadButton::DpadLeft}, {"FlyCarLeftPressed"}},
      {{Key::L}, {PadButton::DpadRight}, {"FlyCarRightPressed"}},
      // Pause, and carry on from whichever of the level's dialogs is open (one at a time).
      {{Key::Tab},
       {PadButton::Start},
       {"ResumeClicked", "OkButtonClicked", "NextClicked", "ShowPauseDialogue"}},
      {{Key::Return}, {}, {"OkButtonClicked", "ResumeClicked", "NextClicked"}},
  };
  return t;
}
}  // namespace

BindingTable& Bindings() {
  static BindingTable table = MakeDefaults();
  return table;
}

const ButtonBinding* FindButtonBinding(std::string_view name) {
  for (auto& b : Bindings().buttons)
    if (b.name.size() == name.size() &&
        std::equal(name.begin(), name.end(), b.name.begin(), [](char x, char y) {
          return std::tolower(static_cast<unsigned char>(x)) ==
                 std::tolower(static_cast<unsigned char>(y));
        }))
      return &b;
  return nullptr;
}

}  // namespace mc

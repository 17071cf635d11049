#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

#include "engine/core/Math.h"

namespace mc {

namespace {
constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
struct State {
  std::array<bool, kKeys> held{}, down{}, up{};
  std::map<std::string, float, std::less<>> axes;
};
State& S() {
  static State s;
  return s;
}
constexpr std::array<std::string_view, kKeys> kNames = {
    "Unknown", "Escape", "Space", "Return", "Tab", "Backspace", "Up", "Down", "Left", "Right",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "F1", "F2",
    "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "LeftShift", "RightShift",
    "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt"};
std::size_t Ix(Key k) { return static_cast<std::size_t>(k); }

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
Key ButtonKey(std::string_view name) { return SameText(name, "Jump") ? Key::Space : Key::Unknown; }
}  // namespace

Key KeyFromName(std::string_view name) {
  if (SameText(name, "Esc") || SameText(name, "Back")) return Key::Escape;
  if (SameText(name, "Enter")) return Key::Return;
  for (std::size_t i = 1; i < kKeys; ++i)
    if (SameText(kNames[i], name)) return static_cast<Key>(i);
  return Key::Unknown;
}

std::string_view KeyName(Key key) { return kNames[Ix(key)]; }

bool Input::GetKey(Key k) { return S().held[Ix(k)]; }
bool Input::GetKeyDown(Key k) { return S().down[Ix(k)]; }
bool Input::GetKeyUp(Key k) { return S().up[Ix(k)]; }

bool Input::GetButton(std::string_view n) { return GetKey(ButtonKey(n)); }
bool Input::GetButtonDown(std::string_view n) { return GetKeyDown(ButtonKey(n)); }
bool Input::GetButtonUp(std::string_view n) { return GetKeyUp(ButtonKey(n)); }

float Input::GetAxis(std::string_view name) {
  auto& axes = S().axes;
  auto it = axes.find(name);
  return it == axes.end() ? 0.f : it->second;
}

void Input::SetKey(Key k, bool isDown) {
  if (k == Key::Unknown) return;
  auto& s = S();
  if (isDown && !s.held[Ix(k)]) s.down[Ix(k)] = true;
  if (!isDown && s.held[Ix(k)]) s.up[Ix(k)] = true;
  s.held[Ix(k)] = isDown;
}

void Input::SetAxis(std::string_view name, float value) {
  S().axes[std::string(name)] = math::Clamp(value, -1.f, 1.f);
}

void Input::EndFrame() {
  auto& s = S();
  s.down.fill(false);
  s.up.fill(false);
}

void Input::Reset() { S() = State{}; }

}  // namespace mc

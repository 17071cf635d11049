/*
 * Keeps one shared record of what the keys, touches, mouse, gamepad and named axes are doing, and
 * answers the game's questions from it. A device-side call wraps its change in an InputEvent,
 * tells the observer, then hands it to a Do... function that updates the record; Apply enters at
 * those same functions, so a replayed event changes the record as a live one does. Presses and
 * releases are kept twice, as edges for the frame and edges since the last fixed step, each
 * cleared on its own schedule. EndFrame has to come after the frame's readers.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/Math.h"
#include "engine/input/Bindings.h"

namespace mc {

namespace {
constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
constexpr std::size_t kPad = static_cast<std::size_t>(PadButton::Count);
constexpr std::size_t kPadAxes = static_cast<std::size_t>(PadAxis::Count);
constexpr int kMouseButtons = 3;

struct State {
  // down/up: this frame; stepDown/stepUp: since the last fixed step.
  std::array<bool, kKeys> held{}, down{}, up{}, stepDown{}, stepUp{};
  // Keys whose press a capture took: their release is swallowed too.
  std::array<bool, kKeys> swallowed{};
  bool capturing = false;
  bool captureEnded = false;  // this frame
  std::optional<Key> captured;
  std::map<std::string, float, std::less<>> axes;
  std::vector<Touch> touches;
  Vector2 mouse{0.f};
  std::array<bool, kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
  bool pad = false;
  std::array<bool, kPad> padHeld{}, padDown{}, padUp{}, padStepDown{}, padStepUp{};
  std::array<float, kPadAxes> padAxes{};
  std::function<void(const InputEvent&)> observer;
  bool muted = false;
};
// Outlives Reset: the game installs it once with its bindings.
Input::AxisReader& Reader() {
  static Input::AxisReader reader;
  return reader;
}
State& S() {
  static State s;
  return s;
}
// Indexed by the value of Key, so the order must follow the enum: Key::Space is 2 and kNames[2] is
// "Space". Recordings store these words, so renaming one leaves existing recordings with a key
// that no longer resolves.
constexpr std::array<std::string_view, kKeys> kNames = {
    "Unknown", "Escape", "Space",     "Return",     "Tab",      "Backspace", "Up",      "Down",
    "Left",    "Right",  "A",         "B",          "C",        "D",         "E",       "F",
    "G",       "H",      "I",         "J",          "K",        "L",         "M",       "N",
    "O",       "P",      "Q",         "R",          "S",        "T",         "U",       "V",
    "W",       "X",      "Y",         "Z",          "0",        "1",         "2",       "3",
    "4",       "5",      "6",         "7",          "8",        "9",         "F1",      "F2",
    "F3",      "F4",     "F5",        "F6",         "F7",       "F8",        "F9",      "F10",
    "F11",     "F12",    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt"};
constexpr std::array<std::string_view, kPad> kPadNames = {
    "A",     "B",         "X",          "Y",      "LeftShoulder", "RightShoulder", "Back",
    "Start", "LeftStick", "RightStick", "DpadUp", "DpadDown",     "DpadLeft",      "DpadRight"};
constexpr std::array<std::string_view, kPadAxes> kPadAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
std::size_t Ix(Key k) {
  return static_cast<std::size_t>(k);
}
std::size_t Ix(PadButton b) {
  return static_cast<std::size_t>(b);
}

// The lengths are compared first because std::equal reads as many characters of b as a has. The
// casts matter because std::tolower is undefined for a negative char.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// One search serves all five GetButton variants, which differ only in the predicates they pass.
// The answer is an OR over the bindings: with "Submit" on Return and Start, releasing Return
// counts as a release even while Start is still held. A name without a binding is simply false.
bool AnyBound(std::string_view name, bool (*keyPred)(Key), bool (*padPred)(PadButton)) {
  const ButtonBinding* b = FindButtonBinding(name);
  if (!b) return false;
  for (Key k : b->keys)
    if (keyPred(k)) return true;
  for (PadButton p : b->pads)
    if (padPred(p)) return true;
  return false;
}

// Finds the live touch of a finger. Ended ones stay in the list until EndFrame, so they are passed
// over here; a finger that lifts and lands again within a frame gets a second entry. The pointer
// can go stale at the next push_back.
Touch* FindTouch(int id) {
  for (auto& t : S().touches)
    if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      return &t;
  return nullptr;
}
}  // namespace

Key KeyFromName(std::string_view name) {
  if (SameText(name, "Esc") || SameText(name, "Back")) return Key::Escape;
  if (SameText(name, "Enter")) return Key::Return;
  for (std::size_t i = 1; i < kKeys; ++i)
    if (SameText(kNames[i], name)) return static_cast<Key>(i);
  return Key::Unknown;
}

std::string_view KeyName(Key key) {
  return key < Key::Count ? kNames[Ix(key)] : kNames[0];
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
  for (std::size_t i = 0; i < kPad; ++i)
    if (SameText(kPadNames[i], name)) return static_cast<PadButton>(i);
  return std::nullopt;
}

std::string_view PadButtonName(PadButton button) {
  return button < PadButton::Count ? kPadNames[Ix(button)] : std::string_view{};
}

std::optional<PadAxis> PadAxisFromName(std::string_view name) {
  for (std::size_t i = 0; i < kPadAxes; ++i)
    if (SameText(kPadAxisNames[i], name)) return static_cast<PadAxis>(i);
  return std::nullopt;
}

bool Input::GetKey(Key k) {
  return S().held[Ix(k)];
}
bool Input::GetKeyDown(Key k) {
  return S().down[Ix(k)];
}
bool Input::GetKeyUp(Key k) {
  return S().up[Ix(k)];
}
bool Input::GetKeyDownSinceStep(Key k) {
  return S().stepDown[Ix(k)];
}
bool Input::GetKeyUpSinceStep(Key k) {
  return S().stepUp[Ix(k)];
}

bool Input::GetButton(std::string_view n) {
  return AnyBound(n, &GetKey, &GetPadButton);
}
bool Input::GetButtonDown(std::string_view n) {
  return AnyBound(n, &GetKeyDown, &GetPadButtonDown);
}
bool Input::GetButtonUp(std::string_view n) {
  return AnyBound(n, &GetKeyUp, &GetPadButtonUp);
}
bool Input::GetButtonDownSinceStep(std::string_view n) {
  return AnyBound(n, &GetKeyDownSinceStep, &GetPadButtonDownSinceStep);
}
bool Input::GetButtonUpSinceStep(std::string_view n) {
  return AnyBound(n, &GetKeyUpSinceStep, &GetPadButtonUpSinceStep);
}

// Asks the game's reader first and falls back to the devices when none is installed or it returns
// nullopt. A reader that wants the raw value must call DeviceAxis, since calling GetAxis for a
// name it answers would come back to itself.
float Input::GetAxis(std::string_view name) {
  if (const AxisReader& reader = Reader())
    if (std::optional<float> v = reader(name)) return *v;
  return DeviceAxis(name);
}

// Adds the pad and the keys, then clamps. With the stick at 0.5 past the dead zone and D held,
// "Horizontal" is 1.5 and comes out as 1; A and Left together give -2 and come out as -1.
float Input::DeviceAxis(std::string_view name) {
  for (const AxisBinding& a : Bindings().axes) {
    if (!SameText(a.axis, name)) continue;
    float v = PadAxisPastDeadZone(a.pad, a.padInverted);
    for (Key k : a.negative)
      if (GetKey(k)) v -= 1.f;
    for (Key k : a.positive)
      if (GetKey(k)) v += 1.f;
    // A sum of zero counts as idle, also when opposite keys cancel out, and lets the value stored
    // by SetAxis through. Only the first binding of that name is consulted.
    if (v != 0.f) return math::Clamp(v, -1.f, 1.f);
    break;
  }
  auto& axes = S().axes;
  auto it = axes.find(name);
  return it == axes.end() ? 0.f : it->second;
}

void Input::SetAxisReader(AxisReader reader) {
  Reader() = std::move(reader);
}

// Subtracts the dead zone and stretches the rest, so the output starts from 0 at the edge instead
// of jumping. With a zone of 0.18, 0.59 becomes (0.59 - 0.18) / 0.82 = 0.5, and 1 stays 1;
// copysign does the same for negative values. The zone must stay below 1, or the division breaks
// down.
float Input::PadAxisPastDeadZone(PadAxis axis, bool inverted) {
  float v = GetPadAxis(axis);
  if (inverted) v = -v;
  const float dz = Bindings().padDeadZone;
  if (std::fabs(v) < dz) return 0.f;
  return (v - std::copysign(dz, v)) / (1.f - dz);
}

int Input::touchCount() {
  return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int i) {
  auto& t = S().touches;
  return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : Touch{};
}
const std::vector<Touch>& Input::touches() {
  return S().touches;
}
Vector2 Input::mousePosition() {
  return S().mouse;
}
bool Input::GetMouseButton(int b) {
  return b >= 0 && b < kMouseButtons && S().mouseHeld[b];
}
bool Input::GetMouseButtonDown(int b) {
  return b >= 0 && b < kMouseButtons && S().mouseDown[b];
}
bool Input::GetMouseButtonUp(int b) {
  return b >= 0 && b < kMouseButtons && S().mouseUp[b];
}

bool Input::gamepadConnected() {
  return S().pad;
}
bool Input::GetPadButton(PadButton b) {
  return b < PadButton::Count && S().padHeld[Ix(b)];
}
bool Input::GetPadButtonDown(PadButton b) {
  return b < PadButton::Count && S().padDown[Ix(b)];
}
bool Input::GetPadButtonUp(PadButton b) {
  return b < PadButton::Count && S().padUp[Ix(b)];
}
bool Input::GetPadButtonDownSinceStep(PadButton b) {
  return b < PadButton::Count && S().padStepDown[Ix(b)];
}
bool Input::GetPadButtonUpSinceStep(PadButton b) {
  return b < PadButton::Count && S().padStepUp[Ix(b)];
}
bool Input::AnyPadButtonDown() {
  const auto& d = S().padDown;
  return std::any_of(d.begin(), d.end(), [](bool x) { return x; });
}

// Drops a key left over from an earlier capture, so that TakeCapturedKey cannot hand it out for
// this one.
void Input::BeginKeyCapture() {
  S().capturing = true;
  S().captured.reset();
}
void Input::CancelKeyCapture() {
  if (S().capturing) S().captureEnded = true;
  S().capturing = false;
  S().captured.reset();
}
bool Input::capturingKeys() {
  return S().capturing;
}
bool Input::keyCaptureEndedThisFrame() {
  return S().captureEnded;
}
std::optional<Key> Input::TakeCapturedKey() {
  return std::exchange(S().captured, std::nullopt);
}

void Input::DiscardStepEdges() {
  auto& s = S();
  s.stepDown.fill(false);
  s.stepUp.fill(false);
  s.padStepDown.fill(false);
  s.padStepUp.fill(false);
}
float Input::GetPadAxis(PadAxis a) {
  return a < PadAxis::Count ? S().padAxes[static_cast<std::size_t>(a)] : 0.f;
}

namespace {
void DoSetPadButton(PadButton b, bool isDown);
void DoPointerMove(int id, Vector2 p);

InputEvent Event(InputEvent::Kind kind, int code = 0, bool down = false,
                 Vector2 value = Vector2{0.f}, std::string axis = {}) {
  InputEvent e;
  e.kind = kind;
  e.code = code;
  e.down = down;
  e.value = value;
  e.axis = std::move(axis);
  return e;
}

void DoSetKey(Key k, bool isDown) {
  if (k == Key::Unknown || k >= Key::Count) return;
  auto& s = S();
  const std::size_t i = Ix(k);
  // A captured key is not held either, so that nothing reacts to it at all.
  if (!isDown && std::exchange(s.swallowed[i], false)) return;
  // A report that changes nothing makes no edge. Standing before the capture test, it also keeps a
  // key that was already held from being captured by a repeated press report.
  if (isDown == s.held[i]) return;
  if (isDown && s.capturing) {
    s.capturing = false;
    s.captureEnded = true;
    s.captured = k;
    s.swallowed[i] = true;
    return;
  }
  // A press and release between two EndFrame calls leave held false but both edges set, so a quick
  // tap is not lost.
  s.held[i] = isDown;
  (isDown ? s.down : s.up)[i] = true;
  (isDown ? s.stepDown : s.stepUp)[i] = true;
}

void DoSetAxis(std::string_view name, float value) {
  S().axes[std::string(name)] = math::Clamp(value, -1.f, 1.f);
}

void DoPointerDown(int id, Vector2 p) {
  if (FindTouch(id)) {  // a lost up event: treat as a move
    DoPointerMove(id, p);
    return;
  }
  S().touches.push_back(Touch{id, p, Vector2{0.f}, TouchPhase::Began});
}

// Deltas add up within a frame: moves from x 10 to 12 and on to 15 leave a delta of 5. A touch
// that began this frame stays Began, so a reader that polls once a frame does not miss its start.
void DoPointerMove(int id, Vector2 p) {
  Touch* t = FindTouch(id);
  if (!t) return;
  t->deltaPosition += p - t->position;
  t->position = p;
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void DoPointerUp(int id, Vector2 p) {
  Touch* t = FindTouch(id);
  if (!t) return;
  t->deltaPosition += p - t->position;
  t->position = p;
  t->phase = TouchPhase::Ended;
}

void DoSetMousePosition(Vector2 p) {
  S().mouse = p;
  DoPointerMove(0, p);
}

void DoSetMouseButton(int b, bool isDown) {
  if (b < 0 || b >= kMouseButtons) return;
  auto& s = S();
  if (isDown == s.mouseHeld[b]) return;
  (isDown ? s.mouseDown : s.mouseUp)[b] = true;
  s.mouseHeld[b] = isDown;
  if (b != 0) return;  // the left button is finger 0
  // The finger lands where the mouse was last reported, so a position has to be sent before the
  // button that goes with it.
  if (isDown)
    DoPointerDown(0, s.mouse);
  else
    DoPointerUp(0, s.mouse);
}

void DoSetGamepadConnected(bool c) {
  auto& s = S();
  s.pad = c;
  // Losing the pad releases its held buttons through DoSetPadButton, so readers get the release
  // edges too, and centres the axes, which would otherwise keep their last values.
  if (!c) {
    for (std::size_t i = 0; i < kPad; ++i)
      if (s.padHeld[i]) DoSetPadButton(static_cast<PadButton>(i), false);
    s.padAxes.fill(0.f);
  }
}

void DoSetPadButton(PadButton b, bool isDown) {
  if (b >= PadButton::Count) return;
  auto& s = S();
  const std::size_t i = Ix(b);
  if (isDown == s.padHeld[i]) return;
  s.padHeld[i] = isDown;
  (isDown ? s.padDown : s.padUp)[i] = true;
  (isDown ? s.padStepDown : s.padStepUp)[i] = true;
}

void DoSetPadAxis(PadAxis a, float v) {
  if (a >= PadAxis::Count) return;
  S().padAxes[static_cast<std::size_t>(a)] = math::Clamp(v, -1.f, 1.f);
}

// Runs before the change is applied, so an observer that queries Input still sees the state before
// the event.
void Notify(const InputEvent& e) {
  if (S().observer) S().observer(e);
}

// The device side, told to the observer; nothing while the devices are muted.
bool Heard(const InputEvent& e) {
  if (S().muted) return false;
  Notify(e);
  return true;
}
}  // namespace

void Input::SetKey(Key k, bool down) {
  // Checked before the observer hears of it: a recorded "Unknown" key would be refused when the
  // recording is read back.
  if (k == Key::Unknown || k >= Key::Count) return;
  if (Heard(Event(InputEvent::Kind::Key, static_cast<int>(k), down))) DoSetKey(k, down);
}

void Input::SetAxis(std::string_view name, float value) {
  Notify(Event(InputEvent::Kind::Axis, 0, false, {value, 0.f}, std::string(name)));
  DoSetAxis(name, value);
}

void Input::PointerDown(int id, Vector2 p) {
  if (Heard(Event(InputEvent::Kind::PointerDown, id, false, p))) DoPointerDown(id, p);
}

void Input::PointerMove(int id, Vector2 p) {
  if (Heard(Event(InputEvent::Kind::PointerMove, id, false, p))) DoPointerMove(id, p);
}

void Input::PointerUp(int id, Vector2 p) {
  if (Heard(Event(InputEvent::Kind::PointerUp, id, false, p))) DoPointerUp(id, p);
}

void Input::SetMousePosition(Vector2 p) {
  if (Heard(Event(InputEvent::Kind::MouseMove, 0, false, p))) DoSetMousePosition(p);
}

void Input::SetMouseButton(int b, bool down) {
  if (Heard(Event(InputEvent::Kind::MouseButton, b, down))) DoSetMouseButton(b, down);
}

void Input::SetGamepadConnected(bool c) {
  if (Heard(Event(InputEvent::Kind::PadConnected, 0, c))) DoSetGamepadConnected(c);
}

void Input::SetPadButton(PadButton b, bool down) {
  if (Heard(Event(InputEvent::Kind::PadButton, static_cast<int>(b), down))) DoSetPadButton(b, down);
}

void Input::SetPadAxis(PadAxis a, float v) {
  if (Heard(Event(InputEvent::Kind::PadAxis, static_cast<int>(a), false, {v, 0.f})))
    DoSetPadAxis(a, v);
}

void Input::NoteFocusLost() {
  Heard(Event(InputEvent::Kind::FocusLost));
}

void Input::SetObserver(std::function<void(const InputEvent&)> observer) {
  S().observer = std::move(observer);
}

// Leaves the record as it is: a key held at the moment of muting stays held until Apply releases
// it or Reset clears it.
void Input::MuteDevices(bool muted) {
  S().muted = muted;
}

// Skips both the observer and the mute, so a replay is not recorded again and works with the
// devices muted.
void Input::Apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::Key:
      DoSetKey(static_cast<Key>(e.code), e.down);
      break;
    case K::Axis:
      DoSetAxis(e.axis, e.value.x);
      break;
    case K::PointerDown:
      DoPointerDown(e.code, e.value);
      break;
    case K::PointerMove:
      DoPointerMove(e.code, e.value);
      break;
    case K::PointerUp:
      DoPointerUp(e.code, e.value);
      break;
    case K::MouseMove:
      DoSetMousePosition(e.value);
      break;
    case K::MouseButton:
      DoSetMouseButton(e.code, e.down);
      break;
    case K::PadConnected:
      DoSetGamepadConnected(e.down);
      break;
    case K::PadButton:
      DoSetPadButton(static_cast<PadButton>(e.code), e.down);
      break;
    case K::PadAxis:
      DoSetPadAxis(static_cast<PadAxis>(e.code), e.value.x);
      break;
    case K::FocusLost:
      break;  // nothing of Input's own: the window's owner lets go of the UI
  }
}

void Input::EndFixedStep() {
  DiscardStepEdges();
}

// Held states, axis values and the mouse position carry over, and the since-step edges wait for
// DiscardStepEdges.
void Input::EndFrame() {
  auto& s = S();
  s.captureEnded = false;
  s.down.fill(false);
  s.up.fill(false);
  s.mouseDown.fill(false);
  s.mouseUp.fill(false);
  s.padDown.fill(false);
  s.padUp.fill(false);
  std::erase_if(s.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2{0.f};
  }
}

// Also removes the observer and lifts the mute, since both live in State. Held keys vanish without
// a release edge.
void Input::Reset() {
  S() = State{};
}

}  // namespace mc

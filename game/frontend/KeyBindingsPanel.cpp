/*
 * Lets the player move an action to another key. The panel is idle while capturing_ is empty;
 * otherwise it waits for a key for the action named there. RebindClicked begins the capture in
 * Input, Update polls for the result, and Apply hands the key to ControlSettings and words the
 * outcome. StopCapture is the way out without a key, shared by cancelling, resetting, going back
 * and disabling. Refresh redraws the rows from the current scheme and capturing_, so it has to run
 * after either changes.
 */
#include "game/frontend/KeyBindingsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/services/SoundManager.h"
#include "game/state/ControlSettings.h"

namespace mc {

namespace {
const char* kHint = "Select an action, then press its new key.";

std::string LabelOf(const std::string& action) {
  const ControlAction* a = ControlSettings::Current().Find(action);
  // An action the scheme does not know is shown by its id.
  return a ? a->label : action;
}
}  // namespace

std::string KeyBindingsPanel::PadLabel(PadButton b) {
  switch (b) {
    case PadButton::LeftShoulder:
      return "LB";
    case PadButton::RightShoulder:
      return "RB";
    case PadButton::LeftStick:
      return "LS";
    case PadButton::RightStick:
      return "RS";
    case PadButton::DpadUp:
      return "D-pad up";
    case PadButton::DpadDown:
      return "D-pad down";
    case PadButton::DpadLeft:
      return "D-pad left";
    case PadButton::DpadRight:
      return "D-pad right";
    default:
      return std::string(PadButtonName(b));
  }
}

void KeyBindingsPanel::OnEnable() {
  capturing_.clear();
  Refresh();
  if (hintText) hintText->text = kHint;
  if (messageText) messageText->text.clear();
}

void KeyBindingsPanel::OnDisable() {
  StopCapture();
}

void KeyBindingsPanel::Open() {
  SoundManager::Click();
  gameObject()->SetActive(true);
}

void KeyBindingsPanel::Update() {
  if (capturing_.empty()) return;
  // A pad has no key to give: any of its buttons gives up (but not the press that selected the
  // row, seen in the same frame).
  if (Time::frameCount != captureFrame_ && Input::AnyPadButtonDown()) {
    StopCapture();
    return;
  }
  if (auto key = Input::TakeCapturedKey()) {
    // Escape arrives as a captured key like the others and is caught here, so this panel cannot
    // bind it to an action.
    if (*key == Key::Escape)
      StopCapture();
    else
      Apply(*key);
  }
}

void KeyBindingsPanel::RebindClicked(const std::string& action) {
  SoundManager::Click();
  // A second press on the waiting row cancels. A press on another row ends the first capture below
  // and then begins its own.
  if (capturing_ == action) {
    StopCapture();
    return;
  }
  StopCapture();
  capturing_ = action;
  captureFrame_ = Time::frameCount;
  Input::BeginKeyCapture();
  Refresh();
  if (hintText) hintText->text = "Press the new key for " + LabelOf(action) + ". Esc cancels.";
  if (messageText) messageText->text.clear();
}

void KeyBindingsPanel::ResetClicked() {
  SoundManager::Click();
  StopCapture();
  ControlSettings::ResetToDefaults();
  Refresh();
  Say("Default keys restored.", goodColor);
}

void KeyBindingsPanel::BackClicked() {
  SoundManager::Click();
  StopCapture();
  gameObject()->SetActive(false);
}

void KeyBindingsPanel::StopCapture() {
  // A repeated call does nothing: after BackClicked has stopped the capture, the one from
  // OnDisable returns here.
  if (capturing_.empty()) return;
  // Cleared before Refresh, which would otherwise still draw the row as waiting.
  capturing_.clear();
  Input::CancelKeyCapture();
  Refresh();
  if (hintText) hintText->text = kHint;
}

void KeyBindingsPanel::Apply(Key key) {
  // Copied before the clear, because Rebind and the message still need the id. Input's capture
  // needs no cancelling here, since Update has already taken the key.
  std::string action = capturing_;
  capturing_.clear();
  auto change = ControlSettings::Rebind(action, key);
  Refresh();
  if (hintText) hintText->text = kHint;
  const std::string name(KeyName(key));
  const std::string label = LabelOf(action);
  using Kind = ControlScheme::Change::Kind;
  switch (change.kind) {
    case Kind::Moved:
      Say(label + " is now " + name + ".", goodColor);
      break;
    case Kind::Swapped:
      // Names both sides of the swap: if Jump on Space takes F from Reload, the line reads "Jump
      // is now F; Reload takes Space."
      Say(label + " is now " + name + "; " + change.other->label + " takes " +
              std::string(KeyName(change.other->keys.front())) + ".",
          goodColor);
      break;
    case Kind::Refused:
      Say(name + " already does " + change.other->label + ": choose another key.", refusedColor);
      break;
    case Kind::Unchanged:
      Say(label + " stays on " + name + ".", goodColor);
      break;
    // Adds no message; the line stays empty, as RebindClicked left it.
    case Kind::NoSuchAction:
      break;
  }
}

void KeyBindingsPanel::Refresh() {
  const ControlScheme& scheme = ControlSettings::Current();
  for (Row& row : rows) {
    // Null when the scheme lacks the row's action; its key and pad texts are then blank unless the
    // row is waiting. Of several keys or pad buttons only the first is shown, and an action with
    // an axis but no button reads "Stick".
    const ControlAction* a = scheme.Find(row.action);
    bool waiting = row.action == capturing_;
    if (row.keyText)
      row.keyText->text = waiting                 ? "..."
                          : a && !a->keys.empty() ? std::string(KeyName(a->keys[0]))
                                                  : "";
    if (row.padText)
      row.padText->text = !a                 ? ""
                          : !a->pads.empty() ? PadLabel(a->pads[0])
                          : !a->axis.empty() ? "Stick"
                                             : "";
    if (Button* b = row.button.get())
      if (Image* image = b->graphic()) image->color = waiting ? capturingColor : rowColor;
  }
}

void KeyBindingsPanel::Say(const std::string& line, const Color& color) {
  if (!messageText) return;
  messageText->text = line;
  messageText->color = color;
}

}  // namespace mc

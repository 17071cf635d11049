#pragma once
// The accessibility rows of the settings dialog: each row shows one option's value and a press
// moves it to the next (on and off; the UI sizes in turn). A change is stored at once and, for
// the UI size, applied at once, so the dialog itself shows it.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "game/state/AccessibilityOptions.h"

namespace mc {

class AccessibilitySettings : public Behaviour {
 public:
  // One row, filled in by the scene: the option's id (see Options) and its value's text.
  struct Row {
    std::string option;
    Ref<Text> valueText;
  };
  std::vector<Row> rows;

  struct Option {
    const char* id;
    const char* label;
  };
  // "colourBlindAim", "uiScale", "subtitles", "cameraShake", "fireButton", as the rows show them.
  static const std::vector<Option>& Options();
  // What the row of `option` shows for `o` ("On", "115%", "Reduced", "Toggle").
  static std::string ValueText(const AccessibilityOptions& o, const std::string& option);
  // `o` with `option` moved to its next value.
  static AccessibilityOptions Next(AccessibilityOptions o, const std::string& option);

  void OnEnable() override;
  // A row's press.
  void OptionClicked(const std::string& option);

 private:
  void Refresh();
};

}  // namespace mc

/*
 * Shows the stored accessibility options in the dialog's rows and moves one of them on at each
 * press. Options are addressed by string ids, which Options, ValueText and Next must spell alike.
 * A press takes the stored options, changes a copy through Next, stores and applies it; Refresh
 * then reads the store again, so the rows show what was kept and not a copy held here.
 */
#include "game/frontend/AccessibilitySettings.h"

#include <algorithm>

#include "game/services/SoundManager.h"

namespace mc {

const std::vector<AccessibilitySettings::Option>& AccessibilitySettings::Options() {
  static const std::vector<Option> kOptions = {{"colourBlindAim", "Colour-blind aim"},
                                               {"uiScale", "Interface size"},
                                               {"subtitles", "Subtitles"},
                                               {"cameraShake", "Camera shake"},
                                               {"fireButton", "Fire button"}};
  return kOptions;
}

std::string AccessibilitySettings::ValueText(const AccessibilityOptions& o,
                                             const std::string& option) {
  if (option == "colourBlindAim") return o.colourBlindAim ? "On" : "Off";
  if (option == "uiScale") return std::to_string(o.uiScalePercent) + "%";
  if (option == "subtitles") return o.subtitles ? "On" : "Off";
  // The flag records the reduction, not the shake, so true reads "Reduced".
  if (option == "cameraShake") return o.reducedCameraShake ? "Reduced" : "Full";
  if (option == "fireButton") return o.holdToToggleFire ? "Toggle" : "Hold";
  // An unknown id shows an empty value; Next likewise returns the options unchanged for it.
  return "";
}

AccessibilityOptions AccessibilitySettings::Next(AccessibilityOptions o,
                                                 const std::string& option) {
  if (option == "colourBlindAim") o.colourBlindAim = !o.colourBlindAim;
  if (option == "subtitles") o.subtitles = !o.subtitles;
  if (option == "cameraShake") o.reducedCameraShake = !o.reducedCameraShake;
  if (option == "fireButton") o.holdToToggleFire = !o.holdToToggleFire;
  if (option == "uiScale") {
    const auto& sizes = AccessibilityOptions::kUiScales;
    auto it = std::find(sizes.begin(), sizes.end(), o.uiScalePercent);
    // The last size wraps round to the first, and a stored size that is not in the list also
    // restarts there. The test for end() must come first, because it + 1 is not valid on end().
    o.uiScalePercent = it == sizes.end() || it + 1 == sizes.end() ? sizes.front() : *(it + 1);
  }
  return o;
}

void AccessibilitySettings::OnEnable() {
  Refresh();
}

void AccessibilitySettings::OptionClicked(const std::string& option) {
  SoundManager::Click();
  Next(AccessibilityOptions::Stored(), option).Store();
  AccessibilityOptions::Apply();
  Refresh();
}

void AccessibilitySettings::Refresh() {
  const AccessibilityOptions o = AccessibilityOptions::Stored();
  for (Row& row : rows)
    if (row.valueText) row.valueText->text = ValueText(o, row.option);
}

}  // namespace mc

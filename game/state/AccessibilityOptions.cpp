#include "game/state/AccessibilityOptions.h"

#include <algorithm>

#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Canvas.h"

namespace mc {

namespace {
bool Flag(const std::string& key, bool byDefault) {
  return PlayerPrefs::GetInt(key, byDefault ? 1 : 0) != 0;
}
}  // namespace

AccessibilityOptions AccessibilityOptions::Stored() {
  AccessibilityOptions o;
  o.colourBlindAim = Flag(colourBlindAimKey, o.colourBlindAim);
  int scale = PlayerPrefs::GetInt(uiScaleKey, o.uiScalePercent);
  // A size the settings never offer (an edited file) is the designed size.
  if (std::find(kUiScales.begin(), kUiScales.end(), scale) != kUiScales.end())
    o.uiScalePercent = scale;
  o.subtitles = Flag(subtitlesKey, o.subtitles);
  o.reducedCameraShake = Flag(reducedCameraShakeKey, o.reducedCameraShake);
  o.holdToToggleFire = Flag(holdToToggleFireKey, o.holdToToggleFire);
  return o;
}

void AccessibilityOptions::Store() const {
  PlayerPrefs::SetInt(colourBlindAimKey, colourBlindAim ? 1 : 0);
  PlayerPrefs::SetInt(uiScaleKey, uiScalePercent);
  PlayerPrefs::SetInt(subtitlesKey, subtitles ? 1 : 0);
  PlayerPrefs::SetInt(reducedCameraShakeKey, reducedCameraShake ? 1 : 0);
  PlayerPrefs::SetInt(holdToToggleFireKey, holdToToggleFire ? 1 : 0);
}

void AccessibilityOptions::Apply() {
  Canvas::SetPlayerScale(Stored().uiScale());
}

AimLook AccessibilityOptions::aimLook() const {
  if (!colourBlindAim)
    return AimLook{.idle = Color::White(),
                   .onTarget = Color{0.95f, 0.22f, 0.18f, 1.f},
                   .hit = Color{1.f, 0.80f, 0.25f, 1.f},
                   .kill = Color{0.95f, 0.22f, 0.18f, 1.f},
                   .shapeCues = false};
  // From the Okabe-Ito palette, which stays distinct with red-, green- or blue-weak sight: yellow
  // on a target, sky blue for a hit, vermilion for a kill; and each state has its shape.
  return AimLook{.idle = Color::White(),
                 .onTarget = Color{0.94f, 0.89f, 0.26f, 1.f},
                 .hit = Color{0.34f, 0.71f, 0.91f, 1.f},
                 .kill = Color{0.84f, 0.37f, 0.f, 1.f},
                 .shapeCues = true};
}

}  // namespace mc

#pragma once
// The player's accessibility choices, stored with the other settings as whole numbers and read
// with a default each time (a missing or damaged value is the default):
//
//   "ColourBlindAim"      1: the cross-hair and the hit markers take colours that stay apart in
//                         every common colour-vision deficiency, and each state has a shape of
//                         its own as well (aimLook); default 0
//   "UiScale"             text and buttons in percent of their designed size: 100, 115 or 125
//                         (the canvases' scale); default 100
//   "Subtitles"           1: the lines of cut-scene voices and the tutorial's spoken hints show
//                         on the HUD (Subtitles); default 1
//   "ReducedCameraShake"  1: camera shakes (landing dust, minigun fire) at a quarter of their
//                         amplitude; default 0
//   "HoldToToggleFire"    1: the fire button (and its key or pad button) toggles: a press starts
//                         firing and the next one stops it, where it normally fires only while
//                         held; default 0. The fire control reads it when pressed.
#include <array>
#include <string>

#include "engine/core/Color.h"

namespace mc {

// How the cross-hair and the hit markers look. With `shapeCues` no state rests on colour alone:
// on an enemy the cross-hair's open centre closes into a ring, a hit shows a diagonal cross (X)
// over the cross-hair, a kill that X inside a ring. Without it the states differ by colour only.
struct AimLook {
  Color idle;      // nothing under the aim
  Color onTarget;  // an enemy under the aim
  Color hit;       // a shot landed (the hit marker)
  Color kill;      // the shot killed its enemy
  bool shapeCues = false;
};

struct AccessibilityOptions {
  static inline const std::string colourBlindAimKey = "ColourBlindAim";
  static inline const std::string uiScaleKey = "UiScale";
  static inline const std::string subtitlesKey = "Subtitles";
  static inline const std::string reducedCameraShakeKey = "ReducedCameraShake";
  static inline const std::string holdToToggleFireKey = "HoldToToggleFire";
  // The UI sizes offered, in percent.
  static constexpr std::array<int, 3> kUiScales = {100, 115, 125};

  bool colourBlindAim = false;
  int uiScalePercent = 100;
  bool subtitles = true;
  bool reducedCameraShake = false;
  bool holdToToggleFire = false;

  // The options as stored now.
  static AccessibilityOptions Stored();
  void Store() const;
  // Makes the stored UI size the scale of every canvas of the running game (at start and after
  // a change in the settings).
  static void Apply();

  float uiScale() const { return static_cast<float>(uiScalePercent) / 100.f; }
  // What a camera shake's amplitude is multiplied by.
  float cameraShakeScale() const { return reducedCameraShake ? 0.25f : 1.f; }
  AimLook aimLook() const;
};

}  // namespace mc

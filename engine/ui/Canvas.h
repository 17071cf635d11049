#pragma once
// The root of a screen-space UI tree. Its layout units are those of the reference resolution,
// scaled to the screen so that the UI keeps its proportions at any window size.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"

namespace mc {

class Canvas : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1280.f, 720.f};
  // 0 matches the width, 1 the height, in between a logarithmic blend.
  float matchWidthOrHeight = 0.5f;
  // The canvas is never narrower than this many layout units (0: no limit): on a screen taller
  // than wide, or with a large player's UI scale, the scale drops until a row of controls laid
  // out for that width still fits side by side.
  float minimumWidth = 0.f;
  // Higher draws on top of lower.
  int sortingOrder = 0;

  // Screen pixels per layout unit: the fit to the screen times the player's UI scale.
  float scaleFactor() const;
  // The canvas size in layout units.
  Vector2 size() const;
  // A canvas under another canvas is laid out as part of its parent.
  bool isRootCanvas() const;

  // Live root canvases, back to front (sorting order, then creation order).
  static std::vector<Canvas*> RootCanvases();
  // The player's UI scale (1 as designed; 1.3 draws text and buttons 30% larger) for every
  // canvas that scales with the screen, in the current world. Clamped to 0.5 .. 2.
  static void SetPlayerScale(float scale);
  static float playerScale();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  LiveList<Canvas>::Slot live_;
};

}  // namespace mc

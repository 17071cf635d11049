#pragma once
// Easing curves for tweens, by enum or by the name a content file uses ("outQuad").
#include <optional>
#include <string_view>

namespace mc {

// clang-format off
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

// The eased fraction of `t` (clamped to 0..1): exactly 0 at 0 and 1 at 1; back and elastic
// curves overshoot in between.
float Evaluate(Ease ease, float t);

// "linear", "inQuad", "outQuad", "inOutQuad", ... "inOutBounce"; empty for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace mc

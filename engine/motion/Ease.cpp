/*
 * Looks up easing curves by enum or by name in one table and evaluates them through tweeny.
 * Evaluate and EaseName find their row with EntryOf, EaseFromName searches the names itself. The
 * table is constant, so there is no state and no order of calls to keep; a new curve needs an enum
 * value and a row here, with the array's size raised to match.
 */
#include "engine/motion/Ease.h"

#include <tweeny/easing.h>
#include <array>

namespace mc {

namespace {

using Curve = float (*)(float, float, float);

// One row of the table. The name views a string literal, so the views EaseName hands out stay
// valid for the whole run.
struct EaseEntry {
  Ease ease;
  std::string_view name;
  Curve curve;
};

// tweeny's curves, run on 0..1.
constexpr std::array<EaseEntry, 31> kEases{{
    {Ease::Linear, "linear", &tweeny::easing::linearEasing::run<float>},
    {Ease::InQuad, "inQuad", &tweeny::easing::quadraticInEasing::run<float>},
    {Ease::OutQuad, "outQuad", &tweeny::easing::quadraticOutEasing::run<float>},
    {Ease::InOutQuad, "inOutQuad", &tweeny::easing::quadraticInOutEasing::run<float>},
    {Ease::InCubic, "inCubic", &tweeny::easing::cubicInEasing::run<float>},
    {Ease::OutCubic, "outCubic", &tweeny::easing::cubicOutEasing::run<float>},
    {Ease::InOutCubic, "inOutCubic", &tweeny::easing::cubicInOutEasing::run<float>},
    {Ease::InQuart, "inQuart", &tweeny::easing::quarticInEasing::run<float>},
    {Ease::OutQuart, "outQuart", &tweeny::easing::quarticOutEasing::run<float>},
    {Ease::InOutQuart, "inOutQuart", &tweeny::easing::quarticInOutEasing::run<float>},
    {Ease::InQuint, "inQuint", &tweeny::easing::quinticInEasing::run<float>},
    {Ease::OutQuint, "outQuint", &tweeny::easing::quinticOutEasing::run<float>},
    {Ease::InOutQuint, "inOutQuint", &tweeny::easing::quinticInOutEasing::run<float>},
    {Ease::InSine, "inSine", &tweeny::easing::sinusoidalInEasing::run<float>},
    {Ease::OutSine, "outSine", &tweeny::easing::sinusoidalOutEasing::run<float>},
    {Ease::InOutSine, "inOutSine", &tweeny::easing::sinusoidalInOutEasing::run<float>},
    {Ease::InExpo, "inExpo", &tweeny::easing::exponentialInEasing::run<float>},
    {Ease::OutExpo, "outExpo", &tweeny::easing::exponentialOutEasing::run<float>},
    {Ease::InOutExpo, "inOutExpo", &tweeny::easing::exponentialInOutEasing::run<float>},
    {Ease::InCirc, "inCirc", &tweeny::easing::circularInEasing::run<float>},
    {Ease::OutCirc, "outCirc", &tweeny::easing::circularOutEasing::run<float>},
    {Ease::InOutCirc, "inOutCirc", &tweeny::easing::circularInOutEasing::run<float>},
    {Ease::InBack, "inBack", &tweeny::easing::backInEasing::run<float>},
    {Ease::OutBack, "outBack", &tweeny::easing::backOutEasing::run<float>},
    {Ease::InOutBack, "inOutBack", &tweeny::easing::backInOutEasing::run<float>},
    {Ease::InElastic, "inElastic", &tweeny::easing::elasticInEasing::run<float>},
    {Ease::OutElastic, "outElastic", &tweeny::easing::elasticOutEasing::run<float>},
    {Ease::InOutElastic, "inOutElastic", &tweeny::easing::elasticInOutEasing::run<float>},
    {Ease::InBounce, "inBounce", &tweeny::easing::bounceInEasing::run<float>},
    {Ease::OutBounce, "outBounce", &tweeny::easing::bounceOutEasing::run<float>},
    {Ease::InOutBounce, "inOutBounce", &tweeny::easing::bounceInOutEasing::run<float>},
}};

// Searches by value instead of indexing, so the rows needn't follow the enum's order.
const EaseEntry& EntryOf(Ease ease) {
  for (const auto& e : kEases)
    if (e.ease == ease) return e;
  // A value without a row falls back to the first one, so linear has to stay on top.
  return kEases[0];
}

}  // namespace

// The lower test is written as a negation so that NaN, which fails every comparison, also gives 0
// and doesn't reach the curve.
float Evaluate(Ease ease, float t) {
  // The curves' own end values are a hair off for some (exponential), and a tween must land
  // exactly on its target.
  if (!(t > 0.f)) return 0.f;
  if (t >= 1.f) return 1.f;
  // Running the curve from 0 to 1 makes its result a fraction the caller can scale: InQuad at 0.5
  // gives 0.25, which puts a tween from 10 to 20 at 12.5.
  return EntryOf(ease).curve(t, 0.f, 1.f);
}

// The match is exact, including case: "outQuad" is found, "OutQuad" is not.
std::optional<Ease> EaseFromName(std::string_view name) {
  for (const auto& e : kEases)
    if (e.name == name) return e.ease;
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  return EntryOf(ease).name;
}

}  // namespace mc

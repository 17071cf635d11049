#include "game/flow/LoadingProgress.h"

#include <cstddef>

#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace mc {

namespace {
// Which tip shows next, over the whole run: every loading screen moves it on by one.
std::size_t nextTip = 0;
}  // namespace

float LoadingProgress::progress() const {
  return seconds > 0.f ? math::Clamp01(elapsed_ / seconds) : 1.f;
}

void LoadingProgress::OnEnable() {
  elapsed_ = 0.f;
  ShowBar();
  if (tip && !tips.empty()) tip->text = tips[nextTip++ % tips.size()];
}

void LoadingProgress::Update() {
  elapsed_ += Time::deltaTime;
  ShowBar();
}

void LoadingProgress::ShowBar() {
  if (!bar) return;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->fillOrigin = 0;
  bar->fillAmount = progress();
}

}  // namespace mc

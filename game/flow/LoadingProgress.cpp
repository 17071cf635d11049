#include "game/flow/LoadingProgress.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace mc {

namespace {
// Which tip shows next, over the whole run: every loading screen moves it on by one.
std::size_t nextTip = 0;
// The cover on screen last: which one, the last frame it showed and the tip it gave.
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
std::uint64_t lastCoverFrame = kNever;
int lastCover = 0;
std::string lastTip;

// Another cover that comes while one shows, or the frame after (the reload's cover, then the
// reloaded level's), takes over from it: one wait, one tip.
bool TakesOver(int cover) {
  return lastCoverFrame != kNever && cover != lastCover && Time::frameCount <= lastCoverFrame + 1 &&
         !lastTip.empty();
}
}  // namespace

float LoadingProgress::progress() const {
  return seconds > 0.f ? math::Clamp01(elapsed_ / seconds) : 1.f;
}

void LoadingProgress::OnEnable() {
  elapsed_ = 0.f;
  ShowBar();
  if (tip && !tips.empty())
    tip->text = TakesOver(GetInstanceID()) ? lastTip : tips[nextTip++ % tips.size()];
  lastTip = tip ? tip->text : std::string();
  Showing();
}

void LoadingProgress::Update() {
  elapsed_ += Time::deltaTime;
  ShowBar();
  Showing();
}

void LoadingProgress::Showing() {
  lastCover = GetInstanceID();
  lastCoverFrame = Time::frameCount;
}

void LoadingProgress::ShowBar() {
  if (!bar) return;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->fillOrigin = 0;
  bar->fillAmount = progress();
}

}  // namespace mc

/*
 * Moves a node along its own timeline: GoTo turns a time into a loop and a place within it,
 * reports the loops passed and writes values through Render. A plain tween eases a fraction and
 * calls `apply`; a sequence gives the time to RenderItems, which calls GoTo on its steps.
 * Callbacks may kill the node, so `killed` is tested again before more work is done.
 */
#include "engine/motion/detail/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mc::motion_detail {

namespace {
// Summed frame times fall a hair short of round values: 60 frames of 1/60 s make 1 s.
constexpr double kSlack = 1e-6;
}  // namespace

double TweenNode::Total() const {
  const double len = LoopLength();
  if (len <= 0.0) return delay;  // an empty tween loops no time at all
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return delay + len * std::max(loops, 1);
}

bool TweenNode::Gone() const {
  return (hasTarget && !target) || (hasLink && !link);
}

// upper_bound puts a step behind those with the same time, so they run in the order they were
// added.
void TweenNode::AddItem(Item item) {
  const double end = item.at + (item.node ? item.node->Total() : 0.0);
  auto pos = std::upper_bound(items.begin(), items.end(), item.at,
                              [](double at, const Item& i) { return at < i.at; });
  items.insert(pos, std::move(item));
  length = std::max({length, end, cursor});
}

void TweenNode::GoTo(double p) {
  if (killed) return;
  const double total = Total();
  p = std::clamp(p, 0.0, total);
  if (p + kSlack >= total) p = total;
  if (started && p == position) return;
  const bool forward = p >= position;
  position = p;
  if (Gone()) {
    // Time goes on (a sequence keeps its beat) but nothing of the target is touched.
    if (p >= total) completed = true;
    return;
  }
  if (p + kSlack < delay) {
    if (started && !forward) Render(0, 0.0);
    return;
  }
  // The start value is read once, so later loops replay from the same one.
  if (!started) {
    started = true;
    if (capture) capture();
    if (onStart) onStart();
    if (killed) return;
  }

  const double len = LoopLength();
  const double local = std::max(0.0, p - delay);
  long long loop = 0;
  double within = 0.0;
  if (len > 0.0) {
    const long long last = loops < 0 ? std::numeric_limits<long long>::max() : loops - 1;
    // With len 2 and 3 loops, local 5 gives loop 2, within 1. Local 6 would give loop 3; the cap
    // at `last` keeps it at loop 2, within 2, the end of the final loop.
    double q = std::floor((local + kSlack) / len);
    loop = q >= static_cast<double>(last) ? last : static_cast<long long>(q);
    within = std::clamp(local - static_cast<double>(loop) * len, 0.0, len);
  }
  if (forward) {
    // One long step may pass several loops; each still gets its end values and its callback.
    while (loopsDone < loop) {
      FinishLoop(static_cast<int>(loopsDone % 2));
      ++loopsDone;
      if (killed) return;
    }
  } else {
    loopsDone = std::min<long long>(loopsDone, loop);
    if (p < total) completed = false;
  }
  Render(static_cast<int>(loop % 2), within);
  if (onUpdate) onUpdate();
  if (killed) return;
  if (p >= total && !completed) {
    completed = true;
    if (onStepComplete) onStepComplete();
    if (killed) return;
    if (onComplete) onComplete();
  }
}

void TweenNode::FinishLoop(int parity) {
  Render(parity, LoopLength());
  if (onStepComplete) onStepComplete();
  if (killed || !isSequence) return;
  const bool nextBackwards = loopType == TweenLoop::Yoyo && parity == 0;
  if (loopType == TweenLoop::Restart) RenderItems(0.0);  // back to the start values
  // A loop played forwards meets its callbacks again from its start.
  if (!nextBackwards) inLoop = -1.0;
}

void TweenNode::Render(int parity, double within) {
  const double len = LoopLength();
  const bool backwards = loopType == TweenLoop::Yoyo && parity == 1;
  if (isSequence) {
    RenderItems(backwards ? len - within : within);
    return;
  }
  // A loop without length shows its end value at once. Mirroring before the ease makes the way
  // back retrace the same curve.
  float fraction = len > 0.0 ? static_cast<float>(within / len) : 1.f;
  if (backwards) fraction = 1.f - fraction;
  if (apply) apply(Evaluate(ease, fraction));
}

void TweenNode::RenderItems(double t) {
  if (t >= inLoop) {
    const double from = inLoop;
    for (std::size_t i = 0; i < items.size(); ++i) {
      Item& item = items[i];
      if (item.callback) {
        // The window leaves out `from` and includes `t`, so a callback on a frame boundary runs
        // once, not in both frames.
        if (from + kSlack < item.at && item.at <= t + kSlack) item.callback();
      } else if (t + kSlack >= item.at || item.node->started) {
        item.node->GoTo(std::max(0.0, t - item.at));
      }
      if (killed) return;
    }
  } else {
    // Last step first: where two steps change the same property, the earlier one writes last and
    // its value stands.
    for (std::size_t i = items.size(); i-- > 0;) {
      Item& item = items[i];
      if (item.node && item.node->started) item.node->GoTo(std::max(0.0, t - item.at));
    }
  }
  inLoop = t;
}

}  // namespace mc::motion_detail

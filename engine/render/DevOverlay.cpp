/*
 * Keeps a sliding window of frame and work times and answers their averages and the worst frame,
 * all 0 before the first frame.
 */
#include "engine/render/DevOverlay.h"

#include <algorithm>
#include <numeric>

namespace mc {

namespace {
void Push(std::vector<float>& v, float x) {
  // Drops the oldest value before adding, so the list stays in time order and never outgrows
  // kHistory.
  if (v.size() >= DevOverlay::kHistory) v.erase(v.begin());
  v.push_back(x);
}
float Average(const std::vector<float>& v) {
  return v.empty() ? 0.f : std::accumulate(v.begin(), v.end(), 0.f) / static_cast<float>(v.size());
}
}  // namespace

void DevOverlay::AddFrame(float frameMs, float workMs) {
  Push(frames_, frameMs);
  Push(work_, workMs);
}

float DevOverlay::averageMs() const {
  return Average(frames_);
}

float DevOverlay::averageWorkMs() const {
  return Average(work_);
}

float DevOverlay::worstMs() const {
  return frames_.empty() ? 0.f : *std::max_element(frames_.begin(), frames_.end());
}

}  // namespace mc

#pragma once
// The testers' overlay of a --dev run, drawn over everything: the frame-time graph with the
// renderer's numbers (F3), and the planar reflection's texture and settings (F4). The frame
// loop feeds it the time of each frame.
#include <cstddef>
#include <vector>

namespace mc {

class DevOverlay {
 public:
  static constexpr std::size_t kHistory = 120;

  bool showFrameTimes = false;
  bool showReflection = false;
  bool visible() const { return showFrameTimes || showReflection; }

  // One frame: the time from its start to the next one's, and the part spent working (the
  // rest waited for the display or the frame limiter), in milliseconds.
  void AddFrame(float frameMs, float workMs);
  // Oldest first, at most kHistory.
  const std::vector<float>& frameTimes() const { return frames_; }
  const std::vector<float>& workTimes() const { return work_; }
  float averageMs() const;
  float worstMs() const;
  float averageWorkMs() const;

 private:
  std::vector<float> frames_, work_;
};

}  // namespace mc

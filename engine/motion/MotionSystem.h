#pragma once
// Runs the path movers and tweens of the world once a frame, at its start: before the devices
// and UI events, the fixed steps and Update. Every later phase of the frame then sees them where
// they are at this frame's time: triggers of moving cars in the physics steps, scripts in Update
// and in timed sequences (a one-second tween is done when a one-second wait started with it ends),
// cameras in LateUpdate. Scaled movers and tweens use the game's frame time, unscaled ones
// real time, so a fade in real time runs while the pause dialog holds the game at 0.00001.
//
//   MotionSystem motion; world.AddSystem(&motion);  // before the platform's systems
//
// It removes itself from the world when destroyed; movers and tweens then stand still.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/System.h"

namespace mc {

class PathMover;
class Tween;

namespace motion_detail {
struct TweenNode;
}

class MotionSystem : public System {
 public:
  MotionSystem() = default;
  ~MotionSystem() override;
  MotionSystem(const MotionSystem&) = delete;
  MotionSystem& operator=(const MotionSystem&) = delete;

  void BeginFrame() override;

  // Enabled movers, and tweens still to play (sequences count once).
  std::size_t moverCount() const;
  std::size_t tweenCount() const;

 private:
  friend class PathMover;
  friend class Tween;
  void AddMover(PathMover* mover);
  void RemoveMover(PathMover* mover);
  void AddTween(std::shared_ptr<motion_detail::TweenNode> node);
  void MoveMovers();
  void PlayTweens();

  // Movers switched off while the list is walked leave a hole, closed after the walk.
  std::vector<PathMover*> movers_;
  bool walking_ = false;
  bool holes_ = false;
  std::vector<std::shared_ptr<motion_detail::TweenNode>> tweens_;
};

}  // namespace mc

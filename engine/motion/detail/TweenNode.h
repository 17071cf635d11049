#pragma once
// One tween or sequence on its own timeline. Private to engine/motion: game code holds Tween
// and Sequence handles.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/motion/Ease.h"
#include "engine/motion/TimeMode.h"
#include "engine/motion/TweenLoop.h"

namespace mc {
class GameObject;
}

namespace mc::motion_detail {

struct TweenNode {
  // What a single tween changes: `capture` reads the start value when it starts (after its
  // delay), `apply` writes the value at an eased fraction. Both empty for sequences.
  std::function<void()> capture;
  std::function<void(float eased)> apply;
  Ref<Object> target;
  bool hasTarget = false;
  // Killed without a word when the link goes; waits while the link's object is inactive.
  Ref<Object> link;
  Ref<GameObject> linkObject;
  bool hasLink = false;
  bool pauseWhileInactive = true;

  float delay = 0.f;
  float duration = 0.f;
  int loops = 1;  // < 0: until killed
  TweenLoop loopType = TweenLoop::Restart;
  Ease ease = Ease::Linear;
  TimeMode timeMode = TimeMode::Scaled;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete;

  // A sequence's steps in time order: a tween or a callback at a time of one loop.
  struct Item {
    double at = 0.0;
    std::shared_ptr<TweenNode> node;
    std::function<void()> callback;
  };
  bool isSequence = false;
  std::vector<Item> items;
  double cursor = 0.0;  // where the next Append goes
  double lastAt = 0.0;  // where a Join goes
  double length = 0.0;  // one loop of the sequence

  // Playing state. `position` is the node's own time, its delay included.
  double position = 0.0;
  double inLoop = -1.0;  // a sequence's time in the current loop; < 0 before it starts
  int loopsDone = 0;
  bool started = false;
  bool completed = false;
  bool killed = false;
  bool paused = false;
  bool nested = false;
  std::uint64_t createdFrame = 0;

  double LoopLength() const { return isSequence ? length : duration; }
  // Delay plus every loop; infinite for endless loops.
  double Total() const;
  // Its target or link was destroyed.
  bool Gone() const;
  // Plays from the current position to `p` of its own time, forwards or back, writing values
  // and running the callbacks met on the way forwards.
  void GoTo(double p);
  // Adds a step of a sequence, keeping the steps in time order.
  void AddItem(Item item);

 private:
  void Render(int loop, double within);
  void RenderItems(double t);
  void FinishLoop(int loop);
};

}  // namespace mc::motion_detail

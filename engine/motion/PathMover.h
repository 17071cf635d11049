#pragma once
// Moves its object along a Path at a constant speed: once, looping, or back and forth; start,
// stop, pause (for a time or until resumed) and resume; events at each point and at the end;
// turns the object to face the way it goes. The MotionSystem moves it at the start of each
// frame; a mover started in a frame first moves in the next one, as a timed wait started then
// first counts, so it arrives 10 m on at 5 m/s as a 2 s wait started with it ends. While its
// object is inactive it keeps its place and goes on from there when shown again.
//
//   auto* mover = car->AddComponent<PathMover>();
//   mover->path = lanePath;  // shared between the cars of a lane
//   mover->speed = 9.f;
//   mover->loopType = PathMover::LoopType::Loop;
//   mover->playOnStart = true;
#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/motion/Path.h"
#include "engine/motion/TimeMode.h"

namespace mc {

class MotionSystem;

class PathMover : public Behaviour {
 public:
  enum class LoopType {
    Once,      // stops at the end
    Loop,      // round again: a closed path goes on, an open one starts again at its first point
    PingPong,  // turns back at each end
  };

  // Filled in by the scene. A new path takes effect at the next StartMove.
  std::shared_ptr<const Path> path;
  float speed = 5.f;  // metres per second along the path; read every frame
  LoopType loopType = LoopType::Once;
  float startDistance = 0.f;  // where StartMove puts the object, metres from the first point
  bool playOnStart = false;
  // Face the way of travel; upright turns only about the vertical (a car on a ramp stays level).
  bool orientToPath = true;
  bool keepUpright = true;
  float turnSpeed = 0.f;  // degrees per second towards the way of travel; 0 turns at once
  TimeMode timeMode = TimeMode::Scaled;

  // Raised when the mover arrives at a point by moving (not where StartMove puts it), then,
  // at an end of its run, `endReached`: the end of a Once run, every lap of a Loop, every turn
  // of a PingPong. A closed path's lap ends back at point 0. Handlers may stop, pause,
  // restart or switch off the mover.
  using PointReached = Delegate<void(int point)>;
  using EndReached = Delegate<void()>;
  Event<PointReached> pointReached;
  Event<EndReached> endReached;

  void SetPath(Path p) { path = std::make_shared<const Path>(std::move(p)); }

  // Puts the object at `startDistance` and sets off forwards (again, if it was moving).
  void StartMove();
  // Stops where it is; StartMove begins again from the start.
  void Stop();
  // Holds the object where it is: for `seconds`, or until Resume when `seconds` is 0 or less.
  // Each call replaces the pause before it. Does nothing while not moving.
  void Pause(float seconds = 0.f);
  void Resume();

  bool moving() const { return moving_; }  // started and not stopped or finished; paused too
  bool paused() const { return moving_ && paused_; }
  float distance() const { return static_cast<float>(distance_); }
  int direction() const { return direction_; }  // -1 on the way back of a PingPong
  // The last point reached or started from.
  int currentPoint() const { return currentPoint_; }
  // Where the mover will be `metres` further on, following its loop type (for looking ahead).
  Vector3 PointAhead(float metres) const;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class MotionSystem;
  // Moves on by `dt` seconds of the mover's clock.
  void Advance(float dt);
  // Covers `travel` metres, raising the events on the way. False when a handler stopped,
  // paused, restarted or switched off the mover, which then stays as the handler left it.
  bool Travel(double travel);
  bool Arrive(int point, bool atEnd);
  void PlaceAt(double distance);
  void Face(float dt);
  double SegmentStart(int segment) const;
  double SegmentEnd(int segment) const;
  int SegmentCount() const;
  void Register();
  void Unregister();

  MotionSystem* system_ = nullptr;
  std::shared_ptr<const Path> route_;  // the path of the current run
  bool warned_ = false;
  bool moving_ = false;
  bool paused_ = false;
  double pauseLeft_ = 0.0;  // < 0: until Resume
  double distance_ = 0.0;
  int segment_ = 0;  // the segment the mover is on
  int direction_ = 1;
  int currentPoint_ = 0;
  // Frame of the last start or pause: that frame's time was spent before it.
  std::uint64_t heldFrame_ = 0;
  // Changes with every start, stop and pause, so that the mover sees what a handler did.
  std::uint64_t run_ = 0;
};

}  // namespace mc

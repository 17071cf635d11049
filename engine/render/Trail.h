#pragma once
// A glowing ribbon along the path its object has just travelled: thruster exhaust, rocket
// smoke. Points are dropped as the object moves and fade out over `time` seconds of game time;
// bright bands pulse along the ribbon. Drawn facing the camera, like particles.
//
//   auto* trail = rocket->AddComponent<Trail>();
//   trail->time = 0.8f;
//   trail->startWidth = 0.35f;
//   trail->startColor = {1.f, 0.7f, 0.3f, 1.f};
//   trail->endColor = {0.5f, 0.5f, 0.5f, 0.f};
//
// Switching the object off drops the ribbon, so it never stretches from where it last was.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"

namespace mc {

struct TrailPoint {
  Vector3 position{0.f};
  float age = 0.f;
  // Game time of the point's birth: the pulse phase it keeps as it fades.
  float born = 0.f;
};

class Trail : public Behaviour {
 public:
  // Seconds a point lives.
  float time = 0.5f;
  // A new point once the object has moved this far from the last one (metres).
  float minVertexDistance = 0.12f;
  int maxPoints = 64;
  float startWidth = 0.3f;
  float endWidth = 0.05f;
  Color startColor = Color::White();
  Color endColor{1.f, 1.f, 1.f, 0.f};
  // Bright bands per second; 0 for a steady ribbon. `pulseDepth` 0..1 is how much the dim
  // part between bands loses (brightness and width).
  float pulseRate = 6.f;
  float pulseDepth = 0.35f;
  // Off: no new points; the ribbon fades away.
  bool emitting = true;
  // Added light (exhaust) or alpha blended (smoke).
  bool additive = true;

  // Points from the oldest to the newest; the newest follows the object.
  const std::vector<TrailPoint>& points() const { return points_; }
  void Clear() { points_.clear(); }
  // Moves the trail on by `dt` seconds (LateUpdate does it with the frame's game time).
  void Simulate(float dt);

  // Colour and width of a point now: faded by its age, and pulsing.
  Color ColorAt(const TrailPoint& p) const;
  float WidthAt(const TrailPoint& p) const;

  // Live trails of the current world, in enabling order.
  static std::vector<Trail*> live();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  float Fade(const TrailPoint& p) const;
  float Pulse(const TrailPoint& p) const;

  std::vector<TrailPoint> points_;
  float clock_ = 0.f;
  LiveList<Trail>::Slot live_;
};

}  // namespace mc

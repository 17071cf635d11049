#pragma once
// Where the robot aims: the first solid thing straight ahead of its chest (this object's
// forward) within range, or the end of the range. Its aim point (a marker moved there every late
// frame) is what both guns turn to, so their firing lines meet on what the robot faces, and
// what the HUD's cross-hair sits over.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/state/PhysicsLayers.h"

namespace mc {

class GunSight : public Behaviour {
 public:
  float range = 60.f;
  // The guns never cross nearer than this, so they do not squint at a wall at the robot's nose.
  float nearest = 4.f;
  int layers = Layers::GunLineMask;
  Ref<GameObject> aimPoint;

  // Looks again now (the late frame does it every frame).
  void Refresh();
  const Vector3& point() const { return point_; }
  // Something solid lies within range along the aim; its distance.
  bool struck() const { return struck_; }
  float distance() const { return distance_; }

 protected:
  void OnEnable() override { Refresh(); }
  void LateUpdate() override { Refresh(); }

 private:
  Vector3 point_{0.f};
  bool struck_ = false;
  float distance_ = 0.f;
};

}  // namespace mc

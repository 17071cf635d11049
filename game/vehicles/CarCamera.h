#pragma once
// The flying car's chase camera: it trails the car from behind and above, swings round with its
// heading, looks around under the touch pad, and keeps out of walls. Switched on, it starts from
// the view of the camera that was showing and eases into its place behind the car.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace mc {

class CarCamera : public Behaviour {
 public:
  Ref<GameObject> target;
  float distance = 9.f;
  float height = 3.6f;
  // The point looked at, above the car's centre.
  float lookHeight = 1.f;
  // How quickly the camera closes on its place and its heading, per second.
  float followSharpness = 8.f;
  float turnSharpness = 3.f;
  // Degrees a second the touch pad turns the view; it swings back behind the car when let go.
  float lookSpeed = 120.f;
  float lookReturn = 1.5f;
  int collisionLayers = Physics::DefaultRaycastLayers;
  float offsetFromWall = 0.3f;

  void OnEnable() override;
  void LateUpdate() override;

  // Where the camera wants to be behind `target` when both headings agree.
  Vector3 RestingPlace() const;

 private:
  Vector3 Place(float yaw) const;

  float yaw_ = 0.f;
  float lookYaw_ = 0.f;
  bool placed_ = false;
};

}  // namespace mc

#pragma once
// The robot's gameplay camera rig: trails the robot in third person, orbits a standing robot
// under the touch pad, or looks from its head; keeps out of walls and within a pitch range.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace mc {

class HeroCtrl;

class HeroCamera : public Behaviour {
 public:
  enum class CameraState { FirstPerson = 0, ThirdPerson = 1, Orbit = 2 };
  struct CamInput {
    float mX = 0.f, mY = 0.f, mSW = 0.f;
    bool doFPS = false, do3rdP = false, doOrbit = false, doLShift = false;
  };

  int collisionLayers = Physics::AllLayers;
  float heroHeight = 2.f;
  float heroDistance = 5.f;
  float minDistance = 2.f;
  float maxDistance = 10.f;
  int zoomRate = 200;
  float zoomDampening = 5.f;
  float xSpeed = 200.f;
  float ySpeed = 200.f;
  bool invertMouseY = false;
  float rotationDampening = 3.f;
  float offsetFromWall = 0.1f;
  float fpsCamDist = -0.15f;
  bool useIdleOrbit = true;
  // Room kept between the camera and the ground or a wall it would otherwise sink into.
  float cameraRadius = 0.3f;
  CameraState camState = CameraState::ThirdPerson;
  Ref<GameObject> cam;
  Ref<GameObject> headBone;
  // While this shows (the robot's guns), the camera looks over the robot's right shoulder,
  // `shoulderOffset` to the side, so that the cross-hair ahead is clear of the robot's back.
  Ref<GameObject> shoulderWhileShown;
  float shoulderOffset = 1.2f;
  // Pitch limits in degrees, written by the hero and the coordinator.
  int minAngleY = -50;
  int maxAngleY = 60;

  static float ClampAngle(float angle, float min, float max);

  // Swings the view round behind the robot (after auto-aim turned it), also while it stands;
  // a touch on the pad takes the view back at once.
  void SwingBehindHero() { swingBehind_ = true; }
  bool swingingBehind() const { return swingBehind_; }

  float yaw() const { return xAngl; }
  float pitch() const { return yAngl; }
  float currentDistance() const { return curDist; }
  float currentShoulder() const { return shoulder_; }

  void Awake() override;
  void LateUpdate() override;

 private:
  void ThirdPerson(float dt, bool orbit);
  void FirstPerson();
  void Place(const Vector3& position, const Quaternion& rotation);
  void PitchInput();
  bool WallBetween(const Vector3& from, const Vector3& to, float& distance) const;
  // How far the camera fits along `back` from the point it orbits, up to `distance`.
  float BoomRoom(const Vector3& pivot, const Vector3& back, float distance) const;

  Ref<GameObject> hero_;
  Ref<HeroCtrl> hCtrl;
  float xAngl = 0.f, yAngl = 0.f;
  float curDist = 5.f, desDist = 5.f, finalDist = 5.f;
  float thirdPersonDist_ = 5.f;  // the distance to come back to from first person
  float shoulder_ = 0.f;         // the side offset now, easing to the one wanted
  CamInput camInput;
  bool swingBehind_ = false;
};

}  // namespace mc

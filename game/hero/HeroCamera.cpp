#include "game/hero/HeroCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/hero/HeroCtrl.h"
#include "game/hero/ShakeCamera.h"
#include "game/state/PlayerIntent.h"
#include "game/state/Tags.h"

namespace mc {

namespace {
// Height above the water of the point the camera swings round while the robot swims.
constexpr float kSwimViewHeight = 1.f;
// How fast the view swings behind the robot when asked (share of the way per second).
constexpr float kSwingRate = 8.f;
// Nearer than this to the point it orbits, the camera would be inside the robot: it rises over
// the robot's head by what it lacks instead.
constexpr float kClearOfRobot = 1.4f;

// What the camera gives way to: fixed scenery, not people walking past (or anything else moved
// along its path by a script), which would jerk it in and out.
bool BlocksTheView(const RaycastHit& h, const GameObject* hero) {
  GameObject* go = h.gameObject();
  if (!go || go == hero || go->transform().IsChildOf(&hero->transform())) return false;
  return !(h.rigidbody && h.rigidbody->isKinematic());
}
}  // namespace

float HeroCamera::ClampAngle(float angle, float min, float max) {
  if (angle < -360.f) angle += 360.f;
  if (angle > 360.f) angle -= 360.f;
  return math::Clamp(angle, min, max);
}

void HeroCamera::Awake() {
  hero_ = gameObject();
  hCtrl = GetComponent<HeroCtrl>();
  if (!cam) cam = GameObject::FindWithTag(Tags::MainCamera);
  if (cam) {
    Vector3 e = cam->transform().eulerAngles();
    xAngl = e.y;
    yAngl = e.x > 180.f ? e.x - 360.f : e.x;
  }
  curDist = desDist = finalDist = thirdPersonDist_ = heroDistance;
  if (!headBone) {
    std::vector<Transform*> stack{&transform()};
    while (!stack.empty() && !headBone) {
      Transform* t = stack.back();
      stack.pop_back();
      if (t->gameObject()->name == "head") headBone = t->gameObject();
      for (int i = t->childCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
    }
  }
}

void HeroCamera::LateUpdate() {
  // A rig without its robot or camera has nothing to drive.
  if (!hCtrl || !cam) return;
  const float dt = Time::deltaTime;
  const PlayerIntent& intent = PlayerIntent::Current();
  camInput.doFPS = intent.cameraPresses.firstPerson;
  camInput.doOrbit = intent.cameraPresses.orbit;
  camInput.do3rdP = intent.cameraPresses.thirdPerson;
  camInput.doLShift = intent.sprint;
  camInput.mX = intent.look.x;
  camInput.mY = intent.look.y;

  Camera* lens = cam->GetComponent<Camera>();
  const CameraState before = camState;
  if (camInput.doFPS) {
    if (lens) lens->fieldOfView = 80.f;
    camState = CameraState::FirstPerson;
  } else if (camInput.doOrbit) {
    if (lens) lens->fieldOfView = 70.f;
    camState = CameraState::Orbit;
  } else if (camInput.do3rdP) {
    if (lens) lens->fieldOfView = 70.f;
    camState = CameraState::ThirdPerson;
  } else if (useIdleOrbit) {
    if (hCtrl->h == 0.f && hCtrl->v == 0.f) {
      hCtrl->canRotate = false;
      camState = CameraState::Orbit;
    } else if (camState == CameraState::Orbit) {
      // The first stick input turns the robot towards the view.
      Transform& robot = hero_->transform();
      float camYaw = cam->transform().eulerAngles().y;
      robot.SetRotation(math::Slerp(robot.rotation(), math::Euler(0.f, camYaw, 0.f), dt * 35.f));
      hCtrl->canRotate = true;
      camState = CameraState::ThirdPerson;
    }
  }

  // First person parks the distance at the head; coming back restores the one it had.
  if (before != CameraState::FirstPerson && camState == CameraState::FirstPerson)
    thirdPersonDist_ = desDist;
  else if (before == CameraState::FirstPerson && camState != CameraState::FirstPerson)
    desDist = thirdPersonDist_;

  switch (camState) {
    case CameraState::ThirdPerson:
      ThirdPerson(dt, false);
      break;
    case CameraState::Orbit:
      ThirdPerson(dt, true);
      break;
    case CameraState::FirstPerson:
      FirstPerson();
      break;
  }
}

bool HeroCamera::WallBetween(const Vector3& from, const Vector3& to, float& distance) const {
  Vector3 d = to - from;
  float length = glm::length(d);
  if (length < 1e-5f) return false;
  auto hits =
      Physics::RaycastAll(from, d, length, collisionLayers, QueryTriggerInteraction::Ignore, true);
  for (auto& h : hits) {
    if (!BlocksTheView(h, hero_.get())) continue;
    distance = math::Distance(from, h.point);
    return true;
  }
  return false;
}

float HeroCamera::BoomRoom(const Vector3& pivot, const Vector3& back, float distance) const {
  if (distance <= 0.f) return distance;
  // A sweep skips what it starts in: the robot round the pivot (a swimmer's is above it).
  for (const RaycastHit& h :
       Physics::SphereCastAll(pivot, cameraRadius, back, distance, collisionLayers,
                              QueryTriggerInteraction::Ignore, true))
    if (BlocksTheView(h, hero_.get())) return std::max(0.f, h.distance);
  return distance;
}

void HeroCamera::PitchInput() {
  if (camInput.doLShift) return;
  float step = camInput.mY * ySpeed * 0.02f;
  yAngl += invertMouseY ? step : -step;
}

void HeroCamera::Place(const Vector3& position, const Quaternion& rotation) {
  Vector3 p = position;
  Quaternion q = rotation;
  // A running shake lays its offset over the pose of the frame.
  if (auto* shake = cam->GetComponent<ShakeCamera>(); shake && shake->isShakeRunning) {
    p += shake->positionOffset();
    Vector4 o = shake->rotationOffset();
    q = glm::normalize(Quaternion(q.w + o.w, q.x + o.x, q.y + o.y, q.z + o.z));
  }
  cam->transform().SetPositionAndRotation(p, q);
}

void HeroCamera::ThirdPerson(float dt, bool orbit) {
  Transform& robot = hero_->transform();
  desDist -= camInput.mSW * dt * zoomRate * std::fabs(desDist);
  desDist = math::Clamp(desDist, minDistance, maxDistance);
  finalDist = desDist;

  if (swingBehind_) {
    const float heading = robot.eulerAngles().y;
    if (camInput.mX != 0.f || std::fabs(math::DeltaAngle(xAngl, heading)) < 1.f)
      swingBehind_ = false;
    else
      xAngl = math::LerpAngle(xAngl, heading, std::min(1.f, dt * kSwingRate));
  }
  if (orbit) {
    xAngl += camInput.mX * xSpeed * 0.02f;
  } else {
    float camYaw = cam->transform().eulerAngles().y;
    xAngl = math::LerpAngle(camYaw, robot.eulerAngles().y, rotationDampening * dt);
  }
  yAngl = ClampAngle(yAngl, static_cast<float>(minAngleY), static_cast<float>(maxAngleY));
  Quaternion R = math::Euler(yAngl, xAngl, 0.f);
  Vector3 o{0.f, heroHeight / -1.2f, 0.f};
  Vector3 origin = robot.position();
  Vector3 wanted = origin - (R * math::Forward * desDist + o);

  Vector3 lineStart = origin + Vector3{0.f, heroHeight, 0.f};
  Vector3 lineEnd = orbit ? wanted : wanted + Vector3{0.f, -1.f, 1.f};
  float wall = 0.f;
  if (WallBetween(lineStart, lineEnd, wall)) {
    finalDist = wall - offsetFromWall;
    if (finalDist <= curDist)
      curDist = finalDist;
    else
      curDist += (finalDist - curDist) * std::min(1.f, dt * zoomDampening);
  } else {
    curDist += (finalDist - curDist) * std::min(1.f, dt * zoomDampening);
  }
  // Nor into the ground under a raised view, nor into anything else the wall check missed. A
  // swimming robot is watched from over the water: the camera swings round a point above it.
  Vector3 pivot = origin - o;
  if (float surface = 0.f; hCtrl->InWater(surface))
    pivot.y = std::max(pivot.y, surface + kSwimViewHeight);
  // Armed: over the right shoulder, as far as the room to that side lets it.
  const float shoulder =
      shoulderWhileShown && shoulderWhileShown->activeInHierarchy() ? shoulderOffset : 0.f;
  shoulder_ += (shoulder - shoulder_) * std::min(1.f, dt * zoomDampening);
  const Vector3 side = R * math::Right;
  pivot += side * BoomRoom(pivot, side, shoulder_);
  const Vector3 back = -(R * math::Forward);
  curDist = std::min(curDist, BoomRoom(pivot, back, curDist));
  // Squeezed against a wall: over the robot's head rather than into it.
  if (curDist < kClearOfRobot)
    pivot += math::Up * BoomRoom(pivot, math::Up, kClearOfRobot - curDist);
  Vector3 position = pivot + back * curDist;
  PitchInput();
  Place(position, R);
}

void HeroCamera::FirstPerson() {
  Transform& robot = hero_->transform();
  xAngl = robot.eulerAngles().y;
  yAngl = ClampAngle(yAngl, minAngleY / 1.5f, maxAngleY / 1.1f);
  desDist = fpsCamDist;
  Quaternion R = math::Euler(yAngl, xAngl, 0.f);
  Vector3 head = headBone ? headBone->transform().position() : robot.position();
  Vector3 position = head - R * math::Forward * desDist + R * math::Up * (heroHeight / 4.f);
  PitchInput();
  Place(position, R);
}

}  // namespace mc

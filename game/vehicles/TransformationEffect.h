#pragma once
// The transformation between the robot and the flying car as one motion of the same parts: the
// played robot's limbs fold, turn and travel into the car's shape on eased, staggered paths
// while the car's pieces grow and slide out of them, so its last frame is the car. Car to robot
// is the same motion played backwards. A camera holds the view that was showing, turned to
// keep the change in frame; sparks glint as the wheels come out.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace mc {

class ParticleSystem;

class TransformationEffect : public Behaviour {
 public:
  // One part's way from its robot pose to its car pose, in its parent's space, over its own
  // share [start, end] of the motion (0 the robot, 1 the car).
  struct Tween {
    Ref<GameObject> object;
    Vector3 robotPosition{0.f}, carPosition{0.f};
    Quaternion robotRotation{1.f, 0.f, 0.f, 0.f}, carRotation{1.f, 0.f, 0.f, 0.f};
    // Uniform; a part smaller than kHidden is switched off.
    float robotScale = 1.f, carScale = 1.f;
    float start = 0.f, end = 1.f;
    // Added half-way and gone at both ends: a hop, a swing out.
    Vector3 arc{0.f};
    Vector3 foldAxis{1.f, 0.f, 0.f};
    float foldDegrees = 0.f;
    // A limb of the robot: its path under the robot, where the live pose is read from.
    std::string limb;
  };
  // One hero's parts with the car's pieces that hang from them.
  struct Rig {
    Ref<GameObject> root;
    std::vector<Tween> tweens;
    // The robot in play: robot to car starts from the pose it stands in (without one, from
    // the model's own).
    Ref<GameObject> live;
  };
  static constexpr float kHidden = 0.01f;

  float duration = 1.2f;
  // Car to robot: the motion from its car end to its robot end.
  bool toRobot = false;
  // One per robot, in the order of the robots ("Active" picks the one played).
  std::vector<Rig> rigs;
  Ref<ParticleSystem> sparks;
  int sparkCount = 40;
  // Where in the motion the sparks glint.
  float sparkAt = 0.6f;
  Ref<GameObject> effectCamera;
  // The point the camera keeps in frame, in the effect's space.
  Vector3 focus{0.f, 1.f, 0.f};

  // 0 at the start, 1 at the end.
  float progress() const { return duration > 0.f ? math::Clamp01(elapsed_ / duration) : 1.f; }
  int rigShown() const { return rig_; }

  // Poses `rig` at `motion` (0 robot, 1 car), whichever way the change runs.
  static void Pose(const Rig& rig, float motion);
  // Poses the played robot's rig at `progress` of this change.
  void Sample(float progress);

  void OnEnable() override;
  void Update() override;

 private:
  void StartFromLivePose(Rig& rig);

  float elapsed_ = 0.f;
  float lastMotion_ = 0.f;
  int rig_ = 0;
};

}  // namespace mc

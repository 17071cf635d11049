#pragma once
// A person's posture: the clip the limbs play (the people clip set) and how high the hips are,
// so that someone who falls ends up on the ground and someone who sits sits on it. Walkers,
// missions (victims, hostages, carried persons) and enemies all pose people through it.
//
//   pose->Play(PersonPose::Pose::Fall);      // stumbles back and ends lying on the ground
//   pose->Play(PersonPose::Pose::Lie, 0.f);  // a victim lying there from the start
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class Animation;

class PersonPose : public Behaviour {
 public:
  enum class Pose {
    Stand,
    Walk,
    Run,
    Flee,     // running with the arms thrown up
    Stumble,  // lurching forward, arms out
    Fall,     // falling onto the back, ending as Lie
    Lie,      // on the back on the ground
    Sit,      // on the ground, knees up
    Carried,  // on the back across someone's arms, the hips at the person's own origin
    HandsUp,
  };

  // Filled in by the person builder.
  Ref<Animation> limbs;
  Ref<GameObject> rootBone;
  float hipHeight = 0.9f;      // standing
  float lyingHeight = 0.12f;   // hips above the ground lying down
  float sittingHeight = 0.1f;  // sitting on the ground

  // Changes pose, blending over `fade` seconds; 0 changes at once (a scene's set-up).
  void Play(Pose pose, float fade = 0.2f);
  Pose pose() const { return pose_; }
  // Plays the current cycle (walk, run, flee) this many times faster than its own pace.
  void SetPace(float rate);
  // Where the hips go in a pose, above the person's origin.
  float HipHeightOf(Pose pose) const;
  // The clip of the people clip set that shows a pose.
  static const char* ClipOf(Pose pose);

 protected:
  void Update() override;

 private:
  Pose pose_ = Pose::Stand;
  float hipSpeed_ = 0.f;  // metres per second towards the pose's height
};

}  // namespace mc

/*
 * Checks that an animator's graph and a legacy clip end up as rotations on scene objects. The
 * fixture builds an object tree whose names spell the limb paths of the graph and adds an Animator
 * to the top object. The graph tests then choose a state, a parameter or a layer weight, step the
 * world and read back a limb's local rotation. A change shows only once a frame has run, so the
 * checks come after a step.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace mc;

namespace {

// Move blends the leg from a pitch of 10 at AxisY 0 to 50 at AxisY 1. Carry names only the arm, so
// the leg shows what the base layer alone does.
constexpr const char* kGraph = R"({
  "name": "rig",
  "parameters": [{"name": "AxisY", "type": "Float"}],
  "poses": {
    "stand": {"rootBone": {}, "rootBone/leftLeg": {"base": [10, 0, 0]}},
    "walk": {"rootBone": {}, "rootBone/leftLeg": {"base": [10, 0, 0], "amplitude": [30, 0, 0]}},
    "stride": {"rootBone/leftLeg": {"base": [50, 0, 0]}},
    "carry": {"rootBone/torso/leftArm": {"base": [-80, 0, 0]}}
  },
  "layers": [
    {"name": "Base Layer", "states": [{"name": "Move", "length": 1, "pose": {"parameters": ["AxisY"],
       "samples": [{"at": 0, "pose": "stand"}, {"at": 1, "pose": "stride"}]}},
       {"name": "Walk", "length": 1, "pose": "walk"}]},
    {"name": "Carry", "weight": 0.5, "states": [{"name": "Hold", "pose": "carry"}]}
  ]})";

class RigPoseTest : public test::AnimWorld {
 protected:
  // The paths start below the object that holds the Animator: "robot" is in none of them, while
  // "rootBone" and the names under it must match the graph.
  void SetUp() override {
    go = GameObject::Create("robot");
    root = GameObject::Create("rootBone", &go->transform());
    leg = GameObject::Create("leftLeg", &root->transform());
    auto* torso = GameObject::Create("torso", &root->transform());
    arm = GameObject::Create("leftArm", &torso->transform());
    anim = go->AddComponent<Animator>(Graph(kGraph));
  }
  static float Pitch(GameObject* o) {
    // Euler angles can read back as 0 to 360, so a pitch of -40 arrives as 320 and 320 - 360
    // restores the sign.
    float x = o->transform().localEulerAngles().x;
    return x > 180.f ? x - 360.f : x;
  }
  GameObject *go = nullptr, *root = nullptr, *leg = nullptr, *arm = nullptr;
  Animator* anim = nullptr;
};

TEST_F(RigPoseTest, CyclesDriveTheLimbObjects) {
  anim->Play("Walk");
  w.Frames(13);  // t = 0.26: sin is near its peak
  float t = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
  LimbCycle cycle{"rootBone/leftLeg", {10, 0, 0}, {30, 0, 0}};
  EXPECT_NEAR(math::Angle(leg->transform().localRotation(), cycle.Evaluate(t)), 0.f, 0.05f);
  // The same angle worked out by hand: at t = 0.26 the sine is about 0.998, giving 10 + 29.9, or
  // 39.9 degrees.
  EXPECT_NEAR(Pitch(leg), 10.f + 30.f * std::sin(6.2831853f * t), 0.05f);
  ASSERT_NE(anim->pose().Find("rootBone/leftLeg"), nullptr);
}

TEST_F(RigPoseTest, PoseBlendsFollowTheParameters) {
  anim->SetFloat("AxisY", 0.5f);
  w.Frame();
  EXPECT_NEAR(Pitch(leg), 30.f, 0.1f);  // halfway between 10 and 50
  anim->SetFloat("AxisY", 1.f);
  w.Frame();
  EXPECT_NEAR(Pitch(leg), 50.f, 0.1f);
}

TEST_F(RigPoseTest, HigherLayersOverrideTheLimbsTheyNameByTheirWeight) {
  w.Frame();
  EXPECT_NEAR(Pitch(arm), -40.f, 0.1f);  // half of -80 over the rest pose
  anim->SetLayerWeight(1, 1.f);
  w.Frame();
  EXPECT_NEAR(Pitch(arm), -80.f, 0.1f);
  EXPECT_NEAR(Pitch(leg), 10.f, 0.1f);  // the base layer's limbs stay its own
}

TEST_F(RigPoseTest, LimbWritingCanBeLeftToTheRenderer) {
  anim->writeLimbs = false;
  w.Frame();
  EXPECT_NEAR(Pitch(arm), 0.f, 1e-4f);
  // The pose is still computed with the flag off; only the object's rotation stays at rest.
  EXPECT_NE(anim->pose().Find("rootBone/torso/leftArm"), nullptr);
}

TEST_F(RigPoseTest, LegacyClipsPoseTheirObjectToo) {
  auto* wheel = GameObject::Create("wheel");
  auto* spin = wheel->AddComponent<Animation>();
  spin->AddClips(
      *AnimationClipSet::Parse(R"({"name": "w", "poses": {"spin": {".": {"spin": [360, 0, 0]}}},
      "clips": [{"name": "spin", "length": 1, "wrapMode": "Loop", "pose": "spin"}]})",
                               "w.json"));
  spin->Play("spin");
  // Five steps of 0.02 s are 0.1 of the one-second clip, and 0.1 * 360 is 36 degrees.
  w.Frames(5);  // a tenth of a turn
  EXPECT_NEAR(math::Angle(wheel->transform().localRotation(), math::Euler(36, 0, 0)), 0.f, 0.05f);
}

}  // namespace

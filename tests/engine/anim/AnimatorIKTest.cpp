/*
 * Covers the inverse kinematics callbacks of the Animator. After the state machine has run, layers
 * marked with ikPass call OnAnimatorIK on the behaviours of the object, and there the Planter sets
 * goals and a look-at target. The tests then read these back from the animator, as a renderer
 * would, and check that they last for one update and that no pass runs while the animator is
 * culled or the behaviour disabled.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace mc;

namespace {

// Layers 1 and 3 have an ikPass, 0 and 2 don't. Layer 1 also has weight 0, to show that weight has
// no say in whether its pass runs.
constexpr const char* kGraph = R"({
  "name": "ik", "parameters": [],
  "layers": [
    {"name": "Base Layer", "states": [{"name": "Idle"}]},
    {"name": "FeetIK", "weight": 0, "ikPass": true, "states": [{"name": "Feet"}]},
    {"name": "Arms", "weight": 1, "states": [{"name": "Empty"}]},
    {"name": "Aim", "weight": 1, "ikPass": true, "states": [{"name": "Empty"}]}
  ]})";

// Plants the feet in the feet pass and looks somewhere in the aim pass, while `active`.
class Planter : public Behaviour {
 public:
  std::vector<int> layers;
  std::vector<int> reported;
  bool active = true;
  void OnAnimatorIK(int layer) override {
    auto* a = GetComponent<Animator>();
    layers.push_back(layer);
    // ikLayer() holds the layer of the running pass, so it must match the argument at this point.
    // Outside the passes it is -1.
    reported.push_back(a->ikLayer());
    if (!active) return;
    if (layer == 1) {
      a->SetIKPosition(AvatarIKGoal::LeftFoot, {0.1f, 0.09f, 0});
      a->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 0.8f);
      a->SetIKRotation(AvatarIKGoal::RightFoot, math::Euler(0, 30, 0));
      a->SetIKRotationWeight(AvatarIKGoal::RightFoot, 1.7f);  // clamped
    } else if (layer == 3) {
      a->SetLookAtPosition({0, 1, 22});
      a->SetLookAtWeight(1, 0.5f, 0.7f, 0, 0.5f);
    }
  }
};

class AnimatorIK : public test::AnimWorld {
 protected:
  void SetUp() override {
    go = GameObject::Create("robot");
    anim = go->AddComponent<Animator>(Graph(kGraph));
    planter = go->AddComponent<Planter>();
  }
  GameObject* go = nullptr;
  Animator* anim = nullptr;
  Planter* planter = nullptr;
};

TEST_F(AnimatorIK, PassesRunForLayersWithIKInOrderWhateverTheirWeight) {
  w.Frames(2);
  // Two frames with two passes each, in ascending layer order.
  EXPECT_EQ(planter->layers, (std::vector<int>{1, 3, 1, 3}));
  EXPECT_EQ(planter->reported, planter->layers);
  EXPECT_EQ(anim->ikLayer(), -1);
}

TEST_F(AnimatorIK, GoalsAndLookAtAreRecordedForTheRenderer) {
  w.Frame();
  EXPECT_EQ(anim->GetIKPosition(AvatarIKGoal::LeftFoot), Vector3(0.1f, 0.09f, 0));
  EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 0.8f);
  EXPECT_FLOAT_EQ(anim->GetIKRotationWeight(AvatarIKGoal::RightFoot), 1.f);
  // Compares the angle between the rotations and not their components, because a quaternion and
  // its negative stand for the same rotation.
  EXPECT_NEAR(math::Angle(anim->GetIKRotation(AvatarIKGoal::RightFoot), math::Euler(0, 30, 0)), 0.f,
              0.01f);
  // A goal nobody set keeps the weight 0.
  EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.f);
  const AnimatorLookAt& look = anim->lookAt();
  EXPECT_EQ(look.position, Vector3(0, 1, 22));
  EXPECT_FLOAT_EQ(look.weight, 1.f);
  EXPECT_FLOAT_EQ(look.bodyWeight, 0.5f);
  EXPECT_FLOAT_EQ(look.headWeight, 0.7f);
  EXPECT_FLOAT_EQ(look.eyesWeight, 0.f);
  EXPECT_FLOAT_EQ(look.clampWeight, 0.5f);
}

TEST_F(AnimatorIK, GoalsNotSetAgainAreReleasedNextUpdate) {
  w.Frame();
  // The callback still runs but sets nothing. Goals last for one update, so a behaviour has to set
  // them again in every pass or the limb is let go.
  planter->active = false;
  w.Frame();
  EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 0.f);
  EXPECT_FLOAT_EQ(anim->GetIKRotationWeight(AvatarIKGoal::RightFoot), 0.f);
  EXPECT_FLOAT_EQ(anim->lookAt().weight, 0.f);
}

TEST_F(AnimatorIK, NoPassesWhileCulledOrDisabled) {
  anim->isVisible = false;
  // Culling acts only on an animator that isn't visible, and in this mode it drops the IK passes.
  anim->cullingMode = AnimatorCullingMode::CullUpdateTransforms;
  w.Frame();
  EXPECT_TRUE(planter->layers.empty());
  anim->cullingMode = AnimatorCullingMode::AlwaysAnimate;
  w.Frame();
  // One frame with passes for layers 1 and 3. The count stays at two after the behaviour is
  // disabled.
  EXPECT_EQ(planter->layers.size(), 2u);
  planter->SetEnabled(false);
  w.Frame();
  EXPECT_EQ(planter->layers.size(), 2u);
}

}  // namespace

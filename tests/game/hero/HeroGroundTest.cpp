// On foot: walking by root motion, gait keys, jumps, and the ways back from climbing, water,
// combat and a ragdoll.
#include <algorithm>
#include <string>
#include <tuple>

#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "tests/game/hero/HeroFixture.h"

namespace mc::test {
namespace {

using BS = HeroCtrl::BaseState;

using HeroGround = HeroTest;

TEST_F(HeroGround, TheStickWalksTheRobotByRootMotion) {
  ASSERT_TRUE(hero->Grounded());
  Vector3 start = robot->transform().position();
  Stick(0.f, 1.f);
  w.Seconds(1.0);
  Vector3 moved = robot->transform().position() - start;
  EXPECT_GT(moved.z, 2.f);  // forward: the run gait
  EXPECT_NEAR(moved.x, 0.f, 0.2f);
  EXPECT_NEAR(robot->transform().position().y, 0.f, 0.1f);
  EXPECT_TRUE(hero->Grounded());
  EXPECT_GT(anim->GetFloat("AxisY"), 0.9f);
}

// The walk is swept through the scenery: a wall stops it at its face, and it stays there when the
// stick is let go; a wall met at an angle is slid along; a kerb is walked onto.
TEST_F(HeroGround, TheWalkStopsAtWallsSlidesAlongThemAndStepsOntoKerbs) {
  const float r = robot->GetComponent<CapsuleCollider>()->radius();
  struct Case {
    const char* what;
    float yaw;
    Vector3 centre, size;
    bool blocks;
  };
  const Case cases[] = {
      {"a wall ahead", 0.f, {0.f, 2.f, 4.f}, {8.f, 4.f, 1.f}, true},
      {"a wall at an angle", 40.f, {0.f, 2.f, 4.f}, {30.f, 4.f, 1.f}, true},
      {"a kerb", 0.f, {0.f, 0.08f, 13.f}, {8.f, 0.16f, 20.f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    body->SetPosition(Vector3{0.f});
    robot->transform().SetRotation(math::Euler(0.f, c.yaw, 0.f));
    AimCamera(5.f, c.yaw);  // the rig off: the robot keeps its heading
    GameObject* obstacle = Box("Obstacle", c.centre, c.size);
    w.Frames(5);
    const float face = c.centre.z - c.size.z / 2;
    Stick(0.f, 1.f);
    float deepest = 0.f;
    for (int i = 0; i < 100; ++i) {  // 2 s
      w.Frame();
      deepest = std::max(deepest, robot->transform().position().z);
    }
    Vector3 pushed = robot->transform().position();
    Stick(0.f, 0.f);
    w.Seconds(0.5);
    Vector3 after = robot->transform().position();
    if (c.blocks) {
      EXPECT_LE(deepest, face - r + 0.01f);   // never inside the wall
      EXPECT_GT(pushed.z, face - r - 0.05f);  // but right up against it
      EXPECT_NEAR(after.z, pushed.z, 0.01f);  // and not pushed back out
    } else {
      EXPECT_GT(pushed.z, face + r);
      EXPECT_NEAR(pushed.y, c.centre.y + c.size.y / 2, 0.03f);  // standing on its top
    }
    if (c.yaw != 0.f) {
      EXPECT_GT(pushed.x, 2.f);  // slid along the wall
    }
    Destroy(obstacle);
    rig->SetEnabled(true);
    w.Frame();
  }
}

// A robot that comes down with its centre just past the edge of a pad settles at once beside it;
// one whose centre is over the pad stands on it; one clear of the edge lands where it is. Each
// then stays still.
TEST_F(HeroGround, LandingOnTheEdgeOfAPadSettlesAtOnce) {
  const float r = robot->GetComponent<CapsuleCollider>()->radius();
  const float edge = 3.2f;
  struct Case {
    float x;       // where the robot comes down
    float height;  // what it ends standing on
    bool moved;    // stepped off the edge
  };
  for (Case c : {Case{edge + 0.25f, 0.f, true}, Case{edge - 0.25f, 0.12f, false},
                 Case{edge + r + 0.1f, 0.f, false}}) {
    SCOPED_TRACE(c.x);
    GameObject* pad = Box("LandingPad", {0.f, 0.06f, 0.f}, {2.f * edge, 0.12f, 2.f * edge});
    body->SetPosition({c.x, 2.f, 0.f});
    body->SetVelocity(Vector3{0.f});
    ASSERT_TRUE(FramesUntil([&] {
      return hero->Grounded() && body->velocity().y > -0.5f &&
             robot->transform().position().y < 0.5f;
    }));
    w.Seconds(0.3);
    Vector3 settled = robot->transform().position();
    w.Seconds(1.0);
    EXPECT_NEAR(settled.y, c.height, 0.01f);
    EXPECT_LT(math::Distance(robot->transform().position(), settled), 0.005f);
    if (c.moved)
      EXPECT_GE(settled.x, edge + r);
    else
      EXPECT_NEAR(settled.x, c.x, 0.01f);
    Destroy(pad);
    w.Frame();
  }
}

TEST_F(HeroGround, GaitKeysToggle) {
  struct Case {
    Key key;
    const char* param;
    const char* state;
  };
  for (Case c :
       {Case{Key::X, "Walking", "WalkTree.TreeW"}, Case{Key::V, "Sneaking", "SneakTree.TreeSn"},
        Case{Key::LeftShift, "Sprinting", "SprintTree.TreeS"}}) {
    SCOPED_TRACE(c.param);
    Press(c.key);
    EXPECT_TRUE(anim->GetBool(c.param));
    for (const char* other : {"Walking", "Sneaking", "Sprinting"})
      if (std::string(other) != c.param) {
        EXPECT_FALSE(anim->GetBool(other)) << other;
      }
    ASSERT_TRUE(FramesUntil([&] { return anim->GetCurrentAnimatorStateInfo(0).IsName(c.state); }));
    w.Frames(2);
    Press(c.key);  // the same key again while in that gait ends it
    EXPECT_FALSE(anim->GetBool(c.param));
    w.Seconds(0.5);
  }
}

TEST_F(HeroGround, LeftShiftHeldBlocksTurning) {
  TouchPad(1.f, 0.f);
  Stick(0.f, 0.01f);  // a touch of stick keeps the camera from taking the touch pad
  Input::SetKey(Key::LeftShift, true);
  float yaw = robot->transform().eulerAngles().y;
  w.Seconds(0.5);
  EXPECT_FLOAT_EQ(hero->mX, 0.f);
  EXPECT_NEAR(robot->transform().eulerAngles().y, yaw, 0.5f);
  Input::SetKey(Key::LeftShift, false);
  w.Seconds(0.5);
  EXPECT_GT(math::DeltaAngle(yaw, robot->transform().eulerAngles().y), 5.f);
}

TEST_F(HeroGround, AKeyEdgeIsReadByOneStepOnly) {
  // Two physics steps in one frame must not toggle the gait twice; a frame without a step must
  // not lose the press.
  for (float fixed : {0.01f, 0.04f}) {
    SCOPED_TRACE(fixed);
    Time::fixedDeltaTime = fixed;
    bool before = anim->GetBool("Walking");
    Press(Key::X);
    w.Frames(3);
    EXPECT_NE(anim->GetBool("Walking"), before);
    Time::fixedDeltaTime = 0.02f;
    w.Seconds(0.3);
  }
}

TEST_F(HeroGround, JumpLeavesTheGroundAndLands) {
  Press(Key::Space);
  EXPECT_TRUE(anim->GetBool("Jump"));
  w.Frames(5);
  EXPECT_GT(robot->transform().position().y, 0.2f);
  EXPECT_TRUE(FramesUntil([&] { return hero->Grounded() && body->velocity().y > -0.1f; }, 3.f));
  w.Seconds(1.0);
  EXPECT_FALSE(anim->GetBool("Jump"));
  EXPECT_NEAR(robot->transform().position().y, 0.f, 0.1f);
}

TEST_F(HeroGround, TheEquipButtonDrawsAndAgainStows) {
  // A robot carrying only a rifle: the cycle at set-up picked it.
  auto weapon = [&](const char* name) {
    auto* go = GameObject::Create(name, &robot->transform());
    go->AddComponent<MeshRenderer>(Mesh::Box(), Material{});
    return go;
  };
  hero->weapons.rifle_Holster = weapon("RifleHolster");
  hero->weapons.rifle_Hand = weapon("RifleHand");
  Press(Key::Q);
  EXPECT_EQ(hero->weaponState, HeroCtrl::WeaponState::Rifle);
  w.Seconds(0.4);
  auto pulse = [&] {
    hero->doCombat = true;
    w.Seconds(0.1);
    hero->doCombat = false;
  };
  pulse();
  EXPECT_EQ(hero->baseState, BS::Combat);
  EXPECT_TRUE(anim->GetBool("Rifle"));
  w.Seconds(0.3);
  EXPECT_TRUE(hero->weapons.rifle_Hand->GetComponent<MeshRenderer>()->enabled());
  EXPECT_FALSE(hero->weapons.rifle_Holster->GetComponent<MeshRenderer>()->enabled());
  // Still answers the stick in combat.
  Vector3 at = robot->transform().position();
  Stick(0.f, 1.f);
  w.Seconds(0.5);
  Stick(0.f, 0.f);
  EXPECT_GT(robot->transform().position().z - at.z, 0.5f);
  pulse();  // within 2 s of the draw: ignored
  EXPECT_EQ(hero->baseState, BS::Combat);
  w.Seconds(2.0);
  pulse();
  EXPECT_EQ(hero->baseState, BS::Base);
  w.Seconds(3.5);
  EXPECT_FALSE(anim->GetBool("Rifle"));
  EXPECT_TRUE(hero->weapons.rifle_Holster->GetComponent<MeshRenderer>()->enabled());
}

TEST_F(HeroGround, WithNoWeaponTheEquipRequestSuspendsTheGroundStep) {
  ASSERT_EQ(hero->weaponState, HeroCtrl::WeaponState::None);
  hero->doCombat = true;
  Press(Key::Space);
  w.Frames(3);
  EXPECT_FALSE(anim->GetBool("Jump"));
  EXPECT_EQ(hero->baseState, BS::Base);
  hero->doCombat = false;
  Press(Key::Space);
  EXPECT_TRUE(anim->GetBool("Jump"));
}

TEST_F(HeroGround, AClimbEndsOnTopOfTheLedge) {
  // A ledge on layer 9 above a 4 m block in front of the robot.
  Box("Block", {0.f, 2.f, 3.f}, {6.f, 4.f, 2.f});
  Box("climbObjectTop", {0.f, 3.9f, 1.8f}, {5.f, 0.25f, 0.4f}, 9);
  body->SetPosition({0.f, 0.f, 1.05f});
  w.Frames(3);
  Stick(0.f, 1.f);
  Press(Key::E);
  ASSERT_EQ(hero->baseState, BS::Climb);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_TRUE(hero->grabbedTop());
  EXPECT_EQ(anim->runtimeAnimatorController(), hero->animCtrl.climb);
  ASSERT_TRUE(FramesUntil([&] { return hero->baseState == BS::Base; }, 5.f));
  EXPECT_FALSE(body->isKinematic());
  Stick(0.f, 0.f);
  w.Seconds(1.5);
  EXPECT_NEAR(robot->transform().position().y, 4.f, 0.2f);  // standing on the block
  EXPECT_EQ(anim->runtimeAnimatorController(), hero->animCtrl.baseC);
}

TEST_F(HeroGround, JumpLetsGoOfAClimb) {
  Box("climbObject", {0.f, 3.f, 1.6f}, {5.f, 0.25f, 0.4f}, 9);
  body->SetPosition({0.f, 0.f, 1.0f});
  w.Frames(3);
  Stick(0.f, 1.f);
  Press(Key::E);
  ASSERT_EQ(hero->baseState, BS::Climb);
  Stick(0.f, 0.f);
  Press(Key::Space);
  EXPECT_EQ(hero->baseState, BS::Base);
  EXPECT_FALSE(body->isKinematic());
}

TEST_F(HeroGround, WaterTurnsWalkingIntoSwimmingAndTheBankBack) {
  // A basin 3 m deep beyond the end of the floor (z 100), its trigger reaching 0.3 above the
  // bank, and a strip of bank between.
  Box("Pool", {0.f, -3.5f, 115.f}, {20.f, 1.f, 20.f});
  auto* trigger = Box("WaterTrigger", {0.f, -1.35f, 115.f}, {20.f, 3.3f, 20.f});
  trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
  Box("Bank", {0.f, -2.f, 102.5f}, {20.f, 4.f, 5.f});
  body->SetPosition({0.f, -2.5f, 115.f});
  ASSERT_TRUE(FramesUntil([&] { return hero->baseState == BS::Swim; }, 1.f));
  EXPECT_FALSE(body->useGravity());
  EXPECT_EQ(anim->runtimeAnimatorController(), hero->animCtrl.swim);
  w.Seconds(1.0);
  float depth = robot->transform().position().y;
  EXPECT_GT(depth, -2.5f);  // floats, does not sink to the floor
  // Swim south to the bank and climb out.
  AimCamera(0.f, 180.f);  // the rig off: the robot keeps the heading it is given
  robot->transform().SetRotation(math::Euler(0.f, 180.f, 0.f));
  Stick(0.f, 1.f);
  ASSERT_TRUE(FramesUntil([&] { return hero->baseState == BS::Base; }, 8.f));
  EXPECT_TRUE(body->useGravity());
  Stick(0.f, 0.f);
  w.Seconds(1.0);
  EXPECT_NEAR(robot->transform().position().y, 0.f, 0.2f);
}

// However the robot comes into the lake it ends in the same state: floating with its shoulders
// at the waterline, after a splash where it broke the surface, with a ripple round it and the
// camera above the water. And it gets out the same ways: over the bank under the stick, with the
// jump button at the bank, or by taking off (with the stick held or not) and flying on.
enum class Entry { WalkOffTheBank, DiveFromTheAir };
enum class Exit {
  SwimToTheBank,
  JumpAtTheBank,
  TakeOff,
  TakeOffUnderTheStick,
  SwimSidewaysIntoTheBank,
  SwimBackwardsIntoTheBank
};

class HeroWater : public HeroTest, public ::testing::WithParamInterface<std::tuple<Entry, Exit>> {
 public:
  HeroWater() { BuildLake(); }
  // Into the lake from its south bank or from 6 m above it, then still for a while.
  void Enter(Entry entry) {
    if (entry == Entry::WalkOffTheBank) {
      body->SetPosition({0.f, 0.f, 102.f});
      w.Frames(5);
    } else {
      hero->StartFlying();
      w.Seconds(0.3);
      body->SetPosition({0.f, 6.f, 112.f});
      body->SetVelocity(Vector3{0.f});
      AimCamera(45.f);  // looking down, the stick dives
    }
    Stick(0.f, 1.f);
    auto watch = [&] { spray = std::max(spray, hero->splash->particleCount()); };
    ASSERT_TRUE(FramesUntil([&] {
      watch();
      return hero->baseState == BS::Swim && robot->transform().position().y < kLakeSurface - 0.3f;
    }));
    Stick(0.f, 0.f);
    rig->SetEnabled(true);
    for (int i = 0; i < 150; ++i) {  // 3 s
      w.Frame();
      watch();
    }
  }
  // Faces the south bank, the camera behind and held.
  void FaceTheBank() {
    AimCamera(5.f, 180.f);
    robot->transform().SetRotation(math::Euler(0.f, 180.f, 0.f));
  }
  int spray = 0;
};

TEST_P(HeroWater, FloatsAtShoulderDepthAndGetsOut) {
  const Entry entry = std::get<0>(GetParam());
  const Exit exit = std::get<1>(GetParam());
  ASSERT_NO_FATAL_FAILURE(Enter(entry));
  ASSERT_EQ(hero->baseState, BS::Swim);
  EXPECT_FALSE(body->useGravity());
  EXPECT_FALSE(hero->PlayerState());
  EXPECT_NEAR(LimbHeight("rootBone/torso/leftArm"), kLakeSurface, 0.1f);
  EXPECT_GT(LimbHeight("rootBone/torso/head"), kLakeSurface);
  EXPECT_LT(glm::length(body->velocity()), 0.05f);  // settled, not sinking
  EXPECT_GT(spray, 0);
  EXPECT_TRUE(hero->ripple->isPlaying());
  EXPECT_FALSE(ext->flyParticles.front()->activeSelf());  // no jets in the water
  EXPECT_FLOAT_EQ(body->drag(), hero->baseDrag);
  EXPECT_GT(camera->transform().position().y, kLakeSurface + 0.3f);

  switch (exit) {
    case Exit::SwimToTheBank:
      FaceTheBank();
      Stick(0.f, 1.f);
      ASSERT_TRUE(FramesUntil([&] { return hero->baseState == BS::Base; }, 8.f));
      break;
    case Exit::SwimSidewaysIntoTheBank:
    case Exit::SwimBackwardsIntoTheBank: {
      // Facing along the lake (east), the stick to the right; or facing away from the bank, the
      // stick back: either way a push against it.
      const bool sideways = exit == Exit::SwimSidewaysIntoTheBank;
      AimCamera(5.f, sideways ? 90.f : 0.f);
      robot->transform().SetRotation(math::Euler(0.f, sideways ? 90.f : 0.f, 0.f));
      Stick(sideways ? 1.f : 0.f, sideways ? 0.f : -1.f);
      ASSERT_TRUE(FramesUntil([&] { return hero->baseState == BS::Base; }, 8.f));
      break;
    }
    case Exit::JumpAtTheBank:
      FaceTheBank();
      body->SetPosition({0.f, robot->transform().position().y, 105.9f});
      w.Frames(2);
      Press(Key::Space);
      ASSERT_TRUE(FramesUntil([&] { return hero->baseState == BS::Base; }, 3.f));
      break;
    case Exit::TakeOff:
    case Exit::TakeOffUnderTheStick: {
      const bool stick = exit == Exit::TakeOffUnderTheStick;
      if (stick) {  // east along the lake, the view level
        AimCamera(5.f, 90.f);
        robot->transform().SetRotation(math::Euler(0.f, 90.f, 0.f));
        Stick(0.f, 1.f);
      }
      const Vector3 swam = robot->transform().position();
      hero->StartFlying();
      ASSERT_TRUE(FramesUntil([&] { return hero->baseState == BS::Fly; }, 0.5f));
      w.Seconds(stick ? 1.0 : 2.0);
      EXPECT_EQ(hero->baseState, BS::Fly);  // leaving the water does not end the flight
      EXPECT_FALSE(body->useGravity());
      EXPECT_TRUE(ext->flyParticles.front()->activeSelf());
      if (stick) {
        EXPECT_GT(robot->transform().position().y, kLakeSurface + 0.2f);  // out, skimming it
        EXPECT_GT(robot->transform().position().x - swam.x, 3.f);
      } else {
        EXPECT_GT(robot->transform().position().y, 0.5f);
      }
      // Landing over the lake drops the robot back in, to the same depth.
      Stick(0.f, 0.f);
      hero->StopFlying();
      w.Seconds(4.0);
      EXPECT_EQ(hero->baseState, BS::Swim);
      EXPECT_NEAR(robot->transform().position().y, swam.y, 0.02f);
      return;
    }
  }
  // Standing on the bank.
  Stick(0.f, 0.f);
  w.Seconds(1.0);
  EXPECT_TRUE(body->useGravity());
  EXPECT_TRUE(hero->Grounded());
  EXPECT_NEAR(robot->transform().position().y, 0.f, 0.05f);
  EXPECT_LT(robot->transform().position().z, 105.f);
}

std::string EntryAndExitName(const ::testing::TestParamInfo<HeroWater::ParamType>& info) {
  static const char* const entries[] = {"WalkOffTheBank", "DiveFromTheAir"};
  static const char* const exits[] = {
      "SwimToTheBank",        "JumpAtTheBank",           "TakeOff",
      "TakeOffUnderTheStick", "SwimSidewaysIntoTheBank", "SwimBackwardsIntoTheBank"};
  return std::string(entries[static_cast<int>(std::get<0>(info.param))]) + "_" +
         exits[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    EntriesAndExits, HeroWater,
    ::testing::Combine(::testing::Values(Entry::WalkOffTheBank, Entry::DiveFromTheAir),
                       ::testing::Values(Exit::SwimToTheBank, Exit::JumpAtTheBank, Exit::TakeOff,
                                         Exit::TakeOffUnderTheStick, Exit::SwimSidewaysIntoTheBank,
                                         Exit::SwimBackwardsIntoTheBank)),
    EntryAndExitName);

TEST_F(HeroGround, ARagdollGetsUpAfterItsTime) {
  hero->startRagdoll = true;
  w.Frame();
  ASSERT_EQ(hero->baseState, BS::PhysX);
  EXPECT_FALSE(anim->enabled());
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(hero->startRagdoll);
  w.Seconds(hero->ragdollRecoverTime + 0.1f);
  EXPECT_EQ(hero->baseState, BS::Base);
  EXPECT_TRUE(anim->enabled());
  EXPECT_FALSE(body->isKinematic());
  Stick(0.f, 1.f);  // and answers the stick again
  Vector3 at = robot->transform().position();
  w.Seconds(2.0);
  EXPECT_GT(glm::length(robot->transform().position() - at), 1.f);
}

// A second fall while it lies starts the ragdoll's time again and does not stand it up first.
TEST_F(HeroGround, ASecondRagdollWhileLyingKeepsItDownItsFullTime) {
  hero->startRagdoll = true;
  w.Frame();
  ASSERT_EQ(hero->baseState, BS::PhysX);
  w.Seconds(hero->ragdollRecoverTime * 0.5f);
  hero->StartRagdoll();
  EXPECT_FALSE(anim->GetBool("StandUp"));  // no getting up on the way down again
  EXPECT_FALSE(anim->enabled());
  EXPECT_TRUE(body->isKinematic());
  w.Seconds(hero->ragdollRecoverTime - 0.1f);
  EXPECT_EQ(hero->baseState, BS::PhysX);
  EXPECT_FALSE(anim->enabled());
  w.Seconds(0.2f);
  EXPECT_EQ(hero->baseState, BS::Base);
  EXPECT_TRUE(anim->enabled());
}

TEST_F(HeroGround, PickUpOnlyFromThePlainGroundGraph) {
  hero->PickUpPerson();
  EXPECT_TRUE(hero->isPersonInHand);
  EXPECT_TRUE(anim->GetBool("PickUp"));
  hero->isPersonInHand = false;
  anim->SetBool("PickUp", false);
  hero->StartFlying();
  w.Seconds(0.3);
  hero->PickUpPerson();  // flying
  EXPECT_FALSE(hero->isPersonInHand);
  // The criminals mission ends a carry in the air: the robot lands empty-handed.
  hero->isPersonInHand = true;
  hero->GotoNormalMode();
  EXPECT_FALSE(hero->isPersonInHand);
  w.Seconds(0.3);
  EXPECT_EQ(hero->baseState, BS::Base);
  EXPECT_EQ(anim->runtimeAnimatorController(), hero->animCtrl.baseC);
  // On foot it toggles even with nobody carried.
  hero->GotoNormalMode();
  EXPECT_TRUE(hero->isPersonInHand);
  EXPECT_EQ(anim->runtimeAnimatorController(), hero->animCtrl.baseC);
}

TEST_F(HeroGround, CarryingFliesAndLandsWithTheCarryingGraphs) {
  hero->isPersonInHand = true;
  hero->StartFlying();
  w.Seconds(0.3);
  EXPECT_EQ(anim->runtimeAnimatorController(), hero->animCtrl.flyWithPersonInHand);
  hero->StopFlying();
  w.Seconds(0.3);
  EXPECT_EQ(anim->runtimeAnimatorController(), hero->animCtrl.baseCWithPersonInHand);
}

}  // namespace
}  // namespace mc::test

// On foot: walking by root motion, gait keys, jumps, and the ways back from climbing, water,
// combat and a ragdoll.
#include <string>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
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

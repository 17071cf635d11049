// The robot and the flying car in a real level: the transformation both ways, the car's buttons
// as the coordinator handles them, and the respawn.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/Slider.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GpUiManager.h"
#include "game/hero/HeroCtrl.h"
#include "game/scenes/FlyingCarBuilder.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameConstants.h"
#include "game/vehicles/FlyingBusScript.h"
#include "tests/support/GameLevelTest.h"

using namespace mc;

namespace {

// Plays level 1 by clicking its HUD, then reads the scene: which objects are active, the
// GameConstants flags, the car's body and its flight controller. FlyingRobot() has to come first,
// as the transform button is offered once the robot flies; IntoTheCar() builds on it and waits out
// the effect. From there the tests go back to the robot, work the brake, respawn, engine and lift,
// or send keys. Landing is not flown here: the static OnFlyButtonHandle is raised by hand, and the
// coordinator answers it by showing the way back.
class CarMode : public test::GameLevelTest {
 protected:
  // Level 1 with the player in control, the robot flying (the transformation is offered).
  void FlyingRobot() {
    Play(1);
    TakeControl();
    Click("Canvas/GpUiManager/Fly");
    w.Seconds(1.5);
    // The later click needs the button on offer. ASSERT leaves this helper, not the test that
    // called it.
    ASSERT_TRUE(Active("Transform"));
  }
  // Into the car, through the whole transformation.
  void IntoTheCar() {
    FlyingRobot();
    Click("Canvas/GpUiManager/Transform");
    // The effect ends between 1.1 and 1.3 seconds after the click, as the first test pins down, so
    // a wait much shorter than this leaves isCarFlying false.
    w.Seconds(1.3);
    ASSERT_TRUE(GameConstants::isCarFlying);
  }
  Rigidbody* CarBody() const { return gameplay->flyingCarRigidbody.get(); }
  FlyingBusScript* Flight() const { return gameplay->flyingCarHandler.get(); }
  GameObject* Minimapped() const {
    return GameObject::Find("Map")->GetComponent<Minimap>()->followed();
  }
};

TEST_F(CarMode, RobotTurnsIntoTheCarAfterTheEffect) {
  FlyingRobot();
  GameObject* robot = gameplay->robot();
  // Copied before the click, so that the effect and later the car are compared with where the
  // robot was when the switch began.
  Vector3 robotAt = robot->transform().position();
  Click("Canvas/GpUiManager/Transform");
  // At once: the robot and its camera go, the effect plays where the robot was, no controls.
  EXPECT_FALSE(robot->activeSelf());
  EXPECT_FALSE(Active("MainCamera"));
  EXPECT_TRUE(Active("RobotToPlane"));
  EXPECT_LT(math::Distance(GameObject::Find("RobotToPlane")->transform().position(), robotAt),
            1e-3f);
  EXPECT_FALSE(Active("FlyingControls"));
  EXPECT_FALSE(Active("RobotControls"));
  EXPECT_FALSE(Active("Transform"));
  EXPECT_FALSE(GameConstants::isCarFlying);
  // Car mode begins with the click, but isCarFlying waits until the car is shown; during the
  // effect the first is true and the second false.
  EXPECT_TRUE(gameplay->inCarMode());
  EXPECT_TRUE(Flight()->enabled());  // switched on for car mode, with the car still hidden
  EXPECT_TRUE(Flight()->isNeutral);
  // A kinematic body is not moved by gravity, so the hidden car cannot drop before it appears.
  EXPECT_TRUE(CarBody()->isKinematic());

  w.Seconds(1.1);  // still transforming
  EXPECT_FALSE(Active("FlyingCar"));
  EXPECT_FALSE(GameConstants::isCarFlying);
  // 1.1 + 0.2 = 1.3 seconds since the click: the two waits bracket the end of the effect.
  w.Seconds(0.2);
  EXPECT_TRUE(Active("FlyingCar"));
  EXPECT_TRUE(Active("CarCamera"));
  EXPECT_FALSE(Active("RobotToPlane"));
  EXPECT_TRUE(GameConstants::isCarFlying);
  EXPECT_TRUE(Active("FlyingControls"));
  EXPECT_FALSE(Active("RobotControls"));
  EXPECT_EQ(Minimapped(), gameplay->flyingCar.get());
  // The car appears over where the robot was, and hangs there until the lift moves.
  Vector3 carAt = CarBody()->position();
  EXPECT_NEAR(carAt.x, robotAt.x, 0.3f);
  EXPECT_NEAR(carAt.y, robotAt.y + FlyingCarShape::kAboveRobot, 0.3f);
  w.Seconds(1.0);
  EXPECT_LT(math::Distance(CarBody()->position(), carAt), 1e-3f);
}

TEST_F(CarMode, AfterAMidAirChangeTheCarKeyFliesItAtOnce) {
  IntoTheCar();
  Click("Canvas/GpUiManager/FlyingControls/EngineStart");
  const Vector3 carAt = CarBody()->position();
  w.Seconds(0.5);
  // Untouched, the car hangs where it came out.
  EXPECT_LT(math::Distance(CarBody()->position(), carAt), 1e-3f);
  Input::SetKey(Key::I, true);
  w.Seconds(1.0);
  Input::SetKey(Key::I, false);
  w.Frame();
  Vector3 moved = CarBody()->position() - carAt;
  moved.y = 0.f;
  EXPECT_GT(glm::length(moved), 2.f);
  EXPECT_GT(CarBody()->position().y, carAt.y - 0.5f);  // flown, not sunk
  EXPECT_TRUE(Flight()->isNeutral);                    // the lift never left its hold
}

TEST_F(CarMode, CarTurnsBackIntoTheRobotAtItsMarker) {
  IntoTheCar();
  // Landed (the flight controller reports it): the way back shows.
  FlyingBusScript::OnFlyButtonHandle(true);
  ASSERT_TRUE(Active("Transform"));
  EXPECT_EQ(TextOf("Canvas/GpUiManager/Transform"), "ROBOT");
  // The pose has a yaw but no pitch or roll, so the height of the marker below the car can be
  // checked by plain subtraction further down.
  CarBody()->SetPosition({30.f, 0.9f, 40.f});
  CarBody()->SetRotation(math::Euler(0.f, 120.f, 0.f));
  // One frame lets the scene transforms take up the body's new pose; the marker is read from them,
  // not from the body.
  w.Frame();
  GameObject* marker = gameplay->posOfRobot.get();
  // Read before the click, which hides the car and moves the robot here.
  Vector3 robotAt = marker->transform().position();
  Click("Canvas/GpUiManager/Transform");
  GameObject* robot = gameplay->robot();
  EXPECT_FALSE(Active("FlyingCar"));
  EXPECT_FALSE(Active("CarCamera"));
  EXPECT_TRUE(Active("PlaneToRobot"));
  EXPECT_FALSE(robot->activeSelf());
  EXPECT_FALSE(GameConstants::isCarFlying);
  EXPECT_FALSE(Active("FlyingControls"));
  // The robot waits at the marker under the car, not at the car's own centre.
  EXPECT_LT(math::Distance(robot->transform().position(), robotAt), 1e-3f);
  EXPECT_NEAR(robotAt.y, 0.9f - FlyingCarShape::kGroundBelow, 1e-3f);
  // DeltaAngle compares around the circle, so a yaw reported as -240 would still match 120.
  EXPECT_NEAR(math::DeltaAngle(robot->transform().eulerAngles().y, 120.f), 0.f, 0.1f);

  // The way back is timed like the way out: still hidden after 1.1 seconds, done by 1.3.
  w.Seconds(1.1);
  EXPECT_FALSE(robot->activeSelf());
  EXPECT_FALSE(Active("Transform"));
  w.Seconds(0.2);
  EXPECT_TRUE(robot->activeSelf());
  EXPECT_TRUE(Active("MainCamera"));
  EXPECT_FALSE(Active("PlaneToRobot"));
  EXPECT_TRUE(Active("Transform"));  // offered again once the robot stands
  EXPECT_EQ(TextOf("Canvas/GpUiManager/Transform"), "CAR");
  EXPECT_FALSE(GameConstants::isCarFlying);
  EXPECT_FALSE(gameplay->inCarMode());
  EXPECT_TRUE(Active("RobotControls"));
  EXPECT_FALSE(Active("FlyingControls"));
  EXPECT_EQ(Minimapped(), robot);
}

// If the second call counted as a switch back, the robot would be active and isCarFlying false at
// the end. The method is called directly because the first press already hides the button.
TEST_F(CarMode, ASecondPressWhileTransformingChangesNothing) {
  FlyingRobot();
  gameplay->OnSwitchCarMode();
  gameplay->OnSwitchCarMode();  // as if the key were pressed again at once
  w.Seconds(1.3);
  EXPECT_TRUE(Active("FlyingCar"));
  EXPECT_FALSE(gameplay->robot()->activeSelf());
  EXPECT_TRUE(GameConstants::isCarFlying);
}

// Presses toggle the brake, so odd counts hold the car and even counts free it. The flag, the
// kinematic body and the vehicle's own handBrake have to agree after each row.
TEST_F(CarMode, HandBrakeHoldsTheCarAndEveryModeSwitchReleasesIt) {
  IntoTheCar();
  auto* vehicle = gameplay->flyingCar->GetComponent<RaycastVehicle>();
  struct Case {
    int presses;
    bool held;
  };
  for (Case c : {Case{1, true}, Case{2, false}, Case{3, true}}) {
    // Back to released first (a released brake stays released).
    if (gameplay->handBrakeOn()) gameplay->OnHandBreak();
    // The car comes out of the transformation kinematic. Freed here, it can be kinematic after the
    // presses only through the brake.
    CarBody()->SetIsKinematic(false);
    for (int i = 0; i < c.presses; ++i) Click("Canvas/GpUiManager/FlyingControls/HandBrake");
    EXPECT_EQ(gameplay->handBrakeOn(), c.held) << c.presses;
    EXPECT_EQ(CarBody()->isKinematic(), c.held) << c.presses;
    EXPECT_EQ(vehicle->handBrake, c.held) << c.presses;
  }
  // On, then a switch back to the robot: released.
  ASSERT_TRUE(gameplay->handBrakeOn());
  // The last row ended with three presses, so the brake is on here. The raised landing brings the
  // transform button back for the click.
  FlyingBusScript::OnFlyButtonHandle(true);
  Click("Canvas/GpUiManager/Transform");
  EXPECT_FALSE(gameplay->handBrakeOn());
  EXPECT_FALSE(CarBody()->isKinematic());
  EXPECT_FALSE(vehicle->handBrake);
}

// Respawn adds 5 to the height (3 becomes 8) and keeps x and z. Of the rotation only the yaw of 70
// survives. No frame runs between the click and the checks, so physics cannot blur the numbers.
TEST_F(CarMode, RespawnLiftsTheCarUprightKeepingItsHeading) {
  IntoTheCar();
  CarBody()->SetIsKinematic(false);
  CarBody()->SetPosition({10.f, 3.f, -40.f});
  CarBody()->SetRotation(math::Euler(35.f, 70.f, -120.f));  // nose down, on its side
  CarBody()->SetAngularVelocity({2.f, 0.f, 3.f});
  Click("Canvas/GpUiManager/FlyingControls/Respawn");
  EXPECT_LT(math::Distance(CarBody()->position(), Vector3(10.f, 8.f, -40.f)), 1e-3f);
  Vector3 e = math::EulerAngles(CarBody()->rotation());
  // Measured as a difference from 0, so that an angle such as 359.995 counts as 0.005 off and not
  // as nearly a full turn.
  EXPECT_NEAR(math::DeltaAngle(0.f, e.x), 0.f, 0.01f);
  EXPECT_NEAR(math::DeltaAngle(0.f, e.z), 0.f, 0.01f);
  EXPECT_NEAR(math::DeltaAngle(e.y, 70.f), 0.f, 0.01f);
  // The spin set above has to go too, or the car would start to tumble again on the next step.
  EXPECT_LT(glm::length(CarBody()->angularVelocity()), 1e-4f);
}

TEST_F(CarMode, EngineStartSwitchesTheWheelsOnOnce) {
  IntoTheCar();
  auto* vehicle = gameplay->flyingCar->GetComponent<RaycastVehicle>();
  // Being in car mode is not enough for the wheels: the vehicle component stays off until the
  // engine is started.
  EXPECT_FALSE(vehicle->enabled());
  ASSERT_TRUE(Active("EngineStart"));
  Click("Canvas/GpUiManager/FlyingControls/EngineStart");
  EXPECT_TRUE(vehicle->enabled());
  EXPECT_FALSE(Active("EngineStart"));  // gone after the first press
  EXPECT_TRUE(Active("FlyingControls"));
  // Called directly, as the button is gone by now. A second start leaves the wheels on, so it is
  // not a toggle.
  gameplay->OnEngineStart();
  EXPECT_TRUE(vehicle->enabled());
}

TEST_F(CarMode, TheHudsButtonsAndSliderReachTheFlightController) {
  IntoTheCar();
  struct Case {
    const char* button;
    // A pointer to member, so that one loop can read a different flag of the controller for each
    // button.
    bool FlyingBusScript::*flag;
  };
  const Case cases[] = {{"Forward", &FlyingBusScript::isForward},
                        {"Backward", &FlyingBusScript::isBackward},
                        {"Left", &FlyingBusScript::isLeft},
                        {"Right", &FlyingBusScript::isRight}};
  for (const Case& c : cases) {
    auto* b = GameObject::Find(std::string("Canvas/GpUiManager/FlyingControls/Arrows/") + c.button)
                  ->GetComponent<Button>();
    // These buttons act while held: down sets the flag and up clears it, with no frame needed in
    // between.
    b->PointerDown();
    EXPECT_TRUE(Flight()->*c.flag) << c.button;
    b->PointerUp();
    EXPECT_FALSE(Flight()->*c.flag) << c.button;
  }
  // Several at once.
  gameplay->OnFlyCarForward(true);
  gameplay->OnFlyCarLeft(true);
  EXPECT_TRUE(Flight()->isForward && Flight()->isLeft);
  auto* lift = GameObject::Find("Canvas/GpUiManager/FlyingControls/Lift")->GetComponent<Slider>();
  // SetValue notifies, which carries the value to the controller at once. 0.9 is well above the
  // neutral middle, so isNeutral falls here, while the body is let go later, in a step.
  lift->SetValue(0.9f);
  EXPECT_FLOAT_EQ(Flight()->liftValue, 0.9f);
  EXPECT_FALSE(Flight()->isNeutral);
  w.Seconds(1.0);
  EXPECT_FALSE(CarBody()->isKinematic());  // the lift let go of the hold
}

TEST_F(CarMode, LiftKeysAndTriggersMoveTheSlider) {
  IntoTheCar();
  auto* lift = GameObject::Find("Canvas/GpUiManager/FlyingControls/Lift")->GetComponent<Slider>();
  // Each row drives one input; Key::Unknown or PadAxis::Count marks the one left out. way is the
  // expected direction of the slider.
  struct Case {
    Key key;
    PadAxis trigger;
    float way;
  };
  for (Case c : {Case{Key::Space, PadAxis::Count, 1}, Case{Key::LeftShift, PadAxis::Count, -1},
                 Case{Key::Unknown, PadAxis::RightTrigger, 1},
                 Case{Key::Unknown, PadAxis::LeftTrigger, -1}}) {
    // Back to the middle for each row, which leaves room to move either way.
    lift->SetValue(0.5f);
    if (c.key != Key::Unknown) Input::SetKey(c.key, true);
    if (c.trigger != PadAxis::Count) Input::SetPadAxis(c.trigger, 1.f);
    w.Seconds(0.3);
    // Released before the check, since a key or trigger left on would also push the slider in the
    // next row.
    if (c.key != Key::Unknown) Input::SetKey(c.key, false);
    if (c.trigger != PadAxis::Count) Input::SetPadAxis(c.trigger, 0.f);
    w.Frame();
    // Multiplying by way turns both directions into one test: a slider at 0.2 with way -1 gives
    // 0.3, which passes.
    EXPECT_GT((lift->value() - 0.5f) * c.way, 0.2f) << static_cast<int>(c.key);
    EXPECT_EQ(Flight()->liftValue, lift->value());
  }
  // Not while the car's controls are away.
  hud->HideControls();
  // Sets the start value without telling the controller, so any later change could come only from
  // the key.
  lift->SetValueWithoutNotify(0.5f);
  Input::SetKey(Key::Space, true);
  w.Seconds(0.3);
  Input::SetKey(Key::Space, false);
  EXPECT_FLOAT_EQ(lift->value(), 0.5f);
}

TEST_F(CarMode, TheFlyButtonTakesTheCarUpAndDownAndLeavesTheRobotAlone) {
  IntoTheCar();
  HeroCtrl* hero = gameplay->playerController.get();
  // The same button flew the robot in FlyingRobot(), so its state is kept to show that in car mode
  // the press goes to the car.
  bool robotFlying = hero->PlayerState();
  Click("Canvas/GpUiManager/Fly");
  // No step has run since the click, so isUp may not be set yet; a slider value above 0.8 counts
  // as well.
  EXPECT_TRUE(Flight()->isUp || Flight()->liftValue > 0.8f);
  w.Seconds(1.0);
  EXPECT_TRUE(Flight()->isUp);
  // The second press while climbing turns the car downwards, and one frame is enough for isDown to
  // show it.
  Click("Canvas/GpUiManager/Fly");
  w.Frame();
  EXPECT_TRUE(Flight()->isDown);
  EXPECT_EQ(hero->PlayerState(), robotFlying);
  EXPECT_FALSE(Active("Transform"));  // no way back offered in mid-air
}

}  // namespace

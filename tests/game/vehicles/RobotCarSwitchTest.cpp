// The switch between the robot and the car: one transformation at a time, and the car counts as
// flying only once it is out, on both sides of each step.
#include <gtest/gtest.h>

#include "game/flow/RobotCarSwitch.h"
#include "game/state/GameConstants.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

using Form = RobotCarSwitch::Form;

TEST(RobotCarSwitch, OneTransformationAtATimeAndTheCarFliesOnlyOnceOut) {
  TestWorld w;
  GameConstants::isCarFlying = true;  // left over from the last level
  RobotCarSwitch s;
  s.Reset();
  EXPECT_EQ(s.form(), Form::Robot);
  EXPECT_FALSE(GameConstants::isCarFlying);

  struct Step {
    bool press;  // a press of the button, or the transformation's end
    Form form;
    bool inCar, transforming, flying;
  };
  const Step steps[] = {
      {true, Form::ToCar, true, true, false},     // the robot turns into the car
      {true, Form::ToCar, true, true, false},     // a press meanwhile does nothing
      {false, Form::Car, true, false, true},      // out: now it flies
      {false, Form::Car, true, false, true},      // no transformation to end
      {true, Form::ToRobot, false, true, false},  // back: no longer the car at once
      {true, Form::ToRobot, false, true, false}, {false, Form::Robot, false, false, false},
  };
  for (const Step& step : steps) {
    if (step.press)
      s.Press();
    else
      s.Finish();
    EXPECT_EQ(s.form(), step.form);
    EXPECT_EQ(s.inCar(), step.inCar);
    EXPECT_EQ(s.transforming(), step.transforming);
    EXPECT_EQ(GameConstants::isCarFlying, step.flying);
  }
}

TEST(RobotCarSwitch, ALevelThatStartsInTheCarHasItOutAtOnce) {
  TestWorld w;
  RobotCarSwitch s;
  s.StartInCar();
  EXPECT_EQ(s.form(), Form::Car);
  EXPECT_TRUE(GameConstants::isCarFlying);
  EXPECT_FALSE(s.transforming());
  EXPECT_EQ(s.Press(), Form::ToRobot);
  s.Reset();
  EXPECT_FALSE(GameConstants::isCarFlying);
}

}  // namespace
}  // namespace mc::test

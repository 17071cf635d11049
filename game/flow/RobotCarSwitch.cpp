/*
 * Tracks the robot or car form and mirrors it in GameConstants::isCarFlying, which stays false
 * during both transformations.
 */
#include "game/flow/RobotCarSwitch.h"

#include "game/state/GameConstants.h"

namespace mc {

void RobotCarSwitch::Set(Form form) {
  form_ = form;
  GameConstants::isCarFlying = form == Form::Car;
}

void RobotCarSwitch::Reset() {
  Set(Form::Robot);
}

void RobotCarSwitch::StartInCar() {
  Set(Form::Car);
}

RobotCarSwitch::Form RobotCarSwitch::Press() {
  if (!transforming()) Set(form_ == Form::Car ? Form::ToRobot : Form::ToCar);
  return form_;
}

// Settles what Press began; in a settled form it changes nothing.
void RobotCarSwitch::Finish() {
  if (form_ == Form::ToCar) Set(Form::Car);
  if (form_ == Form::ToRobot) Set(Form::Robot);
}

}  // namespace mc

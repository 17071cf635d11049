#pragma once
// Which form the player drives, the robot or the flying car, and the switch between them: one
// transformation at a time, a press while one runs does nothing; the car counts as flying
// (`isCarFlying`) only once it is out, the robot as soon as it starts to come back. The
// coordinator plays the transformation (the models, the cameras, its wait) and reports its end.
namespace mc {

class RobotCarSwitch {
 public:
  enum class Form { Robot, ToCar, Car, ToRobot };

  // A level begins with the robot.
  void Reset();
  // A level that starts in the car: out at once.
  void StartInCar();
  // The transformation button: ToCar or ToRobot begins, or, while one runs, Robot or Car stays
  // (check `transforming()` first, or compare).
  Form Press();
  // The transformation's time is up: the form it led to is out.
  void Finish();

  Form form() const { return form_; }
  // In the car, or turning into it.
  bool inCar() const { return form_ == Form::ToCar || form_ == Form::Car; }
  bool transforming() const { return form_ == Form::ToCar || form_ == Form::ToRobot; }

 private:
  void Set(Form form);
  Form form_ = Form::Robot;
};

}  // namespace mc

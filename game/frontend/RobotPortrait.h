#pragma once
// A robot's portrait on a front-end screen: its real model on a small stage of its own, drawn
// by the stage's camera into a texture the screen shows. The model turns a little from side to
// side so the player sees it is the robot itself. Without a GPU nothing is drawn and the screen
// behaves the same.
#include "engine/core/Behaviour.h"
#include "engine/render/RenderTexture.h"

namespace mc {

class RobotPortrait : public Behaviour {
 public:
  // The model that turns (the stage's camera and light stay).
  Ref<GameObject> model;
  RenderTexture::Ptr picture;
  // Degrees of the model's facing: the middle of the sway, how far it swings, and how fast.
  float facing = 20.f;
  float sway = 25.f;
  float swaysPerSecond = 0.1f;

  void Update() override;

 private:
  float clock_ = 0.f;
};

}  // namespace mc

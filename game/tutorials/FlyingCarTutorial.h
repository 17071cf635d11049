#pragma once
// The flying-car lesson of the level that starts with the car: the ground driving controls for a
// while, then a respawn, then the fly button, the lift slider and the steering, each with its
// instruction line, pointer and hints; a fade to black puts the car at the course's start, and
// the real fly button, the check-point bar and the first check point come on.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace mc {

class FlyingCarTutorial : public Behaviour {
 public:
  using FlyMode = Delegate<void()>;
  using ShowObjective = Delegate<void()>;
  // The screen is black after the steering lesson.
  static inline WorldEvent<FlyMode> FlyModeOff;
  // The last fade has cleared: the level's objective may show.
  static inline WorldEvent<ShowObjective> ShowLevelObjective;

  // Entries 1 and 2 of the driving controls are treated apart from the rest, and so are entry 0
  // and entry 1 (the lift slider) of the flying controls.
  std::vector<Ref<GameObject>> VehicleDriveControls;
  std::vector<Ref<GameObject>> handlerFly;
  std::vector<Ref<GameObject>> flyDirection;
  Ref<GameObject> respawnButton;
  Ref<GameObject> flyButton;
  Ref<Button> realFlyButton;
  Ref<GameObject> pointerToFly;
  std::vector<std::string> tutorialTexts;
  Ref<Text> tutorialTextField;
  Ref<GameObject> tutorialHeading;
  Ref<GameObject> carObj;
  Ref<GameObject> startPosition2;
  Ref<GameObject> startPosition;
  Ref<Image> blackImage;
  float fadeDelay = 0.05f;
  float fadeAmount = 0.1f;
  Ref<GameObject> checkPointBar;
  Ref<GameObject> firstCheckPoint;

  void Start() override;
  void RespawnPressed();
  void FlyPressed();

  // Shows or hides a button's picture (its image and caption).
  static void ShowButtonImage(Button* button, bool shown);

 private:
  Routine Opening();
  Routine RespawnStep();
  Routine SteeringLesson();
  Routine FadeIn(float firstWait);
  Routine FadeOut();
  void Line(std::size_t index);
  void SetText(const std::string& text);
  void SetCarBodyKinematic(bool kinematic);
  void TurnCar(const GameObject* like);

  Color temp{0.f, 0.f, 0.f, 0.f};
};

}  // namespace mc

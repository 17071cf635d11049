#pragma once
// The robot tutorial of level 0, a fixed script of lessons: walk with the joystick to a first
// target; a fade to black that puts the robot back at the start; the touch pad explained by
// hints; flying with the fly button; a walk to a second target shown on the map; a last press of
// the fly button that ends the level. One line of instruction shows at a time.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class Image;
class Text;

class TutorialHandler : public Behaviour {
 public:
  using JoyStickManager = Delegate<void()>;
  using LevelComplete = Delegate<void()>;
  static inline WorldEvent<JoyStickManager> DisableJoyStick;
  static inline WorldEvent<LevelComplete> LevelCompleteHandler;

  // Filled in by the scene.
  std::vector<std::string> tutorialTexts;  // the instruction lines, 0 to 6
  Ref<Text> tutorialTextField;
  Ref<GameObject> tutorialHeading;  // the instruction panel
  Ref<GameObject> joyStickButton;   // the virtual joystick control
  Ref<GameObject> FlyButton;        // bound to FlyButtonClicked
  std::vector<Ref<GameObject>> touchDetails;
  Ref<GameObject> pointerToFly;
  Ref<GameObject> playerPoint;     // marker of the first walk target
  Ref<GameObject> secondPosition;  // the second walk target
  Ref<GameObject> mapData;         // map marker while the player walks to the second target
  Ref<GameObject> myPlayer;        // the robot
  Ref<GameObject> StartPosition;   // where a fade puts the robot back
  Ref<Image> blackImage;
  float fadeDelay = 0.05f;  // seconds between fade steps
  float fadeAmount = 0.1f;  // alpha per fade step; above 0

  void Start() override;

  // Shows (true) or hides the panel and the joystick; the text goes to line 0 either way.
  void JoyStickTutorial(bool check);
  void ResetPosition();
  // The first walk target reached.
  void JoyStickTutorialEnd();
  // The tutorial's fly button: starts the fly lesson, or the second time ends the tutorial.
  void FlyButtonClicked();
  // The second walk target reached.
  void FinalPointReached();

  bool flyLessonBegun() const { return isFlying; }
  const Color& overlayColour() const { return temp; }

 private:
  Routine Opening();
  Routine AfterFirstTarget();
  Routine FadeAndReset();
  Routine TouchPadLesson();
  Routine FlyLesson();
  Routine Finish();
  void ShowLine(std::size_t line);
  void ReleaseJoystick();
  void ShowTouchDetails(bool show);

  Color temp{0.f, 0.f, 0.f, 0.f};
  bool isFlying = false;
};

}  // namespace mc

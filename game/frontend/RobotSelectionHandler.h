#pragma once
// The robot selection: five robots with pictures, stat bars and prices; browse, buy with
// confirmation, a guided first purchase, coins for a rewarded video, select and back.
//
// The robot the player selects here is the one that plays: Select stores it under
// "SelectedRobot" and, from then on, every level card plays it in place of the random draw.
// Each of the five robots names the gameplay robot (0 to 3) that takes the field for it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace mc {

class RobotSelectionHandler : public Behaviour {
 public:
  static constexpr int kCoinsForVideo = 100;

  Ref<Image> stamina, health, energy, power;
  std::vector<float> staminaDetails, healthDetails, energyDetails, powerDetails;
  Ref<Text> cost;
  std::vector<int> costDetails;
  Ref<Text> totalCoinsText;
  std::vector<Ref<GameObject>> robotSprites;
  // Gameplay robot index (0 to 3) of each of the five robots.
  std::vector<int> gameplayRobot;
  Ref<GameObject> selectButton, buyButton, rightArrow, leftArrow, backButton, yesButton, noButton,
      okButton, watchVideoButton;
  Ref<GameObject> selectedImage;
  Ref<GameObject> confirmationDialogue, purchaseSuccessfulDialogue, notEnoughCoinsDialogue;
  Ref<GameObject> levelSelection, levelSelectionCam;

  // The gameplay robot of the robot the player selected and owns, or -1.
  static int ChosenGameplayRobot();
  static bool Owns(int robot);

  void HideAllRobots();
  void SetTotalCoins();
  void ShowDetailsofGun(int index);
  void SwitchButtons(int index);
  void ManageArrowButtons();
  void SetButtonInteractAbles(bool val);
  void ArrowClicked(bool isLeft);
  void BuyClicked();
  void YesClicked();
  void NoClicked();
  void OkButtonClicked(bool isNotEnoughCoinsDialogue);
  void SelectClicked();
  void BackClicked();
  void watchVideoToGetCoins();
  void AddCoinsForWatchVideo();

  int shownRobot() const { return currentRobot; }
  bool showingTutorial() const { return isShowingTutorial; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int currentRobot = 0;
  int totalCoins = 0;
  bool isShowingTutorial = false;
};

}  // namespace mc

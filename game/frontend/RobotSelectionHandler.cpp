/*
 * Shows one robot at a time, with its stats, price and the buttons that fit its ownership, and
 * handles buying, selecting and earning coins by video. currentRobot is the shared index: the
 * arrows move it, and the sprite, details, buttons and purchase follow it. Coins and ownership
 * live in PlayerPrefs, and totalCoins is only refreshed from there for display. The first opening
 * runs a guided purchase, during which isShowingTutorial changes what buy, yes and OK do.
 */
#include "game/frontend/RobotSelectionHandler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonAnimation.h"
#include "game/ads/AdsPlugin.h"
#include "game/ads/MediationSettings.h"
#include "game/frontend/FrontEndContent.h"
#include "game/services/SoundManager.h"
#include "game/state/GameConstants.h"
#include "game/state/MyPrefKeys.h"
#include "game/state/StoredCounters.h"

namespace mc {

namespace {
// Robot 1 maps to keys[0] and robot 4 to keys[3]. There is no range check here, so callers must
// rule out robot 0 and anything above 4 first.
const std::string& OwnershipKey(int robot) {
  static const std::string* keys[] = {&MyPrefKeys::robot1, &MyPrefKeys::robot2, &MyPrefKeys::robot3,
                                      &MyPrefKeys::robot4};
  return *keys[robot - 1];
}
template <class T>
T At(const std::vector<T>& list, int i, T fallback) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : fallback;
}
// The guided purchase's animation on a button: play, or stop and settle at 0.8.
void Animate(const Ref<GameObject>& button, bool play) {
  if (!button) return;
  auto* anim = button->GetComponent<ButtonAnimation>();
  if (anim) anim->SetEnabled(play);
  if (!play) button->transform().SetLocalScale(Vector3{0.8f, 0.8f, 0.8f});
}
}  // namespace

// Robot 0 needs no stored key. The range test has to come before OwnershipKey, which would index
// outside its array otherwise.
bool RobotSelectionHandler::Owns(int robot) {
  if (robot == 0) return true;
  if (robot < 1 || robot > 4) return false;
  return PlayerPrefs::GetInt(OwnershipKey(robot), 0) == 1;
}

// Gives the chosen robot's `plays` value, or -1 when nothing was chosen, the index is past the
// content list, or the robot is not owned.
int RobotSelectionHandler::ChosenGameplayRobot() {
  int robot = PlayerPrefs::GetInt("SelectedRobot", -1);
  if (robot < 0) return -1;
  const auto& robots = FrontEndContent::Get().robots;
  if (robot >= static_cast<int>(robots.size()) || !Owns(robot)) return -1;
  return robots[robot].plays;
}

void RobotSelectionHandler::OnEnable() {
  if (auto* ads = AdsPlugin::Instance())
    ads->onCompleteRewardedVideo +=
        AdsPlugin::RewardHandler(this, &RobotSelectionHandler::AddCoinsForWatchVideo);
  currentRobot = 0;
  HideAllRobots();
  SetTotalCoins();
  ShowDetailsofGun(0);
  SwitchButtons(0);
  ManageArrowButtons();
  // Runs after the normal setup because it overrides it: robot 0 is owned, so SwitchButtons has
  // just hidden the buy button that the guide needs. The flag is stored at the start of the guide,
  // not at its end.
  if (PlayerPrefs::GetInt(MyPrefKeys::RobotSelectionFirstTime, 0) == 0) {
    PlayerPrefs::SetInt(MyPrefKeys::RobotSelectionFirstTime, 1);
    isShowingTutorial = true;
    SetButtonInteractAbles(false);
    SetActive(selectedImage, false);
    SetActive(selectButton, false);
    SetActive(buyButton, true);
    Animate(buyButton, true);
  }
}

void RobotSelectionHandler::OnDisable() {
  // The handler is built from the same object and method as in OnEnable, so that it matches the
  // one added there.
  if (auto* ads = AdsPlugin::Instance())
    ads->onCompleteRewardedVideo -=
        AdsPlugin::RewardHandler(this, &RobotSelectionHandler::AddCoinsForWatchVideo);
}

void RobotSelectionHandler::HideAllRobots() {
  for (auto& r : robotSprites) SetActive(r, false);
}

void RobotSelectionHandler::SetTotalCoins() {
  totalCoins = PlayerPrefs::GetInt(MyPrefKeys::coins, 0);
  if (totalCoinsText) totalCoinsText->text = std::to_string(totalCoins);
}

// Only turns a sprite on, so callers run HideAllRobots first. An index outside a list gives an
// empty bar or a cost of 0.
void RobotSelectionHandler::ShowDetailsofGun(int index) {
  if (index >= 0 && index < static_cast<int>(robotSprites.size()))
    SetActive(robotSprites[index], true);
  if (stamina) stamina->fillAmount = At(staminaDetails, index, 0.f);
  if (health) health->fillAmount = At(healthDetails, index, 0.f);
  if (energy) energy->fillAmount = At(energyDetails, index, 0.f);
  if (power) power->fillAmount = At(powerDetails, index, 0.f);
  if (cost) cost->text = std::to_string(At(costDetails, index, 0));
}

void RobotSelectionHandler::SwitchButtons(int index) {
  bool owned = index >= 0 && index <= 4 && Owns(index);
  SetActive(selectButton, owned);
  SetActive(selectedImage, owned);
  SetActive(buyButton, !owned);
}

// Robot 0 gets only the right arrow, robot 4 only the left, and 1 to 3 both. ArrowClicked does not
// clamp, so hiding the end arrows is what keeps currentRobot within 0 to 4.
void RobotSelectionHandler::ManageArrowButtons() {
  SetActive(rightArrow, false);
  SetActive(leftArrow, false);
  if (currentRobot >= 0 && currentRobot <= 3) SetActive(rightArrow, true);
  if (currentRobot >= 1 && currentRobot <= 4) SetActive(leftArrow, true);
}

void RobotSelectionHandler::SetButtonInteractAbles(bool val) {
  // The buy, yes and OK buttons are not in this list, so they stay usable while the guide locks
  // the rest.
  for (auto* o :
       {&selectButton, &backButton, &rightArrow, &leftArrow, &noButton, &watchVideoButton})
    if (*o)
      if (auto* b = (*o)->GetComponent<Button>()) b->interactable = val;
}

void RobotSelectionHandler::ArrowClicked(bool isLeft) {
  SoundManager::Click();
  currentRobot += isLeft ? -1 : 1;
  HideAllRobots();
  ShowDetailsofGun(currentRobot);
  SwitchButtons(currentRobot);
  ManageArrowButtons();
}

void RobotSelectionHandler::BuyClicked() {
  SoundManager::Click();
  SetActive(confirmationDialogue, true);
  if (isShowingTutorial) {
    Animate(buyButton, false);
    Animate(yesButton, true);
  }
}

void RobotSelectionHandler::YesClicked() {
  SoundManager::Click();
  SetActive(confirmationDialogue, false);
  if (isShowingTutorial) {
    // The guided purchase costs nothing and stores nothing.
    SetTotalCoins();
    // The arrows are locked during the guide, so currentRobot is still 0 and this brings the
    // select button back in place of buy.
    SwitchButtons(currentRobot);
    SetActive(purchaseSuccessfulDialogue, true);
    Animate(yesButton, false);
    Animate(okButton, true);
    return;
  }
  int coins = PlayerPrefs::GetInt(MyPrefKeys::coins, 0);
  int price = At(costDetails, currentRobot, 0);
  // Having exactly the price is enough: 500 coins against a cost of 500 leaves 0. On a shortfall
  // nothing is stored.
  if (coins < price) {
    SetActive(notEnoughCoinsDialogue, true);
    return;
  }
  if (currentRobot >= 1 && currentRobot <= 4) PlayerPrefs::SetInt(OwnershipKey(currentRobot), 1);
  PlayerPrefs::SetInt(MyPrefKeys::coins, PlayerPrefs::GetInt(MyPrefKeys::coins, 0) - price);
  SetTotalCoins();
  SwitchButtons(currentRobot);
  SetActive(purchaseSuccessfulDialogue, true);
}

void RobotSelectionHandler::NoClicked() {
  SoundManager::Click();
  SetActive(confirmationDialogue, false);
}

void RobotSelectionHandler::OkButtonClicked(bool isNotEnoughCoinsDialogue) {
  SoundManager::Click();
  SetActive(isNotEnoughCoinsDialogue ? notEnoughCoinsDialogue : purchaseSuccessfulDialogue, false);
  // Outside the guide, OK only closes its dialog. In the guide it also unlocks the buttons, ends
  // the tutorial state and redraws the current robot.
  if (!isShowingTutorial) return;
  SetButtonInteractAbles(true);
  isShowingTutorial = false;
  Animate(okButton, false);
  HideAllRobots();
  SetTotalCoins();
  ShowDetailsofGun(currentRobot);
  SwitchButtons(currentRobot);
  ManageArrowButtons();
}

void RobotSelectionHandler::SelectClicked() {
  SoundManager::Click();
  if (SoundManager::instance) SoundManager::instance->SetSelectionScreenMusic(false);
  // SelectedRobot stores the index on this screen, while Active stores the gameplayRobot entry for
  // it. Both stay as they were if the robot is not owned.
  if (Owns(currentRobot)) {
    PlayerPrefs::SetInt("SelectedRobot", currentRobot);
    PlayerPrefs::SetInt("Active", At(gameplayRobot, currentRobot, 0));
  }
  GameConstants::PlayLevel = true;
  SceneManager::LoadScene("GamePlay");
}

void RobotSelectionHandler::BackClicked() {
  SoundManager::Click();
  // Going back drops a pending video level and the request to play, both of which are shared
  // static state that outlives this screen.
  GameConstants::isWatchVideoLevel = false;
  GameConstants::PlayLevel = false;
  SetActive(levelSelection, true);
  SetActive(levelSelectionCam, true);
  gameObject()->SetActive(false);
}

void RobotSelectionHandler::watchVideoToGetCoins() {
  SoundManager::Click();
  if (auto* ads = AdsPlugin::Instance()) {
    // The coins are not added here: they come through AddCoinsForWatchVideo, which is subscribed
    // only while this screen is enabled.
    ads->requestRewardedVideo(MediationSettings::rewardedAdUnitId);
    ads->showRewardedVideo();
  }
}

void RobotSelectionHandler::AddCoinsForWatchVideo() {
  Log::Debug("Adding Coins");
  // Adds to the stored balance rather than to totalCoins, then refreshes the display from the
  // result.
  PlayerPrefs::SetInt(MyPrefKeys::coins,
                      SaturatingAdd(PlayerPrefs::GetInt(MyPrefKeys::coins, 0), kCoinsForVideo));
  SetTotalCoins();
}

}  // namespace mc

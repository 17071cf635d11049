/*
 * Builds the daily reward dialog, switched off, and a separate object that holds its opener and
 * manager.
 */
#include "game/frontend/DailyAwardHandler.h"
#include "game/frontend/DailyAwardOpener.h"
#include "game/frontend/DailyRewardManager.h"
#include "game/scenes/FrontEndParts.h"
#include "game/scenes/UiKit.h"

namespace mc {

GameObject* BuildDailyReward(std::vector<Ref<GameObject>> frontEndScreens) {
  // Its own canvas, above every screen of the scene, the gameplay's included.
  auto* canvas = ui::Canvas("DailyRewardCanvas", 20);
  auto* box = ui::DialogBox(canvas, "DailyAward", 600, 380);
  // The box's parent is what gets switched, so that whatever surrounds the box goes with it.
  auto* dialog = box->parent();
  ui::Label(box, "Title", "Daily reward", 44.f, ui::At(0.5f, 1.f, 0, -55, 540, 70))->bold = true;
  auto* stamp = ui::Panel(box, "Stamp", ui::kAccent, ui::At(0.5f, 0.5f, 0, 15, 170, 110));
  ui::Label(stamp, "Amount", "50 coins", 32.f)->bold = true;
  auto* handler = dialog->AddComponent<DailyAwardHandler>();
  ui::MakeButton(
      box, "Claim", "Claim", "ClaimAwardClicked", [handler] { handler->ClaimAwardClicked(); },
      ui::At(0.5f, 0.f, 0, 60, 240, 76));
  dialog->SetActive(false);

  // Kept off the dialog, so that these components sit on an object that is active while the dialog
  // is not. The opener gets its dialog and screens before the manager is added.
  auto* clock = GameObject::Create("DailyRewardManager");
  auto* opener = clock->AddComponent<DailyAwardOpener>();
  opener->dialog = dialog;
  opener->frontEndScreens = std::move(frontEndScreens);
  clock->AddComponent<DailyRewardManager>();
  return dialog;
}

}  // namespace mc

#include <string>

#include "game/frontend/FrontEndContent.h"
#include "game/frontend/LevelSelectionScript.h"
#include "game/scenes/FrontEndParts.h"
#include "game/scenes/UiKit.h"
#include "game/state/GameConstants.h"

namespace mc {

namespace {
constexpr float kCardW = 190.f, kCardH = 150.f;

// Where card `slot` of a page sits: rows of `perRow` cards from the top left.
ui::Place CardPlace(int slot, int perRow) {
  int row = slot / perRow, col = slot % perRow;
  float x = (col - (perRow - 1) * 0.5f) * (kCardW + 20.f);
  float y = 150.f - row * (kCardH + 20.f);
  return ui::At(0.5f, 0.5f, x, y, kCardW, kCardH);
}

// A level card: its button starts the level. Children 0 and 1 are the lock markers of a
// locked card (the padlock and the watch-video offer).
GameObject* Card(GameObject* parent, LevelSelectionScript* script, int level,
                 const std::string& title, ui::Place place, bool lockable) {
  std::string n = std::to_string(level);
  auto* card = ui::Panel(parent, "Level" + n, ui::kAccentDark, place);
  card->AddComponent<Button>()->onClick.Add("LevelCardClicked", n,
                                            [script, level] { script->LevelCardClicked(level); });
  if (lockable) {
    auto* lock = ui::Panel(card, "Lock", Color{0.f, 0.f, 0.f, 0.6f});
    lock->AddComponent<Button>()->onClick.Add("LockClicked", n,
                                              [script] { script->LockClicked(); });
    ui::Label(lock, "Label", "LOCKED", 18.f, ui::At(0.5f, 1.f, 0, -82, kCardW, 22))->bold = true;
    auto* video = ui::MakeButton(
        card, "WatchVideo", "Watch video to play", "watchVideoToPlay",
        [script, level] { script->watchVideoToPlay(level); },
        ui::At(0.5f, 0.f, 0, 6, kCardW - 16, 38));
    // The binding carries the level, so that "op:watchVideoToPlay:N" finds this card's control.
    video->onClick.Clear();
    video->onClick.Add("watchVideoToPlay", n, [script, level] { script->watchVideoToPlay(level); });
    if (auto* t = video->gameObject()->transform().Find("Label"))
      t->gameObject()->GetComponent<Text>()->fontSize = 18.f;
  }
  ui::Label(card, "Number", n, 40.f, ui::At(0.5f, 1.f, 0, -6, kCardW, 46))->bold = true;
  auto* caption = ui::Label(card, "Title", title, 18.f, ui::At(0.5f, 1.f, 0, -52, kCardW - 10, 28));
  caption->raycastTarget = false;
  return card;
}
}  // namespace

LevelSelectionScript* BuildLevelSelection(GameObject* canvas) {
  const auto& cards = FrontEndContent::Get().levels;
  auto* screen = ui::Panel(canvas, "LevelSelection", ui::kNight);
  screen->SetActive(false);
  auto* script = screen->AddComponent<LevelSelectionScript>();
  // The screen's camera: the city backdrop behind the cards.
  auto* cam = GameObject::Create("LevelSelectionCam");
  cam->SetActive(false);
  script->levelSelectionCam = cam;

  // The contracts page lies behind the ordinary levels; hiding those reveals it.
  auto* contracts = ui::Node(screen, "Contracts");
  ui::Label(contracts, "Title", "Contracts", 48.f, ui::At(0.5f, 1.f, 0, -30, 700, 70))->bold = true;
  int slot = 0;
  for (int level = GameConstants::TotalLevels + 1; level < static_cast<int>(cards.size()); ++level)
    Card(contracts, script, level, cards[level].title, CardPlace(slot++, 5), false);
  ui::MakeButton(
      contracts, "BackToLevels", "Levels", "BackToSimpleLevelsPressed",
      [script] { script->BackToSimpleLevelsPressed(); }, ui::At(1.f, 0.f, -130, 60, 220, 70));

  auto* simple = ui::Panel(screen, "SimpleLevels", ui::kNight);
  script->simpleLevels = simple;
  ui::Label(simple, "Title", "Select a level", 48.f, ui::At(0.5f, 1.f, 0, -30, 700, 70))->bold =
      true;
  auto* grid = ui::Node(simple, "LevelCards");
  script->levelCards = grid;
  for (int level = 0; level <= GameConstants::TotalLevels && level < static_cast<int>(cards.size());
       ++level)
    Card(grid, script, level, cards[level].title, CardPlace(level, 6), true);
  ui::MakeButton(
      simple, "ContractsButton", "Contracts", "ContractsButtonUp",
      [script] { script->ContractsButtonUp(); }, ui::At(1.f, 0.f, -130, 60, 220, 70));

  ui::MakeButton(
      screen, "Back", "Back", "backButtonPressed", [script] { script->backButtonPressed(); },
      ui::At(0.f, 0.f, 110, 60, 180, 70));
  return script;
}

}  // namespace mc

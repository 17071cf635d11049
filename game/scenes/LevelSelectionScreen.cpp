#include <algorithm>
#include <string>

#include "engine/ui/RectTransform.h"
#include "game/frontend/FrontEndContent.h"
#include "game/frontend/LevelSelectionScript.h"
#include "game/scenes/FrontEndParts.h"
#include "game/scenes/UiKit.h"
#include "game/state/GameConstants.h"

namespace mc {

namespace {
constexpr float kCardW = 190.f, kCardH = 150.f;

constexpr float kGap = 20.f;

// Where card `slot` of a page sits in its grid: rows of `perRow` cards from the top left.
ui::Place CardPlace(int slot, int perRow, int rows) {
  int row = slot / perRow, col = slot % perRow;
  float x = (col - (perRow - 1) * 0.5f) * (kCardW + kGap);
  float y = ((rows - 1) * 0.5f - row) * (kCardH + kGap);
  return ui::At(0.5f, 0.5f, x, y, kCardW, kCardH);
}

// A page's grid of cards, between the page's title and the buttons along its foot, made smaller
// when a large UI size would push it off the screen.
GameObject* Grid(GameObject* page, const char* name, int cards, int perRow) {
  int rows = (cards + perRow - 1) / perRow;
  auto* grid = ui::Node(
      page, name,
      ui::At(0.5f, 0.5f, 0, 0, perRow * (kCardW + kGap) - kGap, rows * (kCardH + kGap) - kGap));
  auto* rt = grid->GetComponent<RectTransform>();
  rt->fitInParent = true;
  rt->fitMargin = {10.f, 140.f};
  return grid;
}

// A level card: its button starts the level. Children 0 and 1 are the lock markers of a
// locked card: the shade with its padlock, and the watch-video offer along the card's foot.
//   top:    number, title
//   middle: padlock and "LOCKED" (locked cards)
//   foot:   the offer, a play mark beside a two-line caption (locked cards)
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
    // The lock's icon.
    auto* padlock = ui::Node(lock, "Icon", ui::At(0.f, 1.f, 40, -79, 18, 20));
    // A padlock: the shackle's arch (a ring, half hidden by the body) over the body.
    auto* shackle = ui::Panel(padlock, "Shackle", ui::kInk, ui::At(0.5f, 0.f, 0, 5, 13, 15));
    shackle->GetComponent<Image>()->shape = Image::Shape::Circle;
    const Color shade{ui::kAccentDark.r * 0.4f, ui::kAccentDark.g * 0.4f, ui::kAccentDark.b * 0.4f,
                      1.f};  // the card under the lock's shade
    ui::Panel(shackle, "Hole", shade, ui::At(0.5f, 0.5f, 0, 0, 7, 9))
        ->GetComponent<Image>()
        ->shape = Image::Shape::Circle;
    auto* body = ui::Panel(padlock, "Body", ui::kInk, ui::At(0.5f, 0.f, 0, 0, 18, 11));
    body->GetComponent<Image>()->cornerRadius = 3.f;
    ui::Label(lock, "Label", "LOCKED", 16.f, ui::At(0.f, 1.f, 64, -79, 90, 20))->bold = true;

    auto* video = ui::MakeButton(
        card, "WatchVideo", "", "watchVideoToPlay", [] {},
        ui::At(0.5f, 0.f, 0, 4, kCardW - 12, 44));
    // The binding carries the level, so that "op:watchVideoToPlay:N" finds this card's control.
    video->onClick.Clear();
    video->onClick.Add("watchVideoToPlay", n, [script, level] { script->watchVideoToPlay(level); });
    GameObject* offer = video->gameObject();
    // The offer's icon: a play mark in a disc.
    auto* mark = ui::Panel(offer, "Icon", ui::kInk, ui::At(0.f, 0.5f, 8, 0, 30, 30));
    mark->GetComponent<Image>()->shape = Image::Shape::Circle;
    Text* play = ui::Label(mark, "Play", "\u25B6", 14.f);
    play->color = ui::kAccentDark;
    Text* caption = offer->transform().Find("Label")->gameObject()->GetComponent<Text>();
    caption->text = "Watch video to play";
    caption->fontSize = 15.f;
    caption->minFontSize = 11.f;
    caption->alignment = TextAnchor::MiddleLeft;
    ui::Layout(caption->gameObject(), ui::At(0.f, 0.5f, 46, 0, kCardW - 12 - 52, 40));
  }
  ui::Label(card, "Number", n, 40.f, ui::At(0.5f, 1.f, 0, -6, kCardW, 46))->bold = true;
  auto* caption = ui::Label(card, "Title", title, 18.f, ui::At(0.5f, 1.f, 0, -52, kCardW - 10, 28));
  caption->raycastTarget = false;
  // The play mark in its corner, shown while the card is open (a locked card wears the padlock).
  Text* go = ui::Label(card, "Icon", "\u25B6", 20.f, ui::At(0.f, 1.f, 12, -12, 26, 26));
  go->color = Color{ui::kInk.r, ui::kInk.g, ui::kInk.b, 0.75f};
  go->raycastTarget = false;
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
  const int contractCount =
      std::max(0, static_cast<int>(cards.size()) - (GameConstants::TotalLevels + 1));
  auto* contractCards = Grid(contracts, "ContractCards", contractCount, 5);
  int slot = 0;
  for (int level = GameConstants::TotalLevels + 1; level < static_cast<int>(cards.size()); ++level)
    Card(contractCards, script, level, cards[level].title,
         CardPlace(slot++, 5, (contractCount + 4) / 5), false);
  ui::MakeButton(
      contracts, "BackToLevels", "Levels", "BackToSimpleLevelsPressed",
      [script] { script->BackToSimpleLevelsPressed(); }, ui::At(1.f, 0.f, -130, 60, 220, 70));

  auto* simple = ui::Panel(screen, "SimpleLevels", ui::kNight);
  script->simpleLevels = simple;
  ui::Label(simple, "Title", "Select a level", 48.f, ui::At(0.5f, 1.f, 0, -30, 700, 70))->bold =
      true;
  const int levelCount = std::min(GameConstants::TotalLevels + 1, static_cast<int>(cards.size()));
  auto* grid = Grid(simple, "LevelCards", levelCount, 6);
  script->levelCards = grid;
  for (int level = 0; level < levelCount; ++level)
    Card(grid, script, level, cards[level].title, CardPlace(level, 6, (levelCount + 5) / 6), true);
  ui::MakeButton(
      simple, "ContractsButton", "Contracts", "ContractsButtonUp",
      [script] { script->ContractsButtonUp(); }, ui::At(1.f, 0.f, -130, 60, 220, 70));

  ui::MakeButton(
      screen, "Back", "Back", "backButtonPressed", [script] { script->backButtonPressed(); },
      ui::At(0.f, 0.f, 110, 60, 180, 70));
  return script;
}

}  // namespace mc

#include "game/scenes/SoakRules.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/frontend/MenuKeyboard.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelModels.h"
#include "game/state/GameConstants.h"
#include "game/state/MyPrefKeys.h"

namespace mc {

namespace {

bool Active(const char* path) {
  auto* o = GameObject::Find(path);
  return o && o->activeInHierarchy();
}

// The scene, the front-end screens and dialogs open, and the state of the level's HUD.
MonkeyScreen CurrentScreen() {
  MonkeyScreen s;
  const std::string& scene = SceneManager::GetActiveScene().name();
  s.name = scene;
  if (scene != kGamePlayScene) {
    // Every start-up scene leads on within seconds (the consent screen once answered, and the
    // monkey answers it).
    s.changeDueWithin = 60.0;
    return s;
  }
  if (auto* canvas = GameObject::Find("Canvas"))
    for (auto& child : canvas->children())
      if (child->activeSelf() && child->name != "GpUiManager") s.name += "/" + child->name;
  if (Active("Canvas/GpUiManager")) {
    s.name += "/level " + std::to_string(GameConstants::currentLevel);
    for (const char* d : {"ObjectiveDialogue", "LevelCompleteDialogue", "TutorialEndDialogue",
                          "LevelFailDialogue", "PauseDialogue"})
      if (Active((std::string("Canvas/GpUiManager/") + d).c_str())) s.name += "/" + std::string(d);
    // The loading screens cover the level's first seconds only.
    if (Active("Canvas/GpUiManager/RealLoading") || Active("Canvas/GpUiManager/DummyLoading")) {
      s.name += "/loading";
      s.changeDueWithin = 30.0;
    }
  }
  // The slow motion after the last kill ends in the level-complete dialog 1.3 s later.
  if (std::fabs(Time::timeScale - 0.3f) < 1e-6f) {
    s.name += "/slow motion";
    s.changeDueWithin = 30.0;
  }
  return s;
}

std::string JumpToLevel(long long jump) {
  int levels = LevelCount();
  int level = static_cast<int>(jump % levels);
  // As a press on the level's card leaves the run state; the next start of the main scene opens
  // the level.
  GameConstants::currentLevel = level;
  GameConstants::PlayLevel = true;
  GameConstants::TakeToSs = GameConstants::takeToMm = false;
  GameConstants::isWatchVideoLevel = false;
  PlayerPrefs::SetInt("Active", static_cast<int>(jump % 4));  // each robot in turn
  Time::timeScale = 1.f;
  SceneManager::LoadScene(kGamePlayScene);
  return "level " + std::to_string(level) + " with robot " + std::to_string(jump % 4);
}

}  // namespace

std::vector<std::string> BrokenGameInvariants() {
  std::vector<std::string> broken;
  int coins = PlayerPrefs::GetInt(MyPrefKeys::coins, 0);
  if (coins < 0) broken.push_back("coins negative: " + std::to_string(coins));
  if (auto* robot = GameObject::FindWithTag("Player"))
    if (auto* hero = robot->GetComponent<HeroControllerExtension>())
      if (!(hero->healthLeft >= 0.f && hero->healthLeft <= hero->totalHealth))
        broken.push_back("health outside its range: " + std::to_string(hero->healthLeft) + " of " +
                         std::to_string(hero->totalHealth));
  float scale = Time::timeScale;
  if (scale != 1.f && scale != 0.3f && scale != 0.00001f)
    broken.push_back("time scale " + std::to_string(scale) + " is none of 1, 0.3, 0.00001");
  return broken;
}

MonkeyRules GameSoakRules() {
  MonkeyRules r;
  // The exit dialogs' "yes" quits the game: the soak would end there.
  r.avoidOps = {"yes"};
  // The player's keys (README), the menus' keys and the testers' F9 (complete) and F10 (destroy).
  r.keys = {Key::Escape, Key::Space, Key::Return, Key::Tab, Key::Up,        Key::Down, Key::Left,
            Key::Right,  Key::W,     Key::A,      Key::S,   Key::D,         Key::Z,    Key::F,
            Key::R,      Key::N,     Key::T,      Key::U,   Key::C,         Key::I,    Key::J,
            Key::K,      Key::L,     Key::B,      Key::V,   Key::LeftShift, Key::F9,   Key::F10};
  // Return and Space press the menus' focused button, which may be the exit dialog's "yes".
  r.keyAllowed = [](Key k) {
    if (k != Key::Return && k != Key::Space) return true;
    auto* keys = GameObject::Find("MenuKeyboard");
    auto* menu = keys ? keys->GetComponent<MenuKeyboard>() : nullptr;
    Button* focused = menu ? menu->focused() : nullptr;
    return !(focused && focused->Binds("yes"));
  };
  r.axes = {"Horizontal", "Vertical", "Horizontal_Touch", "Vertical_Touch"};
  r.screen = CurrentScreen;
  r.check = BrokenGameInvariants;
  r.jumpTo = JumpToLevel;
  r.jumpEvery = 2500;
  return r;
}

}  // namespace mc

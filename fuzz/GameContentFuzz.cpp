// The game's content files (robots, the city, levels, the front end's robots, cards and web
// addresses, the remote configuration, the key bindings, the enemy kinds): a bad file gives a
// ContentError naming it (the remote configuration: a warning), never a crash, a hang or another
// exception. The first byte picks the reader; the rest is the file.
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>

#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/RemoteConfig.h"
#include "fuzz/FuzzFiles.h"
#include "game/frontend/FrontEndContent.h"
#include "game/scenes/CityBuilder.h"
#include "game/scenes/EnemyTypes.h"
#include "game/scenes/LevelModels.h"
#include "game/scenes/RobotBuilder.h"
#include "game/state/ControlScheme.h"

namespace {
const std::filesystem::path& Content() {
  static const std::filesystem::path folder = [] {
    auto p = mc::fuzz::ScratchFolder() / "content";
    std::filesystem::remove_all(p);
    std::filesystem::copy(MECHCITY_CONTENT_DIR, p, std::filesystem::copy_options::recursive);
    setenv("MECHCITY_CONTENT_DIR", p.c_str(), 1);
    mc::Log::SetEchoToStderr(false);
    return p;
  }();
  return folder;
}
// The shipped text of a content file, read once.
const std::string& Shipped(const char* file) {
  static std::map<std::string, std::string> texts;
  auto it = texts.find(file);
  if (it == texts.end()) {
    std::ifstream in(std::filesystem::path(MECHCITY_CONTENT_DIR) / file, std::ios::binary);
    it = texts
             .emplace(file, std::string((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>()))
             .first;
  }
  return it->second;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace mc;
  if (size == 0) return 0;
  const auto& content = Content();
  std::string_view text = fuzz::AsText(data + 1, size - 1);
  static const char* const kFiles[] = {"robots/robots.json",          "city/city.json",
                                       "levels/levels.json",          "frontend/robots.json",
                                       "frontend/level_cards.json",   "frontend/urls.json",
                                       "frontend/remote_config.json", "input/bindings.json",
                                       "enemies/enemies.json"};
  int which = data[0] % 9;
  auto file = content / kFiles[which];
  fuzz::WriteFile(file, text);
  World world;
  try {
    switch (which) {
      case 0:
        LoadRobotDesigns(file);
        break;
      case 1:
        BuildCity(GameObject::Create("Environment"), file);
        break;
      case 2:
        BuildLevelModels(GameObject::Create("LevelHandler"));
        LevelCount();
        break;
      case 6:
        RemoteConfig::FetchFrom(file);
        break;
      case 7:
        ControlScheme::Load(file);
        break;
      case 8:
        LoadEnemyTypes(file);
        break;
      default:
        FrontEndContent::Load(content / "frontend");
        break;
    }
  } catch (const ContentError& e) {
    std::string_view what = e.what();
    if (what.rfind(file.string(), 0) != 0) fuzz::Finding("a content error without its file");
  }
  // The next run finds the shipped file again.
  fuzz::WriteFile(file, Shipped(kFiles[which]));
  return 0;
}

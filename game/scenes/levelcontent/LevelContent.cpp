#include "game/scenes/levelcontent/LevelContent.h"

#include <cstdio>

#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/flow/LevelModel.h"
#include "game/scenes/ContentFields.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"

namespace mc {

std::filesystem::path LevelContentFile(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.json", level);
  return ContentDir() / "levels" / name;
}

GameObject* BuildLevelContent(LevelModel* model, const std::filesystem::path& file,
                              const GameObject* environment) {
  nlohmann::json storage;
  ContentNode root = ContentNode::Load(file, storage);
  ExpectOnlyFields(root, {"about", "items"});
  ContentNode items = root["items"];
  auto* content = GameObject::Create(kLevelContentName, &model->gameObject()->transform());
  model->startPosition = nullptr;
  model->pickingPosition = nullptr;
  model->carStartPosition = nullptr;
  model->objectiveAfterTutorial = false;
  try {
    for (std::size_t i = 0; i < items.size(); ++i) {
      ContentNode item = items[i];
      if (!item.json().is_object()) item.Fail("an object with a 'kind'");
      std::string kind = item["kind"].String();
      LevelContentBuilder build = FindLevelContentBuilder(kind);
      if (!build) item["kind"].Fail("one of " + LevelContentKindNames() + ", not '" + kind + "'");
      build(LevelContentItem(item, content, model, environment));
    }
    if (!model->startPosition) items.Fail("a 'start' item (where the robot is placed)");
    if ((model->isRescueLevel || model->isDualLevel) && !model->pickingPosition)
      items.Fail("a 'pickUp' item (the level rescues a person)");
  } catch (...) {
    // Half a level is no level: nothing of a bad file stays in the scene.
    model->startPosition = nullptr;
    model->pickingPosition = nullptr;
    model->carStartPosition = nullptr;
    model->objectiveAfterTutorial = false;
    Destroy(content);
    throw;
  }
  return content;
}

}  // namespace mc

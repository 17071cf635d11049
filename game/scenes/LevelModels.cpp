/*
 * Turns the entries of levels.json into disabled child objects, each carrying a LevelModel with
 * its type flag, objective and enemy count. Counting the levels reads the file again and needs no
 * built objects.
 */
#include "game/scenes/LevelModels.h"

#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"
#include "game/flow/LevelModel.h"
#include "game/scenes/ContentFields.h"

namespace mc {

namespace {
std::filesystem::path LevelsFile() {
  return ContentDir() / "levels" / "levels.json";
}
}  // namespace

int LevelCount() {
  nlohmann::json storage;
  return static_cast<int>(ContentNode::Load(LevelsFile(), storage)["levels"].size());
}

void BuildLevelModels(GameObject* levelHandlerObject) {
  nlohmann::json storage;
  ContentNode root = ContentNode::Load(LevelsFile(), storage);
  ContentNode levels = root["levels"];
  for (std::size_t i = 0; i < levels.size(); ++i) {
    ContentNode entry = levels[i];
    auto* go = GameObject::Create("Level" + std::to_string(i), &levelHandlerObject->transform());
    // Switched off before the model is added, so the component joins an object that is already
    // inactive.
    go->SetActive(false);
    auto* model = go->AddComponent<LevelModel>();
    // At most one flag is set; "none" sets none, and an unknown word is reported as an error on
    // the field.
    std::string type = entry["type"].String();
    if (type == "shooting")
      model->isShootingLevel = true;
    else if (type == "rescue")
      model->isRescueLevel = true;
    else if (type == "dual")
      model->isDualLevel = true;
    else if (type != "none")
      entry["type"].Fail("one of none, shooting, rescue, dual");
    model->objectiveText = entry["objective"].String();
    // A level without "enemies" gets 0; a given count is read with the limits 0 and 1000.
    model->criminalCount = entry.Has("enemies") ? entry["enemies"].Int(0, 1000) : 0;
    // Positions moved to the level's own content file; an old entry must not be half read.
    ExpectOnlyFields(entry, {"type", "objective", "enemies"});
  }
}

}  // namespace mc

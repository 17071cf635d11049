/*
 * Turns a level's JSON file into game objects under one content object, in two passes. The first
 * builds the items in file order, each through the builder found for its kind, while work that
 * depends on other items is gathered in a shared pending record. The second runs that work: the
 * finishing steps, then the links from item names to objects. A failure in either pass clears the
 * model's markers, destroys what was built and passes the exception on.
 */
#include "game/scenes/levelcontent/LevelContent.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/flow/LevelModel.h"
#include "game/missions/ShowAlongside.h"
#include "game/scenes/ContentFields.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"

namespace mc {

namespace {
std::string WithArticle(const std::string& kind) {
  return (kind.find_first_of("aeiou") == 0 ? "an " : "a ") + kind;
}
// "a finalSpot or dropOff"
std::string KindsText(const std::vector<std::string>& kinds) {
  std::string out;
  // Three kinds read "a finalSpot, dropOff or pickUp": only the first takes an article, and the
  // last is joined with "or".
  for (std::size_t i = 0; i < kinds.size(); ++i)
    out += (i == 0 ? WithArticle(kinds[i]) : (i + 1 == kinds.size() ? " or " : ", ") + kinds[i]);
  return out;
}
}  // namespace

std::filesystem::path LevelContentFile(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.json", level);
  return ContentDir() / "levels" / name;
}

GameObject* BuildLevelContent(LevelModel* model, const std::filesystem::path& file,
                              const GameObject* environment, const LevelScene* scene) {
  nlohmann::json storage;
  // A file rejected here throws before the model is touched, so its earlier markers stay.
  ContentNode root = ContentNode::Load(file, storage);
  ExpectOnlyFields(root, {"about", "items"});
  ContentNode items = root["items"];
  auto* content = GameObject::Create(kLevelContentName, &model->gameObject()->transform());
  // Builders and the checks below read these markers: one left from an earlier level would make a
  // 'carStart' item fail as a second one, or hide a missing 'start'.
  model->startPosition = nullptr;
  model->pickingPosition = nullptr;
  model->carStartPosition = nullptr;
  model->objectiveAfterTutorial = false;
  LevelContentItem::Pending pending;
  try {
    for (std::size_t i = 0; i < items.size(); ++i) {
      ContentNode item = items[i];
      if (!item.json().is_object()) item.Fail("an object with a 'kind'");
      std::string kind = item["kind"].String();
      LevelContentBuilder build = FindLevelContentBuilder(kind);
      if (!build) item["kind"].Fail("one of " + LevelContentKindNames() + ", not '" + kind + "'");
      LevelContentItem built(item, content, model, environment, scene);
      built.CollectPendingIn(&pending);
      build(built);
    }
    // A level with a 'carStart' needs a 'start' item too.
    if (!model->startPosition) items.Fail("a 'start' item (where the robot is placed)");
    if ((model->isRescueLevel || model->isDualLevel) && !model->pickingPosition)
      items.Fail("a 'pickUp' item (the level rescues a person)");
    for (const auto& finish : pending.finishes) finish();
    // Items may name each other in either order: a drop-off's cue and the mission it calls.
    for (const auto& link : pending.links) {
      const std::string name = link.nameField.String();
      GameObject* named = nullptr;
      for (const auto& child : content->children())
        if (child->name == name) named = child.get();
      if (!named) link.nameField.Fail("the name of an item of this level, not '" + name + "'");
      // A child without a recorded kind gets "", which fails a link that lists kinds and is
      // reported as "another item".
      const std::string kind = pending.kinds.count(name) ? pending.kinds.at(name) : "";
      if (!link.kinds.empty() &&
          std::find(link.kinds.begin(), link.kinds.end(), kind) == link.kinds.end())
        link.nameField.Fail("the name of " + KindsText(link.kinds) + " item of this level, not '" +
                            name + "' (" + (kind.empty() ? "another" : WithArticle(kind)) +
                            " item)");
      link.use(named);
    }
  } catch (...) {
    // Half a level is no level: nothing of a bad file stays in the scene.
    model->startPosition = nullptr;
    model->pickingPosition = nullptr;
    model->carStartPosition = nullptr;
    model->objectiveAfterTutorial = false;
    DestroyLevelContent(content);
    throw;
  }
  return content;
}

void DestroyLevelContent(GameObject* content) {
  if (!content) return;
  // Companions can live outside the content's tree, so they are destroyed while the components
  // that point to them can still be found.
  for (auto* show : content->GetComponentsInChildren<ShowAlongside>(true))
    if (show->companion) Destroy(show->companion.get());
  for (auto* remove : content->GetComponentsInChildren<RemoveAlongside>(true))
    for (const Ref<GameObject>& c : remove->companions)
      if (c) Destroy(c.get());
  Destroy(content);
}

}  // namespace mc

/*
 * Builds the current level's content on enable and keeps it across further enables until the level
 * number changes.
 */
#include "game/scenes/levelcontent/LevelContentLoader.h"

#include "engine/core/Templates.h"
#include "game/flow/LevelModel.h"
#include "game/scenes/levelcontent/LevelContent.h"
#include "game/state/GameConstants.h"

namespace mc {

void LevelContentLoader::OnEnable() {
  const int level = GameConstants::currentLevel;
  if (content_ && builtFor_ == level) return;
  if (content_) DestroyLevelContent(content_.get());
  // Cleared before the checks below, so an early return leaves neither the old content nor its
  // level number behind.
  content_ = nullptr;
  builtFor_ = -1;
  const auto& models = gameObject()->children();
  // A level without a model is the set-up's to report.
  if (level < 0 || level >= static_cast<int>(models.size())) return;
  auto* model = models[level]->GetComponent<LevelModel>();
  if (!model) return;
  content_ = BuildLevelContent(model, LevelContentFile(level), environment.get(), &scene);
  builtFor_ = level;
}

}  // namespace mc

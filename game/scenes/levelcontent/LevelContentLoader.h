#pragma once
// Builds the played level's content when the gameplay opens, just before the level set-up on
// the same object reads the level's model: only the played level gets a "LevelContent", and
// a level started anew on this object replaces the content of the one before.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/scenes/levelcontent/LevelScene.h"

namespace mc {

class LevelContentLoader : public Behaviour {
 public:
  // The city whose landmarks the level's content refers to (scene).
  Ref<GameObject> environment;
  // The gameplay the level's missions plug into (scene).
  LevelScene scene;

  // The content built for the played level, if any.
  GameObject* content() const { return content_.get(); }

  void OnEnable() override;

 private:
  Ref<GameObject> content_;
  int builtFor_ = -1;
};

}  // namespace mc

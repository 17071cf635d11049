#pragma once
// Placeholder until the sound manager lands: the operations the screens call, doing nothing.
#include "engine/core/Behaviour.h"

namespace mc {

class SoundManager : public Behaviour {
 public:
  static inline SoundManager* instance = nullptr;
  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void SetSelectionScreenMusic(bool) {}
  void PlayButtonClickSound() {}
};

}  // namespace mc

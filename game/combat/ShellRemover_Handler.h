#pragma once
// A spent case thrown out of a minigun: one push along its own forward as it appears, then it is
// removed half a second later.
#include "engine/core/Behaviour.h"

namespace mc {

class ShellRemover_Handler : public Behaviour {
 public:
  static constexpr float kLifetime = 0.5f;

 protected:
  void Awake() override;
};

}  // namespace mc

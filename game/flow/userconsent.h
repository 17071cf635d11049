#pragma once
// The alternative privacy notice: accepted once, then passed straight through to "GamePlay".
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class userconsent : public Behaviour {
 public:
  Ref<GameObject> p;

  void Start() override;
  // Accept button of the notice.
  void fun();
};

}  // namespace mc

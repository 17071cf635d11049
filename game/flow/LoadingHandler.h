#pragma once
// Fades out the first picture of its scene.
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"

namespace mc {

class LoadingHandler : public Behaviour {
 public:
  Ref<Image> LoadingLayer;
  float alphaDecreaseAmount = 0.05f;

  void Start() override;

 private:
  Routine LoadIt();
};

}  // namespace mc

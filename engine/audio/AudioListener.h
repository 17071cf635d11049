#pragma once
// The ears of the scene: the mixer hears from the most recently enabled listener's object.
// `volume` is the overall output volume that scales every sound, music included.
#include "engine/core/Component.h"
#include "engine/core/LiveList.h"

namespace mc {

class AudioListener : public Component {
 public:
  static inline float volume = 1.f;

  // The listener sounds are heard from, or null when none is enabled.
  static AudioListener* main();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  LiveList<AudioListener>::Slot live_;
};

}  // namespace mc

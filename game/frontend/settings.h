#pragma once
// The settings dialog: music and effects sliders, and a rate button.
#include "engine/core/Behaviour.h"
#include "engine/ui/Slider.h"

namespace mc {

class settings : public Behaviour {
 public:
  Ref<Slider> musicSlider;
  Ref<Slider> soundSlider;

  void Start() override;
  void MusicSliderValueChanged();
  void SoundSliderValueChanged();
  void RateUsClicked();
  void BackButtonClicked();
};

}  // namespace mc

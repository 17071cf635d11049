/*
 * Carries slider positions to the sound manager and shows its stored volumes when the dialog
 * starts; with no sound manager, moving a slider changes no volume.
 */
#include "game/frontend/settings.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/platform/UrlOpener.h"
#include "game/frontend/FrontEndContent.h"
#include "game/services/SoundManager.h"

namespace mc {

void settings::Start() {
  auto* sound = SoundManager::instance;
  // Without a sound manager the sliders keep the positions they already had.
  if (!sound) return;
  // Without notifying: showing the stored volumes is not a change.
  if (musicSlider) musicSlider->SetValueWithoutNotify(sound->musicValue);
  if (soundSlider) soundSlider->SetValueWithoutNotify(sound->soundValue);
}

void settings::MusicSliderValueChanged() {
  if (SoundManager::instance && musicSlider)
    SoundManager::instance->musicValueChanged(musicSlider->value());
}

void settings::SoundSliderValueChanged() {
  if (SoundManager::instance && soundSlider)
    SoundManager::instance->soundValueChanged(soundSlider->value());
}

void settings::RateUsClicked() {
  SoundManager::Click();
  // Stored before the store page opens, so the flag records the tap and not a rating.
  PlayerPrefs::SetInt("RateUs", 1);
  UrlOpener::Open(FrontEndContent::Get().urls.store);
}

void settings::BackButtonClicked() {
  SoundManager::Click();
}

}  // namespace mc

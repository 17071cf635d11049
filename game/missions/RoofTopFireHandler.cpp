#include "game/missions/RoofTopFireHandler.h"

#include "engine/audio/AudioSource.h"
#include "game/services/SoundManager.h"

namespace mc {

namespace {
constexpr RoutineId kArrive{"Arrive"};
}  // namespace

void RoofTopFireHandler::Start() {
  StartRoutine(kArrive, Arrive());
}

Routine RoofTopFireHandler::Arrive() {
  if (SoundManager::instance) SoundManager::instance->SetCutScene3(true);
  co_await WaitForSeconds(delay);

  SetActive(cutSceneCam, false);
  SetActive(dummyAmbulance, false);
  SetActive(dummyFireCar, false);
  SetActive(characters, true);
  SetActive(realAmbulance, true);
  SetActive(realFireCar, true);
  SetActive(pickingPoint, true);
  // The service can exist without this track, so both are checked before pausing.
  if (SoundManager* sound = SoundManager::instance; sound && sound->cutScene3)
    sound->cutScene3->Pause();
  ShowLevelObjective();
}

}  // namespace mc

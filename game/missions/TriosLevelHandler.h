#pragma once
// The criminals missions. When enabled: a cut scene (criminals shoot a civilian and run off),
// then the first person to rescue and the objective. Later, called from the level's scene,
// ShowCriminals fades the screen to black while the carried person is put away and the pick-up
// point moves on, and brings out the criminals and the second person; ShowPickingPosition shows
// the second pick-up volume.
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class Image;

class TriosLevelHandler : public Behaviour {
 public:
  using ShowObjective = Delegate<void()>;
  using ExitPickingPosition = Delegate<void()>;
  using PickingUpPosition = Delegate<void(GameObject* pickPoint)>;
  static inline WorldEvent<ShowObjective> ShowLevelObjective;
  static inline WorldEvent<ExitPickingPosition> OnExitPickingPosition;
  static inline WorldEvent<PickingUpPosition> SetPickUpPosition;

  // Filled in by the scene.
  Ref<GameObject> cutSceneCam;
  Ref<GameObject> dummyCriminals;  // children 0 and 1: a clip player and a path mover each
  Ref<GameObject> dummyCivilians;  // child 0: a clip player with "GotShot"
  Ref<GameObject> realCriminals;
  Ref<GameObject> realCivilian;
  Ref<GameObject> pickingPosition1;
  Ref<GameObject> realCivilian2;
  Ref<GameObject> pickingPosition2;  // the second pick-up volume, also its pick-up point
  float delayTime = 5.f;             // cut-scene length; the first shot comes 2.5 s before it
  float fadeAmount = 0.05f;          // alpha step of the black fade
  float fadeDelay = 0.05f;           // seconds between fade steps
  Ref<Image> blackImage;
  Color temp{0.f, 0.f, 0.f, 0.f};  // the fade's working colour

  void OnEnable() override;

  void ShowCriminals();
  void ShowPickingPosition();

 private:
  Routine CutScene();
  Routine Fade();
};

}  // namespace mc

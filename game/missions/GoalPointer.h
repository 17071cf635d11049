#pragma once
// Finds the way to the goal for the player while the map is up. The goal is the nearest of the
// minimap's objective markers (those kept on its rim). On screen, its distance hangs over it;
// off screen or behind the camera, a badge at the screen's edge shows an arrow the way to it
// and the distance.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Rect.h"

namespace mc {

class RectTransform;
class Text;

class GoalPointer : public Behaviour {
 public:
  // Filled in by the scene.
  std::vector<Ref<GameObject>> players;  // the robots; the one shown is measured from
  Ref<GameObject> map;                   // the pointer shows only while the map does
  Ref<GameObject> edgeBadge;             // at the screen's edge, for a goal out of sight
  Ref<Text> edgeArrow, edgeDistance;
  Ref<GameObject> overTag;  // over a goal in sight
  Ref<Text> overDistance;
  float edgeMargin = 64.f;  // pixels from the screen's edge to the badge's centre
  // The HUD's area between its top bar and its controls: the badge and the tag stay wholly
  // inside it, so that they never cover a control. Without one, the screen less edgeMargin.
  Ref<RectTransform> ring;

  void LateUpdate() override;

  // What it showed in the last frame: the goal (null when none) and whether it was in sight.
  GameObject* goal() const { return goal_.get(); }
  bool goalInSight() const { return inSight_; }

  // "↑", "↗", "→", ... for a direction on the screen (x right, y up).
  static std::string ArrowFor(Vector2 direction);
  // "8 m", "120 m", "1.2 km".
  static std::string DistanceText(float metres);

 private:
  GameObject* Player() const;
  void Hide();
  // Where the centre of `shown` may go: the ring, less half of `shown`'s own size.
  Rect Keep(const GameObject& shown, Vector2 screen) const;

  Ref<GameObject> goal_;
  bool inSight_ = false;
};

}  // namespace mc

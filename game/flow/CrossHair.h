#pragma once
// The HUD's cross-hair: it sits over the point the played robot's guns aim at, in green, or in
// red while a gun's line is on an enemy (the guns switch the two); it tightens while an enemy
// lies under the centre of the view, and pulses with a hit marker each time a shot lands (a
// bigger one for a kill). With the player's colour-blind option ("ColourBlindAim") it takes the
// colour-blind-safe colours, and each state shows a shape of its own as well: a ring closes the
// centre over an enemy, a hit draws an X, a kill that X inside a ring.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/state/AccessibilityOptions.h"

namespace mc {

class ChangeCrossHair;

class CrossHair : public Behaviour {
 public:
  // Scene: the two colours of the sight, the hit marker, and the brackets that close in.
  Ref<GameObject> green, red, hitMarker, brackets;
  // Scene: the shape cues (the ring over an enemy, the hit's X and the kill's ring).
  Ref<GameObject> targetRing, hitCross, killRing;
  // Scene: the painted parts of the sight off and on an enemy, and of the hit marker.
  std::vector<Ref<Image>> idlePaint, onTargetPaint, markerPaint;
  // The look without the colour-blind option (green and red, from the scene).
  AimLook normalLook;
  // The camera's detector of an enemy under the centre of the view.
  Ref<ChangeCrossHair> detector;
  // Follows this point of the world (the robot's aim); the screen centre without one.
  Ref<GameObject> aimPoint;
  float hitMarkerSeconds = 0.12f;
  float pulseScale = 1.3f;

  // A shot landed (a kill when `kill`).
  void Pulse(bool kill);
  float scale() const { return scale_; }
  // The look in use: the player's colour-blind one, or the normal one.
  const AimLook& look() const { return look_; }
  // Paints the cross-hair in `look` (the cross-hair does it with the stored option as it shows).
  void ApplyLook(const AimLook& look);

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  static void Paint(const std::vector<Ref<Image>>& parts, Color c);

  AimLook look_;
  float scale_ = 1.f;
  double markerUntil_ = 0.0;
};

}  // namespace mc

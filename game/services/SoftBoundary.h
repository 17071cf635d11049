#pragma once
// The soft edge of the playable world: inside a square of half-size `start` around the centre
// nothing happens; beyond it the followed bodies (the robots and the car) are pushed back toward
// the centre at a speed that grows with the distance beyond the square, and their outward speed
// fades until, `ramp` metres out, none is left. Inward motion is never held back, so nothing is
// trapped and nothing jumps (a step never carries a body past the square's edge). A HUD line shows
// while the push acts on an active body.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace mc {

class GameObject;

class SoftBoundary : public Behaviour {
 public:
  float start = 220.f;    // m from the centre on X or Z
  float strength = 0.9f;  // push speed per metre beyond `start` (m/s per m)
  float ramp = 40.f;      // m beyond `start` where no outward speed is left
  // The least push beyond the square (m/s), so that a body left standing there comes all the
  // way back inside and the line goes.
  float creep = 0.5f;
  std::vector<Ref<GameObject>> bodies;
  Ref<GameObject> line;  // the HUD line
  std::string message;   // what the line says, from the city's edge

  // The horizontal push (m/s) on a body at `p`: zero inside the square.
  Vector3 PushAt(const Vector3& p) const;
  // Whether the push acted on a body in the last fixed step.
  bool acting() const { return acting_; }

 protected:
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  void Push(GameObject& body, float dt);
  void ShowLine(bool on);
  bool acting_ = false;
};

}  // namespace mc

#pragma once
// The transformation between the robot and the flying car: the parts of one fold and turn into
// their places in the other, a flash hides the moment they swap, and a camera holds the view
// that was showing, turned to keep the effect in frame.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace mc {

class MeshRenderer;
class ParticleSystem;

class TransformationEffect : public Behaviour {
 public:
  struct Part {
    // Moved from one place to the other, in the effect's space.
    Ref<GameObject> object;
    Vector3 fromPosition{0.f}, toPosition{0.f};
    Quaternion fromRotation{1.f, 0.f, 0.f, 0.f}, toRotation{1.f, 0.f, 0.f, 0.f};
    // Folded this far about its own axis half-way, and back.
    Vector3 foldAxis{1.f, 0.f, 0.f};
    float foldDegrees = 0.f;
    // Its look before the swap and after it (children of `object`).
    Ref<GameObject> before, after;
  };
  // The colours of one robot; the robot's pieces of the effect take those of the robot played.
  struct Palette {
    Color body, trim, glow;
  };
  struct RobotPiece {
    Ref<MeshRenderer> renderer;
    int role = 0;  // 0 body, 1 trim, 2 glow, 3 the joints (the trim, darkened)
  };

  float duration = 1.2f;
  std::vector<Part> parts;
  std::vector<Palette> robotPalettes;
  std::vector<RobotPiece> robotPieces;
  Ref<GameObject> flash;
  float flashSize = 4.f;
  Ref<ParticleSystem> sparks;
  int sparkCount = 60;
  Ref<GameObject> effectCamera;
  // The point the camera keeps in frame, in the effect's space.
  Vector3 focus{0.f, 1.f, 0.f};

  // 0 at the start, 1 at the end.
  float progress() const { return duration > 0.f ? math::Clamp01(elapsed_ / duration) : 1.f; }
  bool swapped() const { return swapped_; }

  void OnEnable() override;
  void Update() override;

 private:
  void Pose(float t);

  float elapsed_ = 0.f;
  bool swapped_ = false;
};

}  // namespace mc

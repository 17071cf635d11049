#pragma once
// Marks laid flat on surfaces where something struck them (scorches where shots land), in world
// space. The set is bounded: a new mark beyond `capacity` takes the place of the oldest, one
// laid on top of a live mark renews that mark instead, and each fades away over the end of its
// life in game time. Every set's marks are drawn together, in one draw, after the opaque meshes.
//
//   auto* scorch = GameObject::Create("ScorchMarks")->AddComponent<DecalSet>();
//   scorch->Add(hit.point, hit.normal, 0.4f);
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"

namespace mc {

struct Decal {
  Vector3 position{0.f};
  Vector3 normal{0.f, 1.f, 0.f};
  float size = 0.4f;
  float age = 0.f;
  // Turned about its normal, so that marks side by side do not look stamped.
  float spin = 0.f;
};

class DecalSet : public Behaviour {
 public:
  int capacity = 48;
  // Seconds a mark lives, and the last of them over which it fades out.
  float lifetime = 8.f;
  float fadeTime = 2.f;
  // A mark nearer than this to a live one renews that one (metres).
  float minSpacing = 0.3f;
  Color color{0.05f, 0.045f, 0.04f, 0.85f};

  // Lays a mark `size` metres across at `point`, facing along `normal` (made unit). True when
  // a new mark was laid, false when a near one was renewed or the normal is zero.
  bool Add(const Vector3& point, const Vector3& normal, float size);
  // Ages the marks by `dt` seconds and drops those past their life (Update does it each frame).
  void Simulate(float dt);
  void Clear() { decals_.clear(); }

  // The marks, oldest first.
  const std::vector<Decal>& decals() const { return decals_; }
  // The colour a mark shows now: faded over the end of its life.
  Color ColorOf(const Decal& d) const;

  // Live sets of the current world, in enabling order.
  static std::vector<DecalSet*> live();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::vector<Decal> decals_;
  int laid_ = 0;
  LiveList<DecalSet>::Slot live_;
};

}  // namespace mc

#pragma once
// Draws the navigation mesh and the agents' paths over the scene while switched on by its key:
// the floor as a see-through sheet with its edges, every path as a line to its destination.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"

namespace mc {

class GameObject;

class NavMeshDebugView : public Behaviour {
 public:
  Key toggleKey = Key::F8;

  bool visible() const { return visible_; }
  void SetVisible(bool visible);

  void Update() override;
  // After the agents have moved this frame.
  void LateUpdate() override;

 protected:
  void OnDisable() override;

 private:
  GameObject* Part(Ref<GameObject>& slot, const char* name);
  void RebuildSurface();
  void RebuildPaths();

  bool visible_ = false;
  Ref<GameObject> surface_, outline_, paths_;
  std::uint64_t shownVersion_ = ~0ull;
  double nextPaths_ = 0.0;
};

}  // namespace mc

#include "game/hero/WeaponMount.h"

namespace mc {

void WeaponMount::Follow() {
  if (!anchor) return;
  const Transform& a = anchor->transform();
  transform().SetPositionAndRotation(a.position(), a.rotation());
}

}  // namespace mc

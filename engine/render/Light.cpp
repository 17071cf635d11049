#include "engine/render/Light.h"

#include <algorithm>

namespace mc {

namespace {
std::vector<Light*>& Live() {
  static std::vector<Light*> live;
  return live;
}
}  // namespace

void Light::OnEnable() {
  Live().push_back(this);
}
void Light::OnDisable() {
  std::erase(Live(), this);
}

Light* Light::sun() {
  Light* best = nullptr;
  for (Light* l : Live())
    if (!best || l->intensity > best->intensity) best = l;
  return best;
}

}  // namespace mc

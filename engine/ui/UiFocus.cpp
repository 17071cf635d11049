/*
 * Remembers one focused control in each world's own storage and shows it by changing its rect's
 * highlightScale.
 */
#include "engine/ui/UiFocus.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace mc {

namespace {
struct Focus {
  Ref<Component> control;
};

RectTransform* RectOf(Component* c) {
  return c ? c->gameObject()->GetComponent<RectTransform>() : nullptr;
}
}  // namespace

Component* UiFocus::current() {
  return World::exists() ? World::current().Local<Focus>().control.get() : nullptr;
}

void UiFocus::Set(Component* control, float scale) {
  if (!World::exists()) return;
  Ref<Component>& now = World::current().Local<Focus>().control;
  // The old control returns to normal size before its reference is replaced. Focusing the same
  // control again just applies the new scale.
  if (auto* rt = RectOf(now.get()); rt && now.get() != control) rt->highlightScale = 1.f;
  now = control;
  if (auto* rt = RectOf(control)) rt->highlightScale = scale;
}

}  // namespace mc

#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/detail/AnimRegistry.h"
#include "engine/core/Time.h"

namespace mc {

namespace anim_detail {
LiveList<Animator>& Animators() {
  static LiveList<Animator> list;
  return list;
}
LiveList<Animation>& Animations() {
  static LiveList<Animation> list;
  return list;
}
}  // namespace anim_detail

void AnimationSystem::Animate() {
  anim_detail::Animators().ForEach([](Animator* a) {
    if (!a->isActiveAndEnabled()) return;
    a->Update(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime
                                                                : Time::deltaTime);
  });
  anim_detail::Animations().ForEach([](Animation* a) {
    if (a->isActiveAndEnabled()) a->Update(Time::deltaTime);
  });
}

std::size_t AnimationSystem::animatorCount() {
  return anim_detail::Animators().size();
}
std::size_t AnimationSystem::animationCount() {
  return anim_detail::Animations().size();
}

}  // namespace mc

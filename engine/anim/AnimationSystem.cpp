/*
 * Steps the live Animators first and the live Animations after them, passing over components that
 * are not active and enabled.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace mc {

void AnimationSystem::Animate() {
  World& world = World::current();
  world.Live<Animator>().ForEach([](Animator* a) {
    if (!a->isActiveAndEnabled()) return;
    // The clock is chosen per Animator; the Animations below take the scaled delta.
    a->Update(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime
                                                                : Time::deltaTime);
  });
  world.Live<Animation>().ForEach([](Animation* a) {
    if (a->isActiveAndEnabled()) a->Update(Time::deltaTime);
  });
}

std::size_t AnimationSystem::animatorCount() {
  // Without a world the count is 0 and World::current() is not called.
  return World::exists() ? World::current().Live<Animator>().size() : 0;
}
std::size_t AnimationSystem::animationCount() {
  return World::exists() ? World::current().Live<Animation>().size() : 0;
}

}  // namespace mc

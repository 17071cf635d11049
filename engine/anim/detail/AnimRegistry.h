#pragma once
// The enabled animators and clip players that AnimationSystem updates. Private to engine/anim.
#include "engine/anim/detail/LiveList.h"

namespace mc {
class Animator;
class Animation;
}  // namespace mc

namespace mc::anim_detail {

LiveList<Animator>& Animators();
LiveList<Animation>& Animations();

}  // namespace mc::anim_detail

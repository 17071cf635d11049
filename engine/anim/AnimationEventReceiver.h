#pragma once
// Mix-in for behaviours that answer clip events. A behaviour derives from it beside Behaviour
// and registers, usually in its constructor, the methods the animation data may name:
//
//   class HeroControllerExtension : public Behaviour, public AnimationEventReceiver {
//     HeroControllerExtension() { AddAnimationEvent("HasPickedUp", [this] { HasPickedUp(); }); }
//   };
//
// When a state or clip of an Animator or Animation on the same object passes an event's
// time, every enabled receiver of that object with a handler of that name is called.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationTypes.h"

namespace mc {

class GameObject;

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;

  void AddAnimationEvent(std::string function, std::function<void()> handler);
  void AddAnimationEventWithData(std::string function,
                                 std::function<void(const AnimationEvent&)> handler);
  bool HasAnimationEvent(std::string_view function) const;
  // Calls the handlers registered for `e.functionName`; false when there is none.
  bool ReceiveAnimationEvent(const AnimationEvent& e);

 private:
  std::vector<std::pair<std::string, std::function<void(const AnimationEvent&)>>> handlers_;
};

namespace anim_detail {
// Delivers `e` to the enabled receivers on `object`; false when nobody handled it.
bool DispatchAnimationEvent(GameObject& object, const AnimationEvent& e);
}  // namespace anim_detail

}  // namespace mc

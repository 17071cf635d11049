/*
 * Lets components register handlers by function name and delivers clip events to them. Dispatch
 * goes through an object's receiver components and reports whether at least one handler ran, which
 * the clip player uses to warn about unclaimed events.
 */
#include "engine/anim/AnimationEventReceiver.h"

#include "engine/core/GameObject.h"

namespace mc {

void AnimationEventReceiver::AddAnimationEvent(std::string function,
                                               std::function<void()> handler) {
  // Wrapped to ignore the event data, so both kinds of handler share one list and run in order of
  // registration.
  handlers_.emplace_back(std::move(function),
                         [h = std::move(handler)](const AnimationEvent&) { h(); });
}

void AnimationEventReceiver::AddAnimationEventWithData(
    std::string function, std::function<void(const AnimationEvent&)> handler) {
  handlers_.emplace_back(std::move(function), std::move(handler));
}

bool AnimationEventReceiver::HasAnimationEvent(std::string_view function) const {
  for (auto& h : handlers_)
    if (h.first == function) return true;
  return false;
}

bool AnimationEventReceiver::ReceiveAnimationEvent(const AnimationEvent& e) {
  bool handled = false;
  // By index: a handler may register further handlers.
  for (std::size_t i = 0; i < handlers_.size(); ++i) {
    if (handlers_[i].first != e.functionName) continue;
    auto handler = handlers_[i].second;  // copy: the handler may add to the list
    handler(e);
    handled = true;
  }
  return handled;
}

namespace anim_detail {

bool DispatchAnimationEvent(GameObject& object, const AnimationEvent& e) {
  // Snapshot as weak handles: a handler may add components or destroy the object.
  std::vector<Ref<Component>> targets;
  for (auto& c : object.components())
    if (dynamic_cast<AnimationEventReceiver*>(c.get())) targets.emplace_back(c.get());
  bool handled = false;
  for (auto& ref : targets) {
    Component* c = ref.get();
    // Checked just before delivery, since an earlier handler may have destroyed or disabled this
    // component.
    if (!c || !c->isActiveAndEnabled()) continue;
    auto* receiver = dynamic_cast<AnimationEventReceiver*>(c);
    // The call stands before the "or", so later receivers still get the event after one has
    // handled it.
    if (receiver->HasAnimationEvent(e.functionName))
      handled = receiver->ReceiveAnimationEvent(e) || handled;
  }
  return handled;
}

}  // namespace anim_detail
}  // namespace mc

#pragma once
// A static event whose handlers belong to the world running now: the name is the class's
// (`RobotHealth::RobotDestroyed += ...`), the list of handlers is the current world's, made on
// first use and gone with the world. Two worlds side by side (two tests, a level and a preview)
// never hear each other's raises, and nothing a world subscribed outlives it. A handler bound
// to a component ends with it, as with every Event.
//
//   using Destroyed = Delegate<void()>;
//   static inline WorldEvent<Destroyed> RobotDestroyed;
//
// With no world there is nobody to call: a raise does nothing and a subscription is dropped.
#include <memory>
#include <unordered_map>

#include "engine/core/Event.h"

namespace mc {

namespace detail {
// One world's handler lists, one per static event, keyed by the event's address.
class WorldEventLists {
 public:
  template <class E>
  E* Find(const void* key) {
    auto it = lists_.find(key);
    return it == lists_.end() ? nullptr : static_cast<E*>(it->second.get());
  }
  template <class E>
  E& Get(const void* key) {
    std::shared_ptr<void>& slot = lists_[key];
    if (!slot) slot = std::make_shared<E>();
    return *static_cast<E*>(slot.get());
  }

 private:
  std::unordered_map<const void*, std::shared_ptr<void>> lists_;
};
// The current world's lists; null with no world.
WorldEventLists* CurrentWorldEventLists();
}  // namespace detail

template <class D>
class WorldEvent;

template <class R, class... A>
class WorldEvent<Delegate<R(A...)>> {
 public:
  using DelegateType = Delegate<R(A...)>;
  using Handlers = Event<DelegateType>;

  constexpr WorldEvent() = default;
  WorldEvent(const WorldEvent&) = delete;
  WorldEvent& operator=(const WorldEvent&) = delete;

  WorldEvent& operator+=(DelegateType d) {
    if (auto* lists = detail::CurrentWorldEventLists())
      lists->template Get<Handlers>(this) += std::move(d);
    return *this;
  }
  WorldEvent& operator-=(const DelegateType& d) {
    if (Handlers* h = Find()) *h -= d;
    return *this;
  }
  void operator()(A... args) {
    if (Handlers* h = Find()) (*h)(args...);
  }
  void Invoke(A... args) { (*this)(args...); }

  explicit operator bool() const {
    const Handlers* h = Find();
    return h && static_cast<bool>(*h);
  }
  std::size_t count() const {
    const Handlers* h = Find();
    return h ? h->count() : 0;
  }
  void Clear() {
    if (Handlers* h = Find()) h->Clear();
  }

 private:
  Handlers* Find() const {
    auto* lists = detail::CurrentWorldEventLists();
    return lists ? lists->template Find<Handlers>(this) : nullptr;
  }
};

}  // namespace mc

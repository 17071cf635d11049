#pragma once
// Multicast events with comparable delegates. An Event is one list of handlers, for an event an
// object owns (a path mover's end, an ad's reward); a class's static event is a WorldEvent
// (WorldEvent.h), which keeps an Event in each world.
//
//   using LevelType = Delegate<void(int type)>;
//   static inline WorldEvent<LevelType> SetLevelType;
//   LevelHandler::SetLevelType += LevelHandler::LevelType(this, &GamePlayManager::SetLevelType);
//   LevelHandler::SetLevelType -= LevelHandler::LevelType(this, &GamePlayManager::SetLevelType);
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace mc {

template <class Signature>
class Delegate;

// A callable bound to an object and one of its member functions, or a free callable with an
// identity key. Two delegates are equal when they bind the same object and member function.
template <class R, class... A>
class Delegate<R(A...)> {
 public:
  Delegate() = default;

  template <class T>
  Delegate(T* object, R (T::*method)(A...)) {
    Bind(object, method);
  }
  // A const member function: an answer that changes nothing.
  template <class T>
  Delegate(const T* object, R (T::*method)(A...) const) {
    Bind(object, method);
  }

  // A free callable; `key` gives it an identity so that it can be removed again.
  static Delegate FromFunction(std::function<R(A...)> fn, const void* key = nullptr) {
    Delegate d;
    d.fn_ = std::move(fn);
    d.object_ = key;
    return d;
  }

  // False once the bound object has been destroyed.
  bool alive() const {
    if (!fn_) return false;
    return !anchor_ || anchor_->target != nullptr;
  }
  explicit operator bool() const { return static_cast<bool>(fn_); }

  R operator()(A... args) const { return fn_(std::forward<A>(args)...); }

  friend bool operator==(const Delegate& a, const Delegate& b) {
    if (a.object_ != b.object_ || a.methodType_ != b.methodType_) return false;
    if (!a.methodType_) return a.object_ != nullptr;  // free callables compare by key only
    return std::memcmp(a.methodKey_, b.methodKey_, sizeof(a.methodKey_)) == 0;
  }

 private:
  template <class T, class Method>
  void Bind(T* object, Method method) {
    object_ = object;
    static_assert(sizeof(method) <= sizeof(methodKey_));
    std::memcpy(methodKey_, &method, sizeof(method));
    methodType_ = &typeid(method);
    if constexpr (std::is_base_of_v<Object, std::remove_const_t<T>>) anchor_ = object->anchor();
    fn_ = [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); };
  }

  std::function<R(A...)> fn_;
  const void* object_ = nullptr;
  alignas(void*) unsigned char methodKey_[2 * sizeof(void*)] = {};
  const std::type_info* methodType_ = nullptr;
  std::shared_ptr<detail::Anchor> anchor_;
};

// A multicast event. Raising with no subscriber does nothing. Handlers may add or remove
// handlers, or disable objects, while the event is being raised: a handler added during a
// raise is called from the next raise on, one removed during a raise is not called again,
// and a handler whose object was destroyed is skipped and dropped.
template <class D>
class Event;

template <class R, class... A>
class Event<Delegate<R(A...)>> {
 public:
  using DelegateType = Delegate<R(A...)>;

  Event& operator+=(DelegateType d) {
    if (d) entries_.push_back(std::make_shared<Entry>(Entry{std::move(d), false}));
    return *this;
  }
  // Removes the most recently added equal delegate, as a multicast delegate does.
  Event& operator-=(const DelegateType& d) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (!(*it)->removed && (*it)->delegate == d) {
        (*it)->removed = true;
        entries_.erase(std::next(it).base());
        break;
      }
    }
    return *this;
  }

  void operator()(A... args) {
    if (entries_.empty()) return;
    auto snapshot = entries_;
    bool prune = false;
    for (auto& e : snapshot) {
      if (e->removed) continue;
      if (!e->delegate.alive()) {
        prune = true;
        continue;
      }
      e->delegate(args...);
    }
    if (prune) std::erase_if(entries_, [](const auto& e) { return !e->delegate.alive(); });
  }
  void Invoke(A... args) { (*this)(args...); }

  // True while at least one live handler is subscribed.
  explicit operator bool() const {
    for (auto& e : entries_)
      if (e->delegate.alive()) return true;
    return false;
  }
  std::size_t count() const { return entries_.size(); }
  void Clear() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }

 private:
  struct Entry {
    DelegateType delegate;
    bool removed;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace mc

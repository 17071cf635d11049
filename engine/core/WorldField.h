#pragma once
// A static name for one field of the current world's T (World::Local<T>()): what reads like a
// static variable (`GameConstants::currentLevel = 3; ++GameConstants::currentLevel;`) is the
// value of the world running now, so two worlds side by side never share it and every world
// starts from T's defaults. With no world (content read before the run starts) it reads as T's
// defaults; changing it needs a world.
//
//   struct Values { int currentLevel = 0; };
//   static inline WorldField<&Values::currentLevel> currentLevel;
//
// A class-typed field's members are reached with `->` (`GameConstants::difference->ticks`).
#include "engine/core/World.h"

namespace mc {

namespace detail {
template <class M>
struct FieldOf;
template <class O, class T>
struct FieldOf<T O::*> {
  using Owner = O;
  using Type = T;
};
}  // namespace detail

template <auto Member>
class WorldField {
  using Owner = typename detail::FieldOf<decltype(Member)>::Owner;

 public:
  using Type = typename detail::FieldOf<decltype(Member)>::Type;

  constexpr WorldField() = default;
  WorldField(const WorldField&) = delete;
  WorldField& operator=(const WorldField&) = delete;

  Type& get() const { return World::current().Local<Owner>().*Member; }
  operator const Type&() const { return World::exists() ? get() : fresh_.*Member; }
  const Type* operator->() const { return &static_cast<const Type&>(*this); }

  Type& operator=(const Type& value) const { return get() = value; }
  Type& operator+=(const Type& value) const { return get() += value; }
  Type& operator-=(const Type& value) const { return get() -= value; }
  Type& operator++() const { return ++get(); }
  Type& operator--() const { return --get(); }
  Type operator++(int) const { return get()++; }
  Type operator--(int) const { return get()--; }

 private:
  static inline const Owner fresh_{};
};

}  // namespace mc

#pragma once
// The name of a timed sequence, made at compile time (consteval: a name built at run time does
// not compile) with the name's hash, so that a behaviour stops its sequences by comparing
// numbers and a misspelt name at a start or a stop does not compile. Declare the ids at
// namespace scope, beside the behaviour that starts them:
//
//   constexpr RoutineId kBurst{"Burst"};
//   StopRoutine(kBurst);
//   StartRoutine(kBurst, Burst());
#include <cstdint>
#include <string_view>

#include "engine/core/NameHash.h"

namespace mc {

class RoutineId {
 public:
  // The id of a sequence started without a name: no stop by name reaches it.
  constexpr RoutineId() = default;
  explicit consteval RoutineId(const char* name) : name_(name), hash_(NameHash(name_)) {}

  constexpr std::string_view name() const { return name_; }
  constexpr std::uint32_t hash() const { return hash_; }
  constexpr bool named() const { return !name_.empty(); }

  // Two names that share a hash are still two sequences.
  friend constexpr bool operator==(const RoutineId& a, const RoutineId& b) {
    return a.hash_ == b.hash_ && a.name_ == b.name_;
  }

 private:
  std::string_view name_;
  std::uint32_t hash_ = NameHash({});
};

}  // namespace mc

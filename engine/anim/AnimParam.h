#pragma once
// A parameter of an animation graph named in code, made at compile time from its name
// (consteval: a name built at run time does not compile) with the name's hash, so that setting
// it every step compares numbers rather than text. A game declares its parameters once, beside
// the behaviour that drives them, and a test holds them against the graphs.
//
//   inline constexpr AnimParam kGrounded{"Grounded"};
//   animator->SetBool(kGrounded, grounded);
#include <cstdint>
#include <string_view>

#include "engine/core/NameHash.h"

namespace mc {

class AnimParam {
 public:
  explicit consteval AnimParam(const char* name) : name_(name), hash_(Hash(name_)) {}

  constexpr std::string_view name() const { return name_; }
  constexpr std::uint32_t hash() const { return hash_; }

  // FNV-1a of the name: the same for the graph's parameter, hashed when the graph loads.
  static constexpr std::uint32_t Hash(std::string_view name) { return NameHash(name); }

 private:
  std::string_view name_;
  std::uint32_t hash_;
};

}  // namespace mc

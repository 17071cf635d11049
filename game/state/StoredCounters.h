#pragma once
// Counters kept in the stored settings ("coins", "RateIt") are whole numbers of the int range.
// A stored value may already sit at the top of that range (another tool, a long life), so
// additions stop at the ends instead of wrapping round to a negative balance.
#include <cstdint>
#include <limits>

namespace mc {

inline int SaturatingAdd(int value, int amount) {
  std::int64_t sum = static_cast<std::int64_t>(value) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace mc

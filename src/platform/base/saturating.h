#pragma once
// Counters that stop at the ends of their range instead of wrapping: a score, a purse of coins
// or a count of games played near the top of 32 bits stays at the top after one more win rather
// than turning into a large negative number.
//
//   profile.model.score = Saturating::Add(profile.model.score, reward.score);

#include <cstdint>
#include <limits>

namespace netcord::Saturating {

// A 64-bit result brought into the 32-bit range.
constexpr int32_t Narrow(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

constexpr int32_t Add(int32_t a, int32_t b) { return Narrow(static_cast<int64_t>(a) + b); }
constexpr int32_t Subtract(int32_t a, int32_t b) { return Narrow(static_cast<int64_t>(a) - b); }

// One more, staying at the top.
constexpr void Increment(int32_t& counter) { counter = Add(counter, 1); }

}  // namespace netcord::Saturating

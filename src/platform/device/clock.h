#pragma once
// The device's wall clocks, in the game's tick counts and in the ad log's Unix seconds.

#include <cstdint>
#include <optional>

namespace netcord {

class Clock {
 public:
  // Ticks of the current moment in UTC, and on the device's local clock.
  static int64_t UtcNowTicks();
  static int64_t LocalNowTicks();
  // Whole seconds since 1970 on the local clock (the local time read as if it were UTC).
  static int64_t LocalUnixSeconds();

  // Tests stand the clock still at a UTC moment with a fixed local offset; none returns to the
  // real clock.
  static void Freeze(std::optional<int64_t> utcTicks, int64_t localOffsetSeconds = 0);
};

}  // namespace netcord

/*
 * Reads the system clock as ticks and adds the local UTC offset for local readings. A frozen
 * moment replaces both the time and the offset, so the readings agree with each other.
 */
#include "platform/device/clock.h"

#include <chrono>
#include <ctime>

#include "platform/device/ticks.h"

namespace netcord {

namespace {

struct Frozen {
  // None means the real clock runs and the offset below is ignored.
  std::optional<int64_t> utcTicks;
  int64_t offsetSeconds = 0;
};

Frozen& FrozenClock() {
  static Frozen frozen;
  return frozen;
}

// The offset is looked up for the given moment, so daylight saving follows that date; it is 0 if
// the conversion fails.
int64_t LocalOffsetSeconds(int64_t utcUnixSeconds) {
  if (FrozenClock().utcTicks) return FrozenClock().offsetSeconds;
  const std::time_t now = static_cast<std::time_t>(utcUnixSeconds);
  std::tm local{};
  if (::localtime_r(&now, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

}  // namespace

int64_t Clock::UtcNowTicks() {
  if (FrozenClock().utcTicks) return *FrozenClock().utcTicks;
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return Ticks::kUnixEpoch + std::chrono::duration_cast<TimeSpan>(sinceEpoch).count();
}

int64_t Clock::LocalNowTicks() {
  const int64_t utc = UtcNowTicks();
  return utc + LocalOffsetSeconds(Ticks::ToUnixSeconds(utc)) * Ticks::kPerSecond;
}

int64_t Clock::LocalUnixSeconds() { return Ticks::ToUnixSeconds(LocalNowTicks()); }

void Clock::Freeze(std::optional<int64_t> utcTicks, int64_t localOffsetSeconds) {
  FrozenClock() = Frozen{utcTicks, localOffsetSeconds};
}

}  // namespace netcord

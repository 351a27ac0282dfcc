#pragma once
// Times as the game's records keep them: 64-bit tick counts, 100-nanosecond units since
// 00:00:00 on 1 January of the year 1 (proleptic Gregorian calendar), without a time zone.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace netcord {

// A span of time in ticks; any std::chrono duration of whole seconds converts to it.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

struct CivilTime {
  int year = 1;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int64_t subSecondTicks = 0;  // 0..9,999,999
};

class Ticks {
 public:
  static constexpr int64_t kPerSecond = 10'000'000;
  static constexpr int64_t kPerDay = kPerSecond * 86'400;
  static constexpr int64_t kUnixEpoch = 621'355'968'000'000'000;  // 1970-01-01 00:00:00

  // None for a date that does not exist (31 February, month 13, year 0).
  static std::optional<int64_t> FromCivil(const CivilTime& time);
  static CivilTime ToCivil(int64_t ticks);

  static int64_t FromUnixSeconds(int64_t seconds) { return kUnixEpoch + seconds * kPerSecond; }
  static int64_t ToUnixSeconds(int64_t ticks);

  // The device culture's text form of a date and time; on desktop the en-US form
  // "M/d/yyyy h:mm:ss tt", for example 12/24/2015 6:05:00 PM.
  static std::string ToText(int64_t ticks);

  // Reads a date and time written in the device culture; on desktop ISO 8601
  // ("2015-12-24", "2015-12-24T18:05", "2015-12-24 18:05:00.5", optional trailing "Z", which is
  // not converted) and the en-US forms "M/d/yyyy", "M/d/yyyy h:mm tt", "M/d/yyyy h:mm:ss tt".
  static std::optional<int64_t> Parse(std::string_view text);
};

}  // namespace netcord

#pragma once
// Text helpers for prices, clock times and spans.

#include <string>
#include <vector>

#include "platform/device/ticks.h"

namespace netcord {

class TqFormat {
 public:
  // One of the texts, uniformly at random; `variants` must not be empty.
  static std::string RandomFrom(const std::vector<std::string>& variants);
  // 999 -> "999", 1500 -> "1 500", 1000000 -> "1000 000": only the last group is separated.
  static std::string FormatPrice(int price);
  // The texts in order, `glue` put before an element only once the text so far is not empty.
  static std::string Implode(const std::vector<std::string>& list, const std::string& glue);
  // Two digits at least: 7 -> "07", 12 -> "12".
  static std::string FormatTime(int time);
  // "hh:mm:ss" from one hour on (hours 0..23, whole days not shown), else "mm:ss".
  static std::string FormatTimeSpan(TimeSpan span);
  // "1 h and 5 s" style; see the game's uses for the word lists.
  static std::string FormatTimeSpanHuman(TimeSpan span, const std::string& hours, const std::string& minutes,
                                         const std::string& seconds, bool useAnd);
};

}  // namespace netcord

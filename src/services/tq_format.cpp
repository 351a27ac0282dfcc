/*
 * Turns prices, lists and time spans into display text. Both span formatters start from `Split`,
 * which cuts a span into clock components, and differ only in how they join them.
 */
#include "services/tq_format.h"

#include <cassert>

#include "platform/engine/random.h"

namespace netcord {

namespace {

// The components of a span, as a clock shows them: each truncated towards zero.
struct SpanParts {
  // Fractional and not wrapped at a day, so it tells a span of exactly 24 hours, whose `hours` is
  // 0, from one under an hour.
  double totalHours;
  int hours;    // -23..23
  int minutes;  // -59..59
  int seconds;  // -59..59
};

// A span of 90061 seconds gives about 25.02 total hours, then hours 25 % 24 = 1, minutes 1501 % 60
// = 1 and seconds 1.
SpanParts Split(TimeSpan span) {
  const int64_t totalSeconds = span.count() / Ticks::kPerSecond;
  return SpanParts{static_cast<double>(span.count()) / static_cast<double>(Ticks::kPerSecond * 3600),
                   static_cast<int>(totalSeconds / 3600 % 24), static_cast<int>(totalSeconds / 60 % 60),
                   static_cast<int>(totalSeconds % 60)};
}

}  // namespace

std::string TqFormat::RandomFrom(const std::vector<std::string>& variants) {
  assert(!variants.empty());
  // Covers builds where `NDEBUG` removes the assert, since indexing an empty vector is undefined.
  if (variants.empty()) return {};
  return variants[static_cast<size_t>(Random::Range(0, static_cast<int>(variants.size())))];
}

std::string TqFormat::FormatPrice(int price) {
  if (price < 1000) return std::to_string(price);
  std::string group = std::to_string(price % 1000);
  // Restores the zeros the remainder loses: 1005 leaves "5", padded to "005", giving "1 005".
  group.insert(0, 3 - group.size(), '0');
  return std::to_string(price / 1000) + " " + group;
}

std::string TqFormat::Implode(const std::vector<std::string>& list, const std::string& glue) {
  std::string text;
  for (const std::string& element : list) {
    if (!text.empty()) text += glue;
    text += element;
  }
  return text;
}

std::string TqFormat::FormatTime(int time) {
  std::string text = std::to_string(time);
  if (time <= 9) text.insert(text.begin(), '0');
  return text;
}

std::string TqFormat::FormatTimeSpan(TimeSpan span) {
  const SpanParts p = Split(span);
  const std::string minutesSeconds = FormatTime(p.minutes) + ":" + FormatTime(p.seconds);
  // 3599 seconds give "59:59" and 3600 give "01:00:00".
  if (p.totalHours >= 1.0) return FormatTime(p.hours) + ":" + minutesSeconds;
  return minutesSeconds;
}

std::string TqFormat::FormatTimeSpanHuman(TimeSpan span, const std::string& hours, const std::string& minutes,
                                          const std::string& seconds, bool useAnd) {
  // 3605 seconds with "h", "m", "s" and `useAnd` give "1 h and 5 s": the zero minutes are left
  // out.
  const SpanParts p = Split(span);
  std::string text;
  if (p.totalHours >= 1.0) text += std::to_string(p.hours) + " " + hours + " ";
  if (p.minutes > 0) text += std::to_string(p.minutes) + " " + minutes + " ";
  if (p.seconds == 0) return text;
  if (!text.empty() && useAnd) text += "and ";
  text += std::to_string(p.seconds) + " " + seconds;
  return text;
}

}  // namespace netcord

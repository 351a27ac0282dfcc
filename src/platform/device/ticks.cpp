/*
 * Converts between tick counts from the start of year 1, calendar fields and text. Parse trims
 * spaces and tries the ISO form, then month/day/year; both parsers fill a CivilTime and leave
 * range checks and arithmetic to FromCivil. ToText goes back through ToCivil and writes a form
 * ParseUs can read, without the fraction of a second. No time zone is applied.
 */
#include "platform/device/ticks.h"

#include <fmt/format.h>

#include <cctype>

namespace netcord {

namespace {

// 1969 years of 365 days plus 477 leap days.
constexpr int64_t kDaysFromYearOneToUnixEpoch = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years start in March here, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: 1 May gives (153 * 2 + 2) / 5 = 61, the lengths of March and April.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days. 1970-01-01 has era 4 and doe 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing. The era's last day, 146096, gives (146096 - 100 + 4 -
  // 1) / 365 = 399, not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // Month 0 is March: 9 gives December, 10 gives January.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(y + (m <= 2));
  month = static_cast<int>(m);
  day = static_cast<int>(d);
}

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

// Rounds down where C++ division rounds toward zero: FloorDiv(-1, 10) is -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// A tiny cursor over the text being parsed.
struct Cursor {
  std::string_view s;
  size_t pos = 0;

  bool AtEnd() const { return pos >= s.size(); }
  bool Take(char c) {
    if (pos < s.size() && s[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  // Reads between minDigits and maxDigits decimal digits.
  bool Number(int minDigits, int maxDigits, int& value) {
    int digits = 0;
    value = 0;
    while (pos < s.size() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(s[pos]))) {
      value = value * 10 + (s[pos] - '0');
      ++pos;
      ++digits;
    }
    // Digits past maxDigits stay unread for the next step to refuse: "20245-01-01" fails at the
    // first dash.
    return digits >= minDigits;
  }
  void SkipSpaces() {
    while (pos < s.size() && s[pos] == ' ') ++pos;
  }
};

std::optional<int64_t> ParseIso(std::string_view text) {
  Cursor c{text};
  CivilTime t;
  if (!c.Number(4, 4, t.year) || !c.Take('-') || !c.Number(2, 2, t.month) || !c.Take('-') || !c.Number(2, 2, t.day))
    return std::nullopt;
  if (!c.AtEnd()) {
    if (!c.Take('T') && !c.Take(' ')) return std::nullopt;
    if (!c.Number(2, 2, t.hour) || !c.Take(':') || !c.Number(2, 2, t.minute)) return std::nullopt;
    if (c.Take(':')) {
      if (!c.Number(2, 2, t.second)) return std::nullopt;
      if (c.Take('.') || c.Take(',')) {
        int64_t fraction = 0;
        int digits = 0;
        while (!c.AtEnd() && std::isdigit(static_cast<unsigned char>(c.s[c.pos]))) {
          // Digits after the seventh are read but dropped, not rounded; fewer are padded below.
          // ".5" gives 5000000 and ".123456789" gives 1234567.
          if (digits < 7) fraction = fraction * 10 + (c.s[c.pos] - '0');
          ++digits;
          ++c.pos;
        }
        if (digits == 0) return std::nullopt;
        for (int k = digits; k < 7; ++k) fraction *= 10;
        t.subSecondTicks = fraction;
      }
    }
    // The Z is accepted without effect; an offset such as "+02:00" is left over and fails the end
    // check.
    c.Take('Z');
  }
  if (!c.AtEnd()) return std::nullopt;
  return Ticks::FromCivil(t);
}

std::optional<int64_t> ParseUs(std::string_view text) {
  Cursor c{text};
  CivilTime t;
  if (!c.Number(1, 2, t.month) || !c.Take('/') || !c.Number(1, 2, t.day) || !c.Take('/') || !c.Number(4, 4, t.year))
    return std::nullopt;
  c.SkipSpaces();
  if (!c.AtEnd()) {
    int hour = 0;
    if (!c.Number(1, 2, hour) || !c.Take(':') || !c.Number(2, 2, t.minute)) return std::nullopt;
    if (c.Take(':') && !c.Number(2, 2, t.second)) return std::nullopt;
    c.SkipSpaces();
    const std::string_view rest = c.s.substr(c.pos);
    auto same = [](std::string_view a, std::string_view b) {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i) {
        // Only `a` is raised to upper case, so `b` must be given in capitals.
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
      }
      return true;
    };
    if (same(rest, "AM") || same(rest, "PM")) {
      if (hour < 1 || hour > 12) return std::nullopt;
      // 12 AM gives 0, 12 PM gives 12 and 1 PM gives 13.
      t.hour = hour % 12 + (same(rest, "PM") ? 12 : 0);
    } else if (rest.empty()) {
      t.hour = hour;  // a 24-hour clock without a designator
    } else {
      return std::nullopt;
    }
  }
  return Ticks::FromCivil(t);
}

}  // namespace

std::optional<int64_t> Ticks::FromCivil(const CivilTime& t) {
  // The month is checked before DaysInMonth uses it as an index.
  if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 ||
      t.second < 0 || t.second > 59 || t.subSecondTicks < 0 || t.subSecondTicks >= kPerSecond) {
    return std::nullopt;
  }
  const int64_t days = DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) +
                       kDaysFromYearOneToUnixEpoch;
  return days * kPerDay + (t.hour * 3600 + t.minute * 60 + t.second) * kPerSecond + t.subSecondTicks;
}

CivilTime Ticks::ToCivil(int64_t ticks) {
  CivilTime t;
  const int64_t days = FloorDiv(ticks, kPerDay);
  // Since the day was rounded down, the rest is not negative even for negative ticks.
  int64_t rest = ticks - days * kPerDay;
  CivilFromDays(days - kDaysFromYearOneToUnixEpoch, t.year, t.month, t.day);
  t.subSecondTicks = rest % kPerSecond;
  rest /= kPerSecond;
  t.second = static_cast<int>(rest % 60);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.hour = static_cast<int>(rest / 3600);
  return t;
}

// Half a second before 1970 gives -1, not 0.
int64_t Ticks::ToUnixSeconds(int64_t ticks) { return FloorDiv(ticks - kUnixEpoch, kPerSecond); }

std::string Ticks::ToText(int64_t ticks) {
  const CivilTime t = ToCivil(ticks);
  // Hours 0 and 12 are both written as 12; 13 becomes 1.
  const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", t.month, t.day, t.year, hour12, t.minute, t.second,
                     t.hour < 12 ? "AM" : "PM");
}

std::optional<int64_t> Ticks::Parse(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // No text fits both forms: ISO needs a dash after four digits, the other a slash after one or
  // two.
  if (auto iso = ParseIso(text)) return iso;
  return ParseUs(text);
}

}  // namespace netcord

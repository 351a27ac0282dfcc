#pragma once
// One member of a league or of a tournament.

#include <cstdint>
#include <optional>
#include <string>

namespace netcord {

struct LeagueMemberDAO final {
  std::optional<std::string> name;  // absent is not the same as empty
  bool isHuman = false;
  int32_t flag = 0;  // index into the country flag table
  int32_t wins = 0;
  int32_t points = 0;
  int32_t difficulty = 0;  // 0 easy, 1 medium, 2 hard
  int32_t prevRank = 0;

  bool operator==(const LeagueMemberDAO&) const = default;
};

}  // namespace netcord

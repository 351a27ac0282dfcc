#pragma once
// The running league as kept in "league.bytes".

#include <cstdint>
#include <optional>
#include <vector>

#include "persistence/league_member_dao.h"

namespace netcord {

struct LeagueDAO final {
  // Absent until a league is created or a file holding members is read; treat absent as empty.
  std::optional<std::vector<LeagueMemberDAO>> participants;
  int32_t machesPlayed = 0;         // rounds started
  int64_t nextMatchActiveTime = 0;  // ticks, local time
  int64_t creationTime = 0;         // ticks, local time

  bool operator==(const LeagueDAO&) const = default;
};

}  // namespace netcord

#pragma once
// The running tournament. Held in memory only; the game never writes it to a file.

#include <cstdint>
#include <optional>
#include <vector>

#include "persistence/league_member_dao.h"

namespace netcord {

struct TournamentDAO final {
  std::optional<std::vector<LeagueMemberDAO>> participants;
  int32_t machesPlayed = 0;    // rounds started
  int32_t tournamentType = 0;  // a Tournaments value

  bool operator==(const TournamentDAO&) const = default;
};

}  // namespace netcord

#pragma once
// Medal counts of every tournament type, as kept in "tournamentScores.bytes".

#include <optional>
#include <vector>

#include "persistence/score_dao.h"

namespace netcord {

struct TournamentScoreDAO final {
  std::optional<std::vector<ScoreDAO>> participants;  // absent reads like empty

  bool operator==(const TournamentScoreDAO&) const = default;
};

}  // namespace netcord

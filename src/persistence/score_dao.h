#pragma once
// Medal counts of one tournament type.

#include <cstdint>

namespace netcord {

struct ScoreDAO final {
  int32_t tournamentType = 0;
  int32_t gold = 0;
  int32_t silver = 0;
  int32_t bronze = 0;

  bool operator==(const ScoreDAO&) const = default;
};

}  // namespace netcord

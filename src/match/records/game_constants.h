#pragma once
// The country flags of the game. Every flag anywhere in the game is an index into this table.

#include <array>
#include <string>

namespace netcord {

class GameConstants {
 public:
  static constexpr int kFlagCount = 14;

  static GameConstants& Instance();

  // The sprite file name of each flag by index (the misspellings are the asset names).
  const std::array<std::string, kFlagCount> FlagsFilenames{
      "chech-flag.png",   "china-flag.png",          "germany-flag.png",      "great-britan-flag.png",
      "japan-flag.png",   "romanian-flag.png",       "russia-flag.png",       "south-corea-flag.png",
      "sweeden-flag.png", "united-states-flag.png",  "france-flag.png",       "italy-flag.png",
      "poland-flag.png",  "spain-flag.png"};

  // Callers pass indexes in [0, 14); anything else gets the first flag rather than a crash.
  const std::string& FlagFilename(int flag) const;

 private:
  GameConstants() = default;
};

}  // namespace netcord

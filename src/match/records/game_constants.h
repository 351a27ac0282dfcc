#pragma once
// The country flags of the game (every flag anywhere in the game is an index into this table)
// and the speed of its clock.

#include <array>
#include <string>

namespace netcord {

class GameConstants {
 public:
  static constexpr int kFlagCount = 14;
  // The game clock of the menus and the match: twice real time (0 while a match is paused).
  static constexpr float kTimeScale = 2.0f;

  static GameConstants& Instance();

  // The sprite file name of each flag by index (the misspellings are the asset names).
  const std::array<std::string, kFlagCount> FlagsFilenames{
      "chech-flag.png",   "china-flag.png",          "germany-flag.png",      "great-britan-flag.png",
      "japan-flag.png",   "romanian-flag.png",       "russia-flag.png",       "south-corea-flag.png",
      "sweeden-flag.png", "united-states-flag.png",  "france-flag.png",       "italy-flag.png",
      "poland-flag.png",  "spain-flag.png"};
  // The text token of each flag's country name, by the same index.
  const std::array<std::string, kFlagCount> CountryNameTokens{
      "CountryCzechia", "CountryChina",        "CountryGermany", "CountryGreatBritain", "CountryJapan",
      "CountryRomania", "CountryRussia",       "CountrySouthKorea", "CountrySweden", "CountryUnitedStates",
      "CountryFrance",  "CountryItaly",        "CountryPoland",  "CountrySpain"};

  // Callers pass indexes in [0, 14); anything else gets the first flag rather than a crash.
  const std::string& FlagFilename(int flag) const;

 private:
  GameConstants() = default;
};

}  // namespace netcord

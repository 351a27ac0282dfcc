#pragma once
// The player's profile as kept in "player.bytes". Plain data: everything starts at 0 / false / empty.

#include <cstdint>
#include <string>

namespace netcord {

struct PlayerModel final {
  bool shownTutorial = false;
  bool playerRatedApp = false;
  int32_t coinCount = 0;  // carried in the file only
  bool shownMainMenuTutorial = false;
  int32_t score = 0;
  int32_t leagueGamesPlayed = 0;
  int32_t arcadeGamesPlayed = 0;
  bool playerLikedFacebookPage = false;
  int32_t coins = 0;
  bool starsForCoinsTipShown = false;  // carried in the file only
  int64_t creationTime = 0;            // ticks (100 ns since 0001-01-01), UTC
  int32_t usedShoe = 0;                // carried in the file only
  int32_t usedRacket = 0;              // carried in the file only
  int32_t numBalls = 0;                // carried in the file only
  int64_t lastBallsDelivery = 0;       // carried in the file only
  bool leagueTutorialShown = false;    // carried in the file only
  std::string language;                // chosen in the settings ("de"); empty: the device's
  bool soundOff = false;               // the settings' sound switch, off
  bool leftHanded = false;             // the paddle in the left hand: drawn and tilted mirrored

  bool operator==(const PlayerModel&) const = default;
};

}  // namespace netcord

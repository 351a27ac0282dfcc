#pragma once
// The game's entry point to leaderboards: the one leaderboard of the game is the player's total
// score. Everything goes through Game Center, which acts on iOS only, so on Android these calls
// reach no service (the Google Play bridge is reached only through TqSocialGaming directly).

#include <string_view>

namespace netcord {

class TqGameCenter;

class GameNetwork {
 public:
  static constexpr std::string_view category = "TotalScoreLeaderboard";

  // The one entry point, over TqGameCenter::instance().
  static GameNetwork& instance();
  // Tests answer with an entry point of their own (over a Game Center and a social-gaming bridge
  // on a recording Android side) until they hand back null; the game never calls this.
  static void SetInstanceForTests(GameNetwork* network);

  // An entry point over `center` (tests use their own).
  explicit GameNetwork(TqGameCenter& center) : center_(center) {}

  // Signs the player in (menu start).
  void authenticate();
  void showLeaderboard();
  // The profile's total score after a match.
  void reportScore(int score);

 private:
  TqGameCenter& center_;
};

}  // namespace netcord

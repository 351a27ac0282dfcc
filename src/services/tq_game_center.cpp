/*
 * Passes leaderboard calls to the social-gaming bridge when the stored platform is iOS, and
 * otherwise drops them.
 */
#include "services/tq_game_center.h"

#include <cstdint>

#include "services/tq_social_gaming.h"

namespace netcord {

TqGameCenter& TqGameCenter::instance() {
  static TqGameCenter center(CurrentRuntimePlatform());
  return center;
}

TqSocialGaming& TqGameCenter::socialGaming() const {
  return socialGaming_ ? *socialGaming_ : TqSocialGaming::instance();
}

void TqGameCenter::authenticate() {
  if (forwards()) socialGaming().signIn();
}

void TqGameCenter::reportScore(int score, const std::string& category) {
  if (forwards()) socialGaming().submitScore(category, static_cast<int64_t>(score));
}

void TqGameCenter::showLeaderboard(const std::string& category) {
  if (forwards()) socialGaming().displayLeaderboards(category);
}

}  // namespace netcord

/*
 * Passes the game's leaderboard calls on to Game Center, adding the fixed category where one is
 * needed.
 */
#include "services/game_network.h"

#include <string>

#include "services/tq_game_center.h"

namespace netcord {

namespace {
GameNetwork* testInstance = nullptr;
}  // namespace

// The pointer is not owned: the test's object must live until null is set again.
void GameNetwork::SetInstanceForTests(GameNetwork* network) { testInstance = network; }

GameNetwork& GameNetwork::instance() {
  if (testInstance) return *testInstance;
  static GameNetwork network(TqGameCenter::instance());
  return network;
}

void GameNetwork::authenticate() { center_.authenticate(); }

void GameNetwork::showLeaderboard() { center_.showLeaderboard(std::string(category)); }

void GameNetwork::reportScore(int score) { center_.reportScore(score, std::string(category)); }

}  // namespace netcord

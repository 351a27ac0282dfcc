/*
 * Plays games directly through PlaySimGame and checks what they report: serve order and score, the
 * same result from the same seed, a game cut off by its time limit, and a league of seven matches.
 * Games within one test share a temporary data directory, so the profile carries over from one to
 * the next unless the test resets it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "match/match_controller.h"
#include "sim/match_simulation.h"
#include "support/temp_data_dir.h"
#include "career/league_controller.h"
#include "career/player_settings.h"

namespace netcord {
namespace {

// Replays the serve order a game must follow: the human serves first, two serves each,
// then one each from 10-10.
void ExpectLegal(const SimGame& game) {
  ASSERT_TRUE(game.finished);
  MatchController::Score score;
  bool humanServes = true;
  int servesLeft = 2;
  for (size_t i = 0; i < game.points.size(); ++i) {
    // Checked before the point is added, so only the last point may reach a winning score.
    ASSERT_FALSE(score.isGameWon()) << "point " << i + 1 << " played after the game was won";
    EXPECT_EQ(game.points[i].humanServed, humanServes) << "point " << i + 1;
    EXPECT_GE(game.points[i].strokes, 1) << "a point without a stroke";
    (game.points[i].humanWon ? score.player1Score : score.player2Score) += 1;
    // Turns end on even totals. At 10-10 the 20th point closes the tenth turn, so servesLeft
    // becomes 1: the human serves point 21 and the computer point 22.
    if (--servesLeft == 0) {
      humanServes = !humanServes;
      servesLeft = (score.player1Score >= 10 && score.player2Score >= 10) ? 1 : 2;
    }
  }
  EXPECT_TRUE(score.isGameWon());
  EXPECT_EQ(score.player1Score, game.humanScore);
  EXPECT_EQ(score.player2Score, game.computerScore);
}

TEST(Simulation, GamesAreLegalAndEveryPointHasAReason) {
  testing::TempDataDir dataDir(true);
  SimOptions options;
  options.seed = 7;
  for (auto difficulty : {PlayerInventory::EasyModeItem, PlayerInventory::HardModeItem}) {
    options.difficulty = difficulty;
    for (int i = 0; i < 3; ++i) {
      SimGame game = PlaySimGame(options, i);
      SCOPED_TRACE(SimGameJson(game));
      ExpectLegal(game);
      EXPECT_GT(game.gameSeconds, 0.0);
    }
  }
}

TEST(Simulation, TheSameSeedPlaysTheSameGame) {
  testing::TempDataDir dataDir(true);
  SimOptions options;
  options.seed = 42;
  options.skill = 0.7f;
  const std::string first = SimGameJson(PlaySimGame(options, 3));
  testing::TempDataDir::ResetCareer();  // the same profile as the first time
  // The reset leaves the saved file in place, and a profile loaded from it would already hold the
  // first game's pay.
  std::filesystem::remove(dataDir.File("player.bytes"));
  EXPECT_EQ(SimGameJson(PlaySimGame(options, 3)), first);
  EXPECT_NE(SimGameJson(PlaySimGame(options, 4)), first);
}

TEST(Simulation, AnAbandonedGameHasAScoreButNoWinner) {
  testing::TempDataDir dataDir(true);
  SimOptions options;
  options.seed = 3;
  options.maxGameSeconds = 40.0;  // a few points, never a whole game
  const SimGame game = PlaySimGame(options, 0);
  ASSERT_FALSE(game.finished);
  ASSERT_FALSE(game.points.empty());
  const nlohmann::json j = nlohmann::json::parse(SimGameJson(game));
  EXPECT_FALSE(j["finished"].get<bool>());
  EXPECT_TRUE(j["winner"].is_null());
  // Each point adds one to exactly one side, so the two scores sum to the number of points even in
  // a game cut short.
  EXPECT_EQ(j["score"][0].get<int>() + j["score"][1].get<int>(), static_cast<int>(game.points.size()));
  SimSummary summary;
  AddToSummary(summary, game);
  EXPECT_EQ(summary.unfinished, 1);
  EXPECT_EQ(summary.humanWins, 0);
}

TEST(Simulation, AWholeLeagueIsPlayedAndCreditedToTheProfile) {
  testing::TempDataDir dataDir(true);
  SimOptions options;
  options.mode = SimMode::League;
  options.seed = 11;
  int credited = 0;
  for (int i = 0; i < 7; ++i) {
    SimGame game = PlaySimGame(options, i);
    ASSERT_TRUE(game.finished);
    EXPECT_EQ(game.nextScene, "MenuScene");
    credited += game.reward.score;
    // The profile starts at zero and takes in each reward, so its score equals the running sum.
    EXPECT_EQ(game.profileScore, credited);
    if (i == 6) {
      EXPECT_NE(game.reward.text.find("League Completed! "), std::string::npos);
    }
  }
  LeagueController& league = LeagueController::instance();
  EXPECT_TRUE(league.isLeagueOver());
  int wins = 0;
  for (const auto& member : *league.model.participants) wins += member.wins;
  // The human plays only seven matches; 28 wins make four a round, so the matches among the other
  // members were played too.
  EXPECT_EQ(wins, 28);
  EXPECT_EQ(PlayerSettings::instance().model.leagueGamesPlayed, 7);
}

}  // namespace
}  // namespace netcord

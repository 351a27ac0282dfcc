/*
 * Checks that playing through the menus gives the very games a direct run gives. Each test first
 * lets MenuPilot play a league or a tournament and keeps the games it returns, then plays the same
 * options with PlaySimGame in a second data directory and compares game by game. The direct games
 * run in order from index 0, since the career carries over from one to the next. The screens are
 * checked only on the pilot's games.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/league_controller.h"
#include "career/player_settings.h"
#include "career/tournament_controller.h"
#include "sim/match_simulation.h"
#include "sim/menu_pilot.h"
#include "support/temp_data_dir.h"

namespace netcord {
namespace {

using Screens = std::vector<std::string>;

// What a game did, leaving out how it was reached.
void ExpectSameGame(const SimGame& viaMenus, const SimGame& direct) {
  EXPECT_TRUE(viaMenus.finished);
  EXPECT_EQ(viaMenus.humanScore, direct.humanScore);
  EXPECT_EQ(viaMenus.computerScore, direct.computerScore);
  // Stops here on a length mismatch, since the loop indexes both lists by the same i; the calling
  // test still goes on to its next game.
  ASSERT_EQ(viaMenus.points.size(), direct.points.size());
  for (size_t i = 0; i < viaMenus.points.size(); ++i) {
    EXPECT_EQ(viaMenus.points[i].strokes, direct.points[i].strokes) << "point " << i;
    EXPECT_EQ(viaMenus.points[i].reason, direct.points[i].reason) << "point " << i;
  }
  EXPECT_EQ(viaMenus.reward.text, direct.reward.text);
  EXPECT_EQ(viaMenus.profileScore, direct.profileScore);
  EXPECT_EQ(viaMenus.profileCoins, direct.profileCoins);
  EXPECT_EQ(viaMenus.nextScene, direct.nextScene);
  // The ball flew through the same points at the same steps.
  EXPECT_EQ(viaMenus.ballHash, direct.ballHash);
  EXPECT_EQ(viaMenus.ballSteps, direct.ballSteps);
  // Two balls that never moved would agree as well, so equal hashes mean something only with at
  // least one step.
  EXPECT_GT(viaMenus.ballSteps, 0);
}

TEST(MenuPilot, ALeagueThroughTheMenusPlaysTheDirectRunsGamesAndRestartsWhenOver) {
  SimOptions options;
  options.mode = SimMode::League;
  options.seed = 3;
  options.matches = 8;
  std::vector<SimGame> viaMenus;
  std::vector<LeagueMemberDAO> finalTable;
  {
    testing::TempDataDir data(true);
    MenuPilot pilot(options);
    // The table has to be copied while the league is over: the eighth game starts a second league,
    // so once Run returns the finished one is gone from the controller.
    viaMenus = pilot.Run([&finalTable](const SimGame&) {
      const LeagueController& league = LeagueController::instance();
      if (league.isLeagueOver()) finalTable = *league.model.participants;
    });
    EXPECT_EQ(pilot.problem(), "");
    EXPECT_EQ(LeagueController::instance().model.machesPlayed, 1);  // the second league's first round
    EXPECT_EQ(PlayerSettings::instance().model.leagueGamesPlayed, 8);
  }
  ASSERT_EQ(viaMenus.size(), 8u);
  int wins = 0;
  for (const LeagueMemberDAO& m : finalTable) wins += m.wins;
  // One win for each match: seven rounds of four matches make 28.
  EXPECT_EQ(wins, 28);
  EXPECT_EQ(viaMenus[0].screens, (Screens{"main menu", "country", "league", "match"}));
  // A league match returns to the league table, where the next one starts.
  EXPECT_EQ(viaMenus[3].screens, (Screens{"league", "match"}));
  EXPECT_NE(viaMenus[6].reward.text.find("League Completed!"), std::string::npos);
  EXPECT_EQ(viaMenus[7].screens, (Screens{"league", "main menu", "country", "league", "match"}));

  testing::TempDataDir data(true);
  for (int i = 0; i < options.matches; ++i) {
    SCOPED_TRACE("game " + std::to_string(i));
    const SimGame direct = PlaySimGame(options, i);
    ExpectSameGame(viaMenus[size_t(i)], direct);
    // Index 6 is the seventh and last game of the first league; the next game already belongs to a
    // new table.
    if (i == 6) {
      EXPECT_EQ(*LeagueController::instance().model.participants, finalTable);
    }
  }
}

TEST(MenuPilot, ATournamentThroughTheMenusEndsWhenItIsDecided) {
  SimOptions options;
  options.mode = SimMode::Tournament;
  options.tournamentType = TournamentController::WorldChampionship;
  options.seed = 3;
  options.skill = 0.95f;
  options.matches = 7;
  std::vector<SimGame> viaMenus;
  {
    testing::TempDataDir data(true);
    MenuPilot pilot(options);
    viaMenus = pilot.Run();
    EXPECT_EQ(pilot.problem(), "");
    TournamentController& cup = TournamentController::instance();
    EXPECT_TRUE(cup.isTournamentComplete());
    ASSERT_FALSE(viaMenus.empty());
    EXPECT_LE(viaMenus.size(), 3u);
    // Read before the reset below, which drops the career held in memory; the medals then come
    // through a new instance() call.
    const int place = cup.humanRanking();
    testing::TempDataDir::ResetCareer();  // the medal counts as saved
    const ScoreDAO& medals = *TournamentController::instance().scoreForTournament(options.tournamentType);
    EXPECT_EQ(medals.gold, place == 0 ? 1 : 0);
    EXPECT_EQ(medals.silver, place == 1 ? 1 : 0);
    EXPECT_EQ(medals.bronze, place == 2 ? 1 : 0);
  }
  EXPECT_EQ(viaMenus[0].screens, (Screens{"main menu", "tournament selection", "country", "bracket", "match"}));
  for (size_t i = 1; i < viaMenus.size(); ++i) EXPECT_EQ(viaMenus[i].screens, (Screens{"bracket", "match"}));
  for (const SimGame& game : viaMenus) EXPECT_EQ(game.nextScene, "TournamentScene");

  testing::TempDataDir data(true);
  // Goes by the games played, not by options.matches: the pilot stops after at most three of the
  // seven asked for.
  for (size_t i = 0; i < viaMenus.size(); ++i) {
    SCOPED_TRACE("game " + std::to_string(i));
    ExpectSameGame(viaMenus[i], PlaySimGame(options, int(i)));
  }
}

}  // namespace
}  // namespace netcord

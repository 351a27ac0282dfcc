#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/league_controller.h"
#include "career/player_settings.h"
#include "match/match_controller.h"
#include "menus/league_layer.h"
#include "menus/menu_scene_fixture.h"
#include "menus/select_country_layer.h"
#include "platform/toolkit/texture_atlas.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_zoom_button.h"

namespace netcord {
namespace {

using testing::MenuScene;

constexpr float kTolerance = 0.51f;  // screen pixels

// A null sprite and a sprite without a frame both give "", so an expected arrow of "" means that
// no arrow picture shows.
std::string Sprite(const UiSprite* sprite) { return sprite && sprite->frame() ? sprite->frame()->name : ""; }

// The league screen as the player reaches it from the main menu (choosing Russia for a new league).
LeagueLayer& OpenLeague(MenuScene& scene) {
  const bool exists = LeagueController::instance().isLeagueInProgress();
  LeagueLayer& layer = *scene.menu()->leagueLayer;
  // Back from a league match the menu already shows it.
  if (scene.menu()->activeLayer != &layer) {
    scene.Tap({"league-button.png"});
    if (!exists) scene.Tap({"russia-flag.png"});
  }
  EXPECT_EQ(scene.menu()->activeLayer, static_cast<LayerBase*>(&layer));
  return layer;
}

struct RowSeen {
  std::string name;
  std::string wins;
  std::string points;
  std::string arrow;  // "", "up-arrow.png" or "down-arrow.png"
  size_t stars;
};

std::vector<RowSeen> Table(const LeagueLayer& layer) {
  std::vector<RowSeen> seen;
  for (const LeagueLayer::Row& row : layer.rows) {
    seen.push_back({row.name->text(), row.wins->text(), row.points->text(), Sprite(row.arrow), row.stars.size()});
  }
  return seen;
}

// The menu scene again, as after a match: the screen is built from the league as it is now.
void BackFromAMatch(MenuScene& scene) {
  // Has to precede the revisit, which builds the screen from the career. Changes that were not
  // saved before this call are lost.
  testing::TempDataDir::ResetCareer();  // read back from the files, as the game would
  scene.Revisit();
}

TEST(LeagueScreen, ANewLeagueShowsTheFirstMatchAndTheRosterInOrder) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{480, 320}, {1280, 720}, {2340, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // Drops the league created at the previous size, so that OpenLeague goes through the country
    // screen again.
    testing::TempDataDir::ResetCareer();
    MenuScene scene(w, h);
    LeagueLayer& layer = OpenLeague(scene);
    ASSERT_EQ(layer.bandNames.size(), 2u);
    EXPECT_EQ(layer.bandNames[0]->text(), "You");
    EXPECT_EQ(layer.bandNames[1]->text(), "Oren Maddix");
    EXPECT_EQ(Sprite(layer.bandFlags[0]), "russia-flag.png");
    EXPECT_EQ(Sprite(layer.bandFlags[1]), "japan-flag.png");
    EXPECT_LT(layer.bandFlags[0]->screenRect().center().x, layer.vsSign->screenRect().center().x);
    EXPECT_GT(layer.bandFlags[1]->screenRect().center().x, layer.vsSign->screenRect().center().x);
    EXPECT_EQ(Sprite(layer.button), "play-button.png");
    EXPECT_EQ(layer.remainingLine->text(), "Matches Remaining: 7");
    EXPECT_EQ(layer.rankLine, nullptr);

    const std::vector<std::string> roster = {"You",          "Oren Maddix", "Ilse Parro",  "Dario Quent",
                                             "Nadia Velk",   "Marit Celso", "Pavel Ostrand", "Emil Tarro"};
    const std::vector<RowSeen> table = Table(layer);
    ASSERT_EQ(table.size(), 8u);
    for (size_t i = 0; i < table.size(); ++i) {
      SCOPED_TRACE(roster[i]);
      EXPECT_EQ(table[i].name, roster[i]);
      EXPECT_EQ(table[i].wins, "0");
      EXPECT_EQ(table[i].points, "0");
      EXPECT_EQ(table[i].arrow, "");
      EXPECT_EQ(layer.rows[i].rank->text(), std::to_string(i + 1) + ".");
    }
    // Ranks 1-4 down the left column, 5-8 down the right one, row for row level.
    const float s = float(scene.canvas().scaleFactor());
    // The width of one column. At 480 x 320 it is 240 - 10 = 230: the left lines run from 5 to
    // 235, the right ones from 240 to 470.
    const float a = float(w) / 2.0f - 10.0f;
    for (int i = 0; i < 8; ++i) {
      const UiRect line = layer.rows[size_t(i)].separator->screenRect();
      EXPECT_NEAR(line.x, i < 4 ? 5.0f : a + 10.0f, kTolerance) << i;
      EXPECT_NEAR(line.width, a, kTolerance);
      // i % 4 restarts the count for the right column. At 480 x 320 with scale 1 the first line is
      // at 108.5 + 33 = 141.5 and each further one 33 lower, so rank 6 (i = 5) shares 174.5 with
      // rank 2.
      EXPECT_NEAR(line.y, 0.3390625f * float(h) + 33.0f * s * float(1 + i % 4), kTolerance) << i;
      const UiRect flag = layer.rows[size_t(i)].flag->screenRect();
      // Half of the 33-unit row height: the separator is the top edge of its row and the flag is
      // centred in the row below it.
      EXPECT_NEAR(flag.center().y, line.y + 16.5f * s, kTolerance);
      EXPECT_LT(flag.right(), layer.rows[size_t(i)].name->screenRect().x + kTolerance);
    }
    ASSERT_EQ(layer.headers.size(), 4u);
    EXPECT_EQ(layer.headers[0]->text(), "Wins");
    EXPECT_EQ(layer.headers[1]->text(), "Points");
    EXPECT_NEAR(layer.headers[0]->screenRect().bottom(), layer.rows[0].separator->screenRect().y, kTolerance);
    EXPECT_NEAR(layer.headers[2]->screenRect().x, layer.rows[4].wins->screenRect().x, kTolerance);
  }
}

TEST(LeagueScreen, PlayStartsTheRoundAgainstTheScheduledOpponent) {
  MenuScene scene;
  OpenLeague(scene);
  scene.Tap({"play-button.png"});
  ASSERT_EQ(scene.engine.sceneName(), "MatchScene");
  const MatchController::MatchParameters p = MatchController::InitParameters();
  EXPECT_EQ(p.gameMode, MatchController::GameModeLeague);
  EXPECT_EQ(p.player1Flag, 6);
  EXPECT_EQ(p.player2Flag, 4);
  EXPECT_EQ(p.difficulty, PlayerInventory::EasyModeItem);
  const LeagueController& league = LeagueController::instance();
  // The tap itself advances the round, before any score exists: the match counts as played and the
  // opponent holds the win until a score is reported.
  EXPECT_EQ(league.model.machesPlayed, 1);
  EXPECT_EQ((*league.model.participants)[1].wins, 1);  // Oren's provisional win

  // The match reports 11-7; back on the menu one match fewer remains and the next is Ilse.
  LeagueController::instance().ReportGameScore(11, 7);
  BackFromAMatch(scene);
  LeagueLayer& layer = OpenLeague(scene);
  EXPECT_EQ(layer.remainingLine->text(), "Matches Remaining: 6");
  EXPECT_EQ(layer.bandNames[1]->text(), "Ilse Parro");
  EXPECT_EQ(Table(layer)[0].name, "You");
  EXPECT_EQ(Table(layer)[0].wins, "1");
  EXPECT_EQ(Table(layer)[0].points, "11");
}

TEST(LeagueScreen, ArrowsShowWhoRoseAndWhoFellInTheLastRound) {
  MenuScene scene;
  LeagueController& league = LeagueController::instance();
  league.CreateLeagueWithFlag(2);
  // After a round: Pavel (was 6th) and Dario (was 3rd) won, the human lost 9-11 to Oren.
  std::vector<LeagueMemberDAO>& m = *league.model.participants;
  // Written into the model directly, so that the standings are fixed. The arrows compare places
  // before and after, counted from 0 in roster order: Oren 1 to 0, Dario 3 to 1 and Pavel 6 to 2
  // rise, You 0 to 3 falls, and Emil stays at 7 without an arrow.
  league.model.machesPlayed = 1;
  m[1].wins = 1, m[1].points = 11;  // Oren
  m[3].wins = 1, m[3].points = 11;  // Dario
  m[6].wins = 1, m[6].points = 11;  // Pavel
  m[0].points = 9;                  // You
  league.Save();
  BackFromAMatch(scene);
  // Ranks now: Oren, Dario, Pavel (wins), You (9 points), Ilse, Nadia, Marit, Emil.
  const std::vector<RowSeen> table = Table(OpenLeague(scene));
  // Equal wins and points keep the roster order, as among the three winners with 11 points each
  // and the four members with none.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Oren Maddix", "up-arrow.png"}, {"Dario Quent", "up-arrow.png"}, {"Pavel Ostrand", "up-arrow.png"},
      {"You", "down-arrow.png"},       {"Ilse Parro", "down-arrow.png"}, {"Nadia Velk", "down-arrow.png"},
      {"Marit Celso", "down-arrow.png"}, {"Emil Tarro", ""}};
  ASSERT_EQ(table.size(), expected.size());
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].name, expected[i].first);
    EXPECT_EQ(table[i].arrow, expected[i].second) << expected[i].first;
  }
}

TEST(LeagueScreen, StarsForTheHumansRankAndTheComputersDifficulty) {
  MenuScene scene;
  PlayerSettings::instance().model.score = 1300;  // rank 3
  PlayerSettings::instance().Save();
  LeagueController::instance().CreateLeagueWithFlag(0);
  BackFromAMatch(scene);
  const std::vector<RowSeen> table = Table(OpenLeague(scene));
  const std::vector<size_t> stars = {3, 0, 0, 0, 1, 1, 2, 2};  // You, the easy three, medium two, hard two
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].stars, stars[i]) << table[i].name;
  // In a row, bottoms on the flag's bottom, none over the name (the name column starts a few
  // pixels after the flag: the stars then sit on the flag's lower half).
  for (const LeagueLayer::Row& row : scene.menu()->leagueLayer->rows) {
    const UiRect flag = row.flag->screenRect();
    // Starts at the first star's own edge, so the loop only demands that each further star begins
    // where the one before it ends. The 0 for a row without stars is never compared.
    float x = row.stars.empty() ? 0.0f : row.stars[0]->screenRect().x;
    for (const UiSprite* star : row.stars) {
      const UiRect r = star->screenRect();
      EXPECT_NEAR(r.x, x, kTolerance);
      EXPECT_NEAR(r.bottom(), flag.bottom(), kTolerance);
      EXPECT_LE(r.right(), row.name->screenRect().x + kTolerance) << row.name->text();
      x = r.right();
    }
  }
}

TEST(LeagueScreen, AFinishedLeagueShowsThePlaceAndRestartEndsIt) {
  MenuScene scene;
  LeagueController& league = LeagueController::instance();
  league.CreateLeagueWithFlag(3);
  for (int round = 0; round < 7; ++round) {
    league.AdvanceToNextRound();
    // Even rounds are won 11-4 and odd ones lost 5-11: four wins and three defeats.
    league.ReportGameScore(round % 2 == 0 ? 11 : 5, round % 2 == 0 ? 4 : 11);
  }
  ASSERT_TRUE(league.isLeagueOver());
  // RankForMember counts from 0. The results of the other members are not set here, so the
  // expected place has to come from the controller, before the reset.
  const int place = league.RankForMember(league.HumanPlayer()) + 1;
  BackFromAMatch(scene);
  LeagueLayer& layer = OpenLeague(scene);
  EXPECT_EQ(layer.remainingLine->text(), "League complete");
  ASSERT_NE(layer.rankLine, nullptr);
  EXPECT_EQ(layer.rankLine->text(), "Rank: " + std::to_string(place) + " place");
  EXPECT_EQ(Sprite(layer.button), "restart-button.png");
  EXPECT_EQ(layer.vsSign, nullptr);
  ASSERT_EQ(layer.bandNames.size(), 1u);
  EXPECT_EQ(layer.bandNames[0]->text(), "You");
  EXPECT_EQ(TapDriver::Find(scene.canvas(), {"play-button.png"}), nullptr);
  int wins = 0;
  for (const RowSeen& row : Table(layer)) wins += std::stoi(row.wins);
  // Eight members play four matches a round, and 4 x 7 = 28 matches have one winner each. If
  // opponents kept their provisional wins in the player's four won rounds, the sum would be 32.
  EXPECT_EQ(wins, 28);

  // The scene has the same name before and after the restart, so only the count proves that it was
  // loaded anew.
  const long loads = scene.engine.sceneLoadCount();
  scene.Tap({"restart-button.png"});
  EXPECT_EQ(scene.engine.sceneLoadCount(), loads + 1);
  EXPECT_EQ(scene.engine.sceneName(), Menu::kSceneName);
  EXPECT_FALSE(LeagueController::instance().isLeagueInProgress());
  testing::TempDataDir::ResetCareer();
  EXPECT_FALSE(LeagueController::instance().isLeagueInProgress());  // saved
  // The league button now asks for a country first.
  scene.backend.RunFrame();
  // Not through OpenLeague, which would go on to tap a flag and start a new league.
  scene.Tap({"league-button.png"});
  EXPECT_EQ(scene.menu()->activeLayer, static_cast<LayerBase*>(scene.menu()->selectCountry.get()));
}

}  // namespace
}  // namespace netcord

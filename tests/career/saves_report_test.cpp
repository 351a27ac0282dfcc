// `netcord saves` on a data directory the career has written: the league table in rank order
// and the profile's rank, read back from the program's JSON and text reports.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

#include "career/career_fixture.h"

namespace netcord {
namespace {

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

using SavesReport = testing::CareerTest;

TEST_F(SavesReport, ShowsTheLeagueTableInRankOrderAndTheProfilesRank) {
  PlayerSettings& profile = PlayerSettings::instance();
  profile.model.score = 300;
  profile.Save();
  LeagueController& league = LeagueController::instance();
  league.CreateLeagueWithFlag(2);
  league.AdvanceToNextRound();
  league.ReportGameScore(11, 9);
  league.AdvanceToNextRound();  // the ranks before this round become prevRank
  league.ReportGameScore(11, 4);

  const std::string command = std::string(NETCORD_BINARY) + " saves --json --data-dir '" + dir.path() + "'";
  const nlohmann::json report = nlohmann::json::parse(Output(command), nullptr, false);
  ASSERT_FALSE(report.is_discarded());
  const nlohmann::json& player = report["files"][0];
  ASSERT_EQ(player["file"], "player.bytes");
  EXPECT_EQ(player["summary"]["rank"], 2);
  EXPECT_EQ(player["summary"]["level"], 3);
  EXPECT_EQ(player["summary"]["rankName"], "Hobby Player");
  EXPECT_NEAR(player["summary"]["rankProgress"].get<double>(), 150.0 / 1050.0, 1e-6);

  const nlohmann::json& table = report["files"][1]["summary"]["table"];
  const std::vector<LeagueMemberDAO> sorted = league.CreateListSortedByRank();
  ASSERT_EQ(table.size(), sorted.size());
  for (size_t place = 0; place < sorted.size(); ++place) {
    SCOPED_TRACE(place);
    EXPECT_EQ(table[place]["rank"], place);
    EXPECT_EQ(table[place]["name"], *sorted[place].name);
    EXPECT_EQ(table[place]["wins"], sorted[place].wins);
    EXPECT_EQ(table[place]["points"], sorted[place].points);
    EXPECT_EQ(table[place]["rankChange"], sorted[place].prevRank - static_cast<int>(place));
  }
  EXPECT_EQ(table[0]["name"], "You");  // two wins and 22 points: nobody has more, and the human leads a tie

  const std::string text = Output(std::string(NETCORD_BINARY) + " saves --data-dir '" + dir.path() + "'");
  EXPECT_NE(text.find("rank: 2 \"Hobby Player\" (level 3), progress 14.3%"), std::string::npos) << text;
  EXPECT_NE(text.find("    1. You              * wins  2  points  22  "), std::string::npos) << text;
}

}  // namespace
}  // namespace netcord

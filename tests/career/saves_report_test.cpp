// `netcord saves` on a data directory the career has written: the league table in rank order
// and the profile's rank, read back from the program's JSON and text reports.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "career/career_fixture.h"
#include "persistence/proto_serializer.h"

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

// What a data directory may hold besides records: a FIFO where a record should be (which
// would block a reader for ever), names that are not UTF-8 (in the directory's own name too),
// and a temporary file a killed save left. The report says what each is and stops for none.
TEST_F(SavesReport, ReportsAwkwardDirectoriesWithoutBlockingOrAborting) {
  const std::string awkward = dir.path() + "/caf\xe9-\xff";  // Latin-1, not UTF-8
  ASSERT_TRUE(std::filesystem::create_directory(awkward));
  ASSERT_EQ(::mkfifo((awkward + "/player.bytes").c_str(), 0644), 0);
  std::ofstream(awkward + "/league.bytes.unreadable.\xfe") << "old";
  std::ofstream(awkward + "/league.bytes.tmp") << "half a lea";
  const std::string escaped = dir.path() + "/caf\\xE9-\\xFF";

  // `timeout` turns a reader blocked on the FIFO into a failed test rather than a hung one.
  const std::string command = "timeout 30 " + std::string(NETCORD_BINARY) + " saves --data-dir '" + awkward + "'";
  const nlohmann::json report = nlohmann::json::parse(Output(command + " --json"), nullptr, false);
  ASSERT_FALSE(report.is_discarded());
  EXPECT_EQ(report["dataDir"], escaped);
  const nlohmann::json& player = report["files"][0];
  EXPECT_EQ(player["status"], "unreadable");
  EXPECT_EQ(player["reason"], escaped + "/player.bytes is not a regular file");
  const nlohmann::json& league = report["files"][1];
  EXPECT_EQ(league["status"], "missing");
  EXPECT_EQ(league["keptAside"], nlohmann::json::array({"league.bytes.unreadable.\\xFE"}));
  EXPECT_EQ(league["staleTemporary"], "league.bytes.tmp");
  EXPECT_FALSE(report["files"][2].contains("staleTemporary"));

  const std::string text = Output(command);
  EXPECT_NE(text.find("Data directory: " + escaped + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  left by an interrupted save: league.bytes.tmp"), std::string::npos) << text;
  // It only reads: the temporary file is the game's to remove.
  EXPECT_TRUE(std::filesystem::exists(awkward + "/league.bytes.tmp"));
  EXPECT_TRUE(std::filesystem::is_fifo(awkward + "/player.bytes"));
}

// A name the system cannot look at (a loop of links; for another user, a directory it may not
// search) may hide a career: it is unreadable, never missing, and the exit code says so.
TEST_F(SavesReport, ANameThatCannotBeLookedAtIsUnreadableNotMissing) {
  std::filesystem::create_symlink("league.bytes", dir.File("league.bytes"));
  const std::string command = std::string(NETCORD_BINARY) + " saves --json --data-dir '" + dir.path() + "'";
  const nlohmann::json report = nlohmann::json::parse(Output(command), nullptr, false);
  ASSERT_FALSE(report.is_discarded());
  const nlohmann::json& league = report["files"][1];
  EXPECT_EQ(league["status"], "unreadable");
  EXPECT_NE(league["reason"].get<std::string>().find("Too many levels of symbolic links"), std::string::npos)
      << league.dump();
  EXPECT_EQ(report["files"][2]["status"], "missing");
  const int status = std::system((command + " >/dev/null").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("league.bytes")));
}

// Times show their date beside the stored ticks, medal counts name their tournament, and a file
// that cannot be read makes the exit code say so.
TEST_F(SavesReport, DatesBesideTicksNamedTournamentsAndAnExitCodeForUnreadableFiles) {
  PlayerSettings::instance().Save();
  LeagueController::instance().CreateLeagueWithFlag(2);
  TournamentScoreDAO medals;
  medals.participants = std::vector<ScoreDAO>{{TournamentController::Olympics, 1, 0, 2}};
  std::string bytes;
  ASSERT_TRUE(ProtoSerializer::Serialize(medals, bytes));
  dir.Write("tournamentScores.bytes", bytes);

  const std::string command = std::string(NETCORD_BINARY) + " saves --json --data-dir '" + dir.path() + "'";
  const nlohmann::json report = nlohmann::json::parse(Output(command), nullptr, false);
  ASSERT_FALSE(report.is_discarded());
  EXPECT_EQ(report["files"][0]["content"]["creationDate"], "2015-12-24 18:05:00 UTC");
  EXPECT_EQ(report["files"][1]["content"]["creationDate"], "2015-12-24 20:05:00 local time");
  const nlohmann::json& entry = report["files"][2]["content"]["medals"][0];
  EXPECT_EQ(entry["tournament"], "Olympics");
  EXPECT_EQ(entry["gold"], 1);
  EXPECT_EQ(entry["bronze"], 2);
  const std::string run = std::string(NETCORD_BINARY) + " saves --data-dir '" + dir.path() + "' >/dev/null";
  EXPECT_EQ(std::system(run.c_str()), 0);

  dir.Write("league.bytes", "not a league");
  const int status = std::system(run.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace netcord

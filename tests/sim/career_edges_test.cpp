// The career at its edges, through whole games: a profile at the top of its range, a league
// file naming a difficulty the game does not have, and a data directory where nothing can be
// saved (read-only, full, out of inodes), for which `netcord sim` must not report success.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "career/league_controller.h"
#include "career/player_settings.h"
#include "persistence/proto_serializer.h"
#include "sim/match_simulation.h"
#include "support/temp_data_dir.h"

namespace netcord {
namespace {

PlayerModel Profile(int32_t score, int32_t coins, int32_t arcadeGames, int32_t leagueGames) {
  PlayerModel p;
  p.score = score;
  p.coins = coins;
  p.arcadeGamesPlayed = arcadeGames;
  p.leagueGamesPlayed = leagueGames;
  return p;
}

// Score, coins and games played stay at the top of the range instead of wrapping negative.
TEST(CareerEdges, ScoreCoinsAndGamesPlayedStopAtTheTopOfTheirRange) {
  struct Case {
    const char* what;
    PlayerModel before;
    PlayerModel after;  // the fields above, after one arcade game
  };
  // A first arcade game pays a reward whether it is won or lost.
  const Case cases[] = {
      {"score and coins near the top", Profile(INT32_MAX - 10, INT32_MAX, 0, 0), Profile(INT32_MAX, INT32_MAX, 1, 0)},
      {"games played at the top", Profile(7, 7, INT32_MAX, INT32_MAX), Profile(7, 7, INT32_MAX, INT32_MAX)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDataDir dir(true);
    dir.Write("player.bytes", ProtoSerializer::Encode(c.before));
    SimOptions options;
    options.seed = 7;
    const SimGame game = PlaySimGame(options, 0);
    ASSERT_TRUE(game.finished);
    PlayerModel expected = c.after;
    if (c.before.arcadeGamesPlayed != 0 && game.humanWon()) {
      expected.score = c.before.score + game.reward.score;
      expected.coins = c.before.coins + game.reward.coins;
    }
    PlayerModel saved;
    ASSERT_TRUE(ProtoSerializer::Deserialize(dir.Read("player.bytes"), saved));
    for (const PlayerModel* p : {&PlayerSettings::instance().model, &saved}) {
      EXPECT_EQ(p->score, expected.score);
      EXPECT_EQ(p->coins, expected.coins);
      EXPECT_EQ(p->arcadeGamesPlayed, expected.arcadeGamesPlayed);
      EXPECT_EQ(p->leagueGamesPlayed, expected.leagueGamesPlayed);
    }
    EXPECT_EQ(PlayerSettings::instance().TotalGamesPlayed(), c.before.arcadeGamesPlayed ? INT32_MAX : 1);
  }
}

// A league file may name any difficulty; the game plays (and pays) only the three it has.
TEST(CareerEdges, ALeagueOpponentsDifficultyFromTheFileIsOneOfTheThree) {
  for (const int32_t stored : {1000, -1000}) {
    SCOPED_TRACE(stored);
    testing::TempDataDir dir(true);
    LeagueController& league = LeagueController::instance();
    league.CreateLeagueWithFlag(0);
    (*league.model.participants)[1].difficulty = stored;  // the first round's opponent
    league.Save();
    testing::TempDataDir::ResetCareer();

    SimOptions options;
    options.mode = SimMode::League;
    options.seed = 7;
    const SimGame game = PlaySimGame(options, 0);
    ASSERT_TRUE(game.finished);
    EXPECT_EQ(game.difficulty, stored > 0 ? PlayerInventory::HardModeItem : PlayerInventory::EasyModeItem);
    // The most a league game pays: a win against Hard, doubled.
    EXPECT_GE(game.reward.score, 0);
    EXPECT_LE(game.reward.score, 2 * (50 + 25 * 2));
  }
}

struct ShellRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};

ShellRun Shell(const std::string& command) {
  ShellRun run;
  FILE* pipe = ::popen(("(" + command + ") 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

int Count(const std::string& text, const std::string& fragment) {
  int n = 0;
  for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
  return n;
}

// Where a small file system of our own can be mounted: a user and mount namespace of our own,
// which needs no privileges where the kernel allows it (and then a read-only mount stops root
// too, which permissions do not).
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

bool CanMountInANamespace(const std::string& directory) {
  const std::string script = "mount -t tmpfs -o size=64k tmpfs " + directory + " && echo mounted";
  return Shell("unshare --user --map-root-user --mount sh -c " + Quoted(script)).output.find("mounted") !=
         std::string::npos;
}

// Saves that fail are each told once per file and cause, the games go on, and the run does
// not end as a success.
TEST(CareerEdges, SimFailsWhenItsSavesFail) {
  struct Case {
    const char* what;
    bool inNamespace;
    const char* setUp;  // shell commands run with $D set to the data directory
    const char* cause;  // what the error line says
  };
  const Case cases[] = {
      {"read-only directory", false, "chmod 0555 \"$D\"", "Permission denied"},
      {"read-only file system", true, "mount -t tmpfs -o size=64k tmpfs \"$D\" && mount -o remount,ro \"$D\"",
       "Read-only file system"},
      {"full file system", true,
       "mount -t tmpfs -o size=4k tmpfs \"$D\" && (dd if=/dev/zero of=\"$D/filler\" bs=1k count=64 2>/dev/null; true)",
       "No space left on device"},
      {"no inodes left", true, "mount -t tmpfs -o size=64k,nr_inodes=1 tmpfs \"$D\"", "No space left on device"},
  };
  const bool namespaces = CanMountInANamespace(testing::TempDataDir().path());
  int ran = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDataDir dir;
    const std::string d = dir.path();
    if (!c.inNamespace) {
      // Root writes through any permission: then this case shows nothing.
      Shell("D=" + Quoted(d) + "; " + c.setUp);
      const bool stillWritable = Shell("touch " + Quoted(d + "/probe") + " && echo writable").output.find("writable") !=
                                 std::string::npos;
      std::filesystem::remove(d + "/probe");
      if (stillWritable) continue;
    } else if (!namespaces) {
      continue;
    }
    const std::string sim = std::string(NETCORD_BINARY) + " sim --matches 2 --seed 3 --data-dir \"$D\"";
    // Temporary directories have plain names: double quotes do inside the single ones.
    const std::string script = "D=\"" + d + "\"; " + c.setUp + " && " + sim;
    const ShellRun run = c.inNamespace ? Shell("unshare --user --map-root-user --mount sh -c " + Quoted(script))
                                  : Shell(script);
    ++ran;
    EXPECT_NE(run.status, 0) << run.output;
    // Both games were played from the profile in memory.
    EXPECT_NE(run.output.find("game 2: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("2 games"), std::string::npos) << run.output;
    const std::string failed = "Save of " + d + "/player.bytes failed";
    EXPECT_EQ(Count(run.output, failed), 1) << run.output;
    EXPECT_NE(run.output.find(c.cause), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("saves of the career failed"), std::string::npos) << run.output;
  }
  // The same run on a directory that takes the saves succeeds.
  testing::TempDataDir writable;
  const ShellRun good = Shell(std::string(NETCORD_BINARY) + " sim --matches 2 --seed 3 --data-dir " + Quoted(writable.path()));
  EXPECT_EQ(good.status, 0) << good.output;
  EXPECT_EQ(Count(good.output, "failed"), 0) << good.output;
  if (ran == 0) GTEST_SKIP() << "no way to make saves fail here (root, and no mount namespaces)";
}

}  // namespace
}  // namespace netcord

// A save interrupted at any moment (the process killed) leaves a file holding a complete
// record: the one before the save or the one after.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "persistence/proto_io.h"
#include "platform/base/log.h"
#include "platform/device/files.h"
#include "support/temp_data_dir.h"

namespace netcord {
namespace {

// Generation n: up to a full league of members with names as long as a record allows, and
// every scalar derived from n, so a record cut short anywhere (or mixed from two generations)
// does not pass Complete().
LeagueDAO Generation(int n) {
  LeagueDAO league;
  league.participants.emplace();
  const int members = 1 + n % static_cast<int>(ProtoSerializer::kMaxMembers);
  for (int i = 0; i < members; ++i) {
    LeagueMemberDAO m;
    const std::string tag = "member " + std::to_string(i) + "/" + std::to_string(n);
    m.name = tag + std::string(ProtoSerializer::kMaxNameBytes - tag.size(), 'x');
    m.wins = n;
    m.points = i;
    league.participants->push_back(std::move(m));
  }
  league.machesPlayed = n;
  league.nextMatchActiveTime = 1000 + n;
  league.creationTime = 2000 + n;
  return league;
}

bool Complete(const LeagueDAO& league) {
  const int n = league.machesPlayed;
  return n > 0 && league == Generation(n);
}

// Saves growing records without end; writes a byte to `ready` once the first save is done, so
// that the kill that follows lands among the saves however loaded the machine is.
[[noreturn]] void SaveForever(int ready) {
  Log::SetConsoleEnabled(false);
  for (int n = 1;; n = n % 400 + 1) {
    ProtoIO::SaveToFile("league.bytes", Generation(n));
    if (n == 1 && ready >= 0) {
      const char byte = 1;
      (void)!::write(ready, &byte, 1);
      ::close(ready);
      ready = -1;
    }
  }
}

TEST(CrashSafety, KilledSavesLeaveACompleteRecord) {
  testing::TempDataDir dir;
  ASSERT_TRUE(ProtoIO::SaveToFile("league.bytes", Generation(1)));
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> pause(0, 3000);  // microseconds
  int generationsSeen = 0;
  int previous = 1;
  for (int round = 0; round < 150; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      SaveForever(ready[1]);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the saving child never saved";
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    std::string bytes;
    ASSERT_TRUE(Files::ReadAll(dir.File("league.bytes"), bytes)) << "round " << round;
    LeagueDAO league;
    std::string why;
    ASSERT_TRUE(ProtoSerializer::Deserialize(bytes, league, &why)) << "round " << round << ": " << why;
    ASSERT_TRUE(Complete(league)) << "round " << round << ": generation " << league.machesPlayed;
    if (league.machesPlayed != previous) ++generationsSeen;
    previous = league.machesPlayed;
  }
  // The kills did land in the middle of the saving, not only before it began.
  EXPECT_GT(generationsSeen, 10);
}

}  // namespace
}  // namespace netcord

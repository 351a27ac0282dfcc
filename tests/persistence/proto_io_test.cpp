#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "persistence/proto_io.h"
#include "platform/base/log.h"
#include "support/full_disk.h"
#include "support/in_child.h"
#include "support/temp_data_dir.h"

namespace netcord {
namespace {

class ProtoIOTest : public ::testing::Test {
 protected:
  testing::TempDataDir dir;
  LogCapture log;
};

TEST_F(ProtoIOTest, MissingFileFailsWithoutALine) {
  EXPECT_FALSE(ProtoIO::LoadFromFile<PlayerModel>("player.bytes"));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ProtoIOTest, SaveThenLoadLogsFullPaths) {
  PlayerModel player;
  player.score = 300;
  player.coins = 12;
  EXPECT_TRUE(ProtoIO::SaveToFile("player.bytes", player));
  EXPECT_TRUE(log.Has("Saving to file " + dir.File("player.bytes")));

  const std::optional<PlayerModel> loaded = ProtoIO::LoadFromFile<PlayerModel>("player.bytes");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, player);
  EXPECT_TRUE(log.Has("Loading from file " + dir.File("player.bytes")));
  EXPECT_EQ(log.Problems(), 0);
  EXPECT_FALSE(dir.Has("player.bytes.tmp"));
}

TEST_F(ProtoIOTest, SavingNoRecordWritesTheDefault) {
  EXPECT_TRUE(ProtoIO::SaveToFile<PlayerModel>("player.bytes", nullptr));
  EXPECT_TRUE(dir.Has("player.bytes"));
  EXPECT_EQ(dir.Read("player.bytes"), "");
}

TEST_F(ProtoIOTest, EmptyFileIsADefaultRecordAndStays) {
  dir.Write("league.bytes", "");
  const std::optional<LeagueDAO> league = ProtoIO::LoadFromFile<LeagueDAO>("league.bytes");
  ASSERT_TRUE(league);
  EXPECT_FALSE(league->participants);
  EXPECT_TRUE(dir.Has("league.bytes"));
  EXPECT_FALSE(dir.Has("league.bytes.unreadable"));
}

TEST_F(ProtoIOTest, UndecodableFileIsKeptAsideNeverOverwritten) {
  const std::string first = "\xff\xff garbage one";
  const std::string second = "\x28";
  dir.Write("player.bytes", first);
  EXPECT_FALSE(ProtoIO::LoadFromFile<PlayerModel>("player.bytes"));
  EXPECT_FALSE(dir.Has("player.bytes"));
  EXPECT_EQ(dir.Read("player.bytes.unreadable"), first);
  EXPECT_EQ(log.Count("kept it as " + dir.File("player.bytes.unreadable")), 1);

  // The owner saves a default; later that file is damaged too: the first copy stays.
  ProtoIO::SaveToFile<PlayerModel>("player.bytes", nullptr);
  dir.Write("player.bytes", second);
  EXPECT_FALSE(ProtoIO::LoadFromFile<PlayerModel>("player.bytes"));
  EXPECT_EQ(dir.Read("player.bytes.unreadable"), first);
  EXPECT_EQ(dir.Read("player.bytes.unreadable.2"), second);
}

TEST_F(ProtoIOTest, FailedSaveKeepsTheOldFile) {
  PlayerModel player;
  player.score = 5;
  ASSERT_TRUE(ProtoIO::SaveToFile("player.bytes", player));
  player.score = 6;
  {
    testing::FullDisk full;  // the write fails before the rename
    EXPECT_FALSE(ProtoIO::SaveToFile("player.bytes", player));
  }
  EXPECT_EQ(ProtoIO::LoadFromFile<PlayerModel>("player.bytes")->score, 5);
  EXPECT_FALSE(dir.Has("player.bytes.tmp"));
  EXPECT_EQ(log.Problems(), 1);
}

// A game saves after every change: a full disk must say so once, not at every point, and
// must say so again when the file fails anew after it had been saved.
TEST_F(ProtoIOTest, EachFailedSaveIsCountedAndLoggedOncePerFileAndCause) {
  const int before = ProtoIO::FailedSaves();
  const auto errors = [this](const std::string& file) {
    const std::string failed = "Save of " + dir.File(file) + " failed";
    int n = 0;
    for (const CapturedLine& line : log.Lines()) {
      n += line.level == spdlog::level::err && line.text.find(failed) != std::string::npos;
    }
    return n;
  };
  LeagueDAO tooMany;
  tooMany.participants.emplace(ProtoSerializer::kMaxMembers + 1);

  LeagueDAO league;
  league.machesPlayed = 1;  // a record of some bytes: a full disk refuses it
  std::optional<testing::FullDisk> full;
  full.emplace();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(ProtoIO::SaveToFile("league.bytes", league));
  EXPECT_TRUE(ProtoIO::SaveToFile("player.bytes", PlayerModel{}));  // another file saves well (zero bytes)
  EXPECT_EQ(errors("league.bytes"), 1);
  EXPECT_EQ(ProtoIO::FailedSaves(), before + 3);

  // A second cause for the same file is news; the first one still is not.
  EXPECT_FALSE(ProtoIO::SaveToFile("league.bytes", tooMany));
  EXPECT_FALSE(ProtoIO::SaveToFile("league.bytes", league));
  EXPECT_EQ(errors("league.bytes"), 2);

  // Once the file has saved again, its first cause is news again.
  full.reset();
  EXPECT_TRUE(ProtoIO::SaveToFile("league.bytes", league));
  full.emplace();
  EXPECT_FALSE(ProtoIO::SaveToFile("league.bytes", league));
  full.reset();
  EXPECT_EQ(errors("league.bytes"), 3);
  EXPECT_EQ(errors("player.bytes"), 0);
  EXPECT_EQ(ProtoIO::FailedSaves(), before + 6);
}

// A name the system cannot even look at (here a link to itself) may hide a good career, as a
// file it cannot open may: it is no bad content. It stays as it is, the load says why in one
// error line, and no save of this run replaces it.
TEST_F(ProtoIOTest, ARecordTheSystemCannotReadIsLeftAloneAndNeverSavedOver) {
  std::filesystem::create_symlink("player.bytes", dir.File("player.bytes"));
  EXPECT_FALSE(ProtoIO::LoadFromFile<PlayerModel>("player.bytes"));
  EXPECT_EQ(log.Problems(), 1);
  EXPECT_EQ(log.Count(dir.File("player.bytes") + " cannot be read"), 1);
  EXPECT_EQ(ProtoIO::HeldRecords(), std::vector<std::string>{dir.File("player.bytes")});

  PlayerModel fresh;
  fresh.score = 1;
  EXPECT_FALSE(ProtoIO::SaveToFile("player.bytes", fresh));
  EXPECT_FALSE(ProtoIO::SaveToFile<PlayerModel>("player.bytes", nullptr));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("player.bytes")));
  EXPECT_FALSE(dir.Has("player.bytes.unreadable"));
  EXPECT_FALSE(log.HasFragment("Saving to file " + dir.File("player.bytes")));
  EXPECT_EQ(log.Problems(), 1);
  // Other records save as ever.
  EXPECT_TRUE(ProtoIO::SaveToFile("league.bytes", LeagueDAO{}));

  // The owner plays on from a default profile and leaves the link as it found it.
  testing::TempDataDir::ResetCareer();
  PlayerSettings::instance().Model().score = 50;
  PlayerSettings::instance().Save();
  EXPECT_EQ(PlayerSettings::instance().Model().score, 50);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("player.bytes")));
}

// A directory under a record's temporary name is no save of ours; left there, it would make
// every save of its record fail for good. It is moved aside as an unreadable record is,
// whether it was there when the run began or came later.
TEST_F(ProtoIOTest, ADirectoryUnderTheTemporaryNameIsMovedAsideAndSavingGoesOn) {
  PlayerModel player;
  player.score = 7;
  ASSERT_TRUE(ProtoIO::SaveToFile("player.bytes", player));
  std::filesystem::create_directory(dir.File("player.bytes.tmp"));
  player.score = 8;
  EXPECT_TRUE(ProtoIO::SaveToFile("player.bytes", player));
  EXPECT_EQ(ProtoIO::LoadFromFile<PlayerModel>("player.bytes")->score, 8);
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("player.bytes.tmp.unreadable")));
  EXPECT_FALSE(dir.Has("player.bytes.tmp"));
}

TEST(ProtoIOStartUp, ADirectoryUnderATemporaryNameIsMovedAsideBeforeAnySave) {
  testing::TempDataDir dir;
  std::filesystem::create_directory(dir.File("league.bytes.tmp"));
  dir.Write("league.bytes.tmp/inside", "kept with it");
  LogCapture log;
  EXPECT_TRUE(ProtoIO::SaveToFile("league.bytes", LeagueDAO{}));
  EXPECT_EQ(dir.Read("league.bytes.tmp.unreadable/inside"), "kept with it");
  EXPECT_FALSE(dir.Has("league.bytes.tmp"));
  EXPECT_EQ(log.Count("kept it as " + dir.File("league.bytes.tmp.unreadable")), 1);
}

// A FIFO under a record's name would block the game in open() for ever; it is just another
// file that cannot be read.
TEST_F(ProtoIOTest, AFifoUnderARecordsNameIsKeptAsideLikeAnyUnreadableFile) {
  ASSERT_EQ(::mkfifo(dir.File("league.bytes").c_str(), 0644), 0);
  const auto keptAside = [this] {
    return !ProtoIO::LoadFromFile<LeagueDAO>("league.bytes") && !dir.Has("league.bytes") &&
           std::filesystem::is_fifo(dir.File("league.bytes.unreadable"));
  };
  EXPECT_EQ(testing::InChild(keptAside), testing::ChildOutcome::True);
}

// A save killed half-way leaves its temporary file; the next run removes those of the record
// files (and only those) before it reads or writes anything.
TEST(ProtoIOStartUp, TemporaryFilesLeftByKilledSavesAreRemoved) {
  testing::TempDataDir dir;
  dir.Write("league.bytes", "");
  dir.Write("league.bytes.tmp", "half a lea");
  dir.Write("AdLog.bytes.tmp", "");
  dir.Write("notes.tmp", "the player's own");
  dir.Write("league.bytes.tmp.keep", "not ours either");
  std::filesystem::create_symlink(dir.File("notes.tmp"), dir.File("player.bytes.tmp"));
  LogCapture log;
  ASSERT_TRUE(ProtoIO::LoadFromFile<LeagueDAO>("league.bytes"));
  EXPECT_FALSE(dir.Has("league.bytes.tmp"));
  EXPECT_FALSE(dir.Has("AdLog.bytes.tmp"));
  EXPECT_FALSE(std::filesystem::is_symlink(dir.File("player.bytes.tmp")));
  EXPECT_EQ(dir.Read("notes.tmp"), "the player's own");
  EXPECT_EQ(dir.Read("league.bytes.tmp.keep"), "not ours either");
  EXPECT_EQ(log.Count("left behind by a save that was interrupted"), 3);
}

TEST_F(ProtoIOTest, UnusableDirectoryIsAFailedSave) {
  dir.Write("not-a-dir", "a file where the directory should be");
  DeviceSettings settings = DeviceSettings::Current();
  settings.dataDir = dir.File("not-a-dir");
  DeviceSettings::Apply(settings);
  EXPECT_FALSE(ProtoIO::SaveToFile("player.bytes", PlayerModel{}));
  EXPECT_TRUE(log.Has("Saving to file " + dir.File("not-a-dir") + "/player.bytes"));
  EXPECT_EQ(dir.Read("not-a-dir"), "a file where the directory should be");
}

}  // namespace
}  // namespace netcord

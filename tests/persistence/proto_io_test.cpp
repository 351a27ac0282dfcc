#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_data_dir.h"
#include "persistence/proto_io.h"
#include "platform/engine/log.h"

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
  // A directory where the temporary file must go: the write fails before the rename.
  std::filesystem::create_directory(dir.File("player.bytes.tmp"));
  player.score = 6;
  EXPECT_FALSE(ProtoIO::SaveToFile("player.bytes", player));
  EXPECT_EQ(ProtoIO::LoadFromFile<PlayerModel>("player.bytes")->score, 5);
  EXPECT_EQ(log.Problems(), 0);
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

/*
 * Checks the data a match starts from, with no match played. The start parameters live in a static
 * slot that one scene fills and the next reads, flag indices map to image file names, and the
 * table's dimensions are measured from its renderer. The slot belongs to no engine, so a test that
 * sets it must also clear it.
 */
#include <gtest/gtest.h>

#include "match/match_controller.h"
#include "match/records/game_constants.h"
#include "platform/engine/engine.h"
#include "platform/engine/renderer.h"

namespace netcord {
namespace {

TEST(MatchParameters, SlotDefaultsWithoutStoringAndSurvivesSceneLoads) {
  // An earlier test in the same process may have left values in the slot.
  MatchController::ClearInitParameters();
  MatchController::MatchParameters p = MatchController::InitParameters();
  EXPECT_EQ(p.player1Flag, 0);
  EXPECT_EQ(p.player2Flag, 0);
  EXPECT_EQ(p.difficulty, PlayerInventory::EasyModeItem);
  EXPECT_EQ(p.gameMode, MatchController::GameModeArcade);

  Engine engine;
  engine.RegisterScene("A", [](Engine&) {
    MatchController::SetInitParameters({3, 7, PlayerInventory::HardModeItem, MatchController::GameModeLeague});
  });
  MatchController::MatchParameters seen;
  // Copies the slot while B is being built, after A's load has returned.
  engine.RegisterScene("B", [&](Engine&) { seen = MatchController::InitParameters(); });
  engine.LoadSceneNow("A");
  engine.LoadSceneNow("B");
  EXPECT_EQ(seen.player1Flag, 3);
  EXPECT_EQ(seen.player2Flag, 7);
  EXPECT_EQ(seen.difficulty, PlayerInventory::HardModeItem);
  EXPECT_EQ(seen.gameMode, MatchController::GameModeLeague);
  // Otherwise the hard league match would carry over into later tests.
  MatchController::ClearInitParameters();
}

TEST(GameConstants, FlagTableKeepsTheAssetNames) {
  const auto& flags = GameConstants::Instance().FlagsFilenames;
  EXPECT_EQ(flags.size(), 14u);
  // With 14 entries, 13 is the last valid index.
  EXPECT_EQ(GameConstants::Instance().FlagFilename(13), "spain-flag.png");
  // The odd spellings are pinned as they stand; correcting one here alone fails the test.
  EXPECT_EQ(flags[0], "chech-flag.png");
  EXPECT_EQ(flags[3], "great-britan-flag.png");
  EXPECT_EQ(flags[7], "south-corea-flag.png");
  EXPECT_EQ(flags[8], "sweeden-flag.png");
}

TEST(TableHolder, SizesComeFromTheTablesRenderedBounds) {
  struct Case {
    glm::vec3 halfSize;
    float length, width, height, topY;
  };
  // The game's table, whose width happens to equal its height, and one where every size differs.
  for (const Case& c :
       {Case{{4.0f, 4.0f, 7.2f}, 14.4f, 8.0f, 8.0f, 4.0f}, Case{{5.0f, 3.0f, 7.0f}, 14.0f, 10.0f, 6.0f, 3.0f}}) {
    SCOPED_TRACE(c.width);
    Engine engine;
    GameObject& table = engine.CreateObject("Table");
    // Bounds are a centre and half extents: {5, 3, 7} gives width 10, height 6, length 14 and,
    // centred on 0, a top at 3.
    table.AddComponent<Renderer>().localBounds = {{0, 0, 0}, c.halfSize};
    auto holder = MatchController::TableHolder::Create(engine);
    EXPECT_EQ(holder.table, &table);
    EXPECT_FLOAT_EQ(holder.length, c.length);
    EXPECT_FLOAT_EQ(holder.width, c.width);
    EXPECT_FLOAT_EQ(holder.height, c.height);
    EXPECT_FLOAT_EQ(holder.topY, c.topY);
  }
}

}  // namespace
}  // namespace netcord

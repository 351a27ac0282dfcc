// Recorded games played back headless are the same games: the same points, the same score and
// the ball at the same place after every fixed step. NETCORD_REPLAY_GAMES sets how many games
// (a few by default; the release build runs a thousand in minutes).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sim/match_simulation.h"
#include "sim/replay_simulation.h"
#include "support/temp_data_dir.h"

namespace netcord {
namespace {

int GamesToPlay(int byDefault) {
  const char* n = std::getenv("NETCORD_REPLAY_GAMES");
  return n ? std::max(1, std::atoi(n)) : byDefault;
}

void ExpectSameGame(const SimGame& original, const SimGame& replayed) {
  ASSERT_EQ(replayed.points.size(), original.points.size());
  for (size_t p = 0; p < original.points.size(); ++p) {
    EXPECT_EQ(replayed.points[p].humanWon, original.points[p].humanWon) << "point " << p + 1;
    EXPECT_EQ(replayed.points[p].humanServed, original.points[p].humanServed) << "point " << p + 1;
    EXPECT_EQ(replayed.points[p].reason, original.points[p].reason) << "point " << p + 1;
    EXPECT_EQ(replayed.points[p].strokes, original.points[p].strokes) << "point " << p + 1;
  }
  EXPECT_EQ(replayed.humanScore, original.humanScore);
  EXPECT_EQ(replayed.computerScore, original.computerScore);
  EXPECT_EQ(replayed.ballSteps, original.ballSteps);
  EXPECT_EQ(replayed.ballHash, original.ballHash);
  // What follows the last point (the result panel, and so when the next scene comes) depends on
  // the career, which a recording does not hold: a playback's scratch career may differ.
  EXPECT_DOUBLE_EQ(replayed.gameSeconds, original.gameSeconds);
}

TEST(Replay, RecordedGamesPlayBackAsTheyWerePlayed) {
  // Every mode and difficulty, and skills from clumsy to sure, across one career as `sim` runs.
  testing::TempDataDir career(true);
  const int games = GamesToPlay(6);
  const SimMode modes[] = {SimMode::Arcade, SimMode::League, SimMode::Tournament};
  const PlayerInventory::Item difficulties[] = {PlayerInventory::EasyModeItem, PlayerInventory::MediumModeItem,
                                                PlayerInventory::HardModeItem};
  int different = 0;
  uint64_t firstHash = 0;
  for (int i = 0; i < games; ++i) {
    SimOptions options;
    options.seed = 2026;
    options.record = true;
    options.mode = modes[i % 3];
    options.difficulty = difficulties[(i / 3) % 3];
    options.skill = 0.2f + 0.15f * static_cast<float>(i % 5);
    const SimGame original = PlaySimGame(options, i);
    ASSERT_TRUE(original.recording) << "game " << i;
    // An abandoned game (stopped at the simulation's time limit) plays back as far as it went.
    SimGame replayed;
    {
      testing::TempDataDir scratch(true);
      replayed = ReplaySimGame(*original.recording);
    }
    SCOPED_TRACE("game " + std::to_string(i) + ": " + SimGameJson(original));
    ExpectSameGame(original, replayed);
    if (i == 0) firstHash = original.ballHash;
    if (original.ballHash != firstHash) ++different;
  }
  // The hash tells games apart (it is no constant).
  if (games > 1) {
    EXPECT_GT(different, 0);
  }
}

TEST(Replay, AChangedFrameChangesTheGame) {
  // A recording drives the match: the same recording with the finger a few pixels aside from a
  // third of the way on is another game.
  testing::TempDataDir career(true);
  SimOptions options;
  options.seed = 2026;
  options.record = true;
  const SimGame original = PlaySimGame(options, 0);
  ASSERT_TRUE(original.recording);
  ASSERT_TRUE(original.finished);
  ReplayRecord changed = *original.recording;
  for (size_t f = changed.frames.size() / 3; f < changed.frames.size(); ++f) changed.frames[f].pointerX += 6.0f;
  testing::TempDataDir scratch(true);
  const SimGame replayed = ReplaySimGame(changed);
  EXPECT_NE(replayed.ballHash, original.ballHash) << SimGameJson(replayed) << " steps " << replayed.ballSteps << " vs " << original.ballSteps;
}

}  // namespace
}  // namespace netcord

// The last point replayed in an engine of its own while the live match waits: the replay
// reaches the very ball path the live point took, and the live match then goes on exactly as a
// twin that never replayed anything.

#include <gtest/gtest.h>

#include <optional>

#include "match/match_controller.h"
#include "match/match_scene.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/physics/physics_world.h"
#include "replay/ball_path_hash.h"
#include "replay/last_point_replay.h"
#include "replay/replay_recorder.h"
#include "sim/autopilot.h"
#include "support/temp_data_dir.h"
#include "ui/match_ui.h"

namespace netcord {
namespace {

// A match played headless by the autopilot with the real display, recorded as the window does.
struct LiveMatch {
  explicit LiveMatch(uint64_t seed) : autopilot(0.6f, seed ^ 0x5A5A) {
    Random::Seed(seed);
    MatchController::MatchParameters parameters;
    parameters.player1Flag = 2;
    parameters.player2Flag = 5;
    MatchController::SetInitParameters(parameters);
    backend.audio.recording = false;
    ballPath = &engine.System<BallPathHash>();
    recorder.emplace(engine);
    RegisterMatchScene(engine, AddMatchUI);
    engine.LoadSceneNow("MatchScene");
    match = MatchController::Find(engine);
    match->onPointAwarded.Subscribe([this](const MatchController::PointAwarded&) {
      ++points;
      hashAtPoint = ballPath->hash();
    });
    backend.script = [this](Engine& e, Input& input) { autopilot.Drive(e, input); };
  }
  void PlayUntilPoints(int n) {
    for (int frame = 0; points < n && frame < 200000; ++frame) backend.RunFrame();
  }

  Autopilot autopilot;
  Engine engine;
  HeadlessBackend backend{engine};
  const BallPathHash* ballPath = nullptr;
  std::optional<ReplayRecorder> recorder;
  MatchController* match = nullptr;
  int points = 0;
  uint64_t hashAtPoint = 0;
};

TEST(LastPointReplay, ReplaysTheLastPointToTheSameBallPathAndLeavesTheLiveMatchAsItWas) {
  testing::TempDataDir career(true);
  constexpr uint64_t kSeed = 77;
  // The twin plays on without a replay: where the live match must be after it.
  uint64_t twinHash = 0;
  int twinPoints = 0;
  {
    LiveMatch twin(kSeed);
    twin.PlayUntilPoints(1);
    twin.backend.RunFrames(240);
    twin.PlayUntilPoints(2);
    twin.backend.RunFrames(240 + 600);
    twinPoints = twin.points;
    twinHash = twin.ballPath->hash();
  }

  LiveMatch live(kSeed);
  for (int point = 1; point <= 2; ++point) {
    live.PlayUntilPoints(point);
    ASSERT_EQ(live.points, point);
    // The player looks at the table a while before asking, as the window's pause comes later.
    live.backend.RunFrames(240);
    const ReplayRecord recordedSoFar = *live.recorder->current();
    LastPointReplay replay(recordedSoFar, live.points, AddMatchUI);
    ASSERT_TRUE(replay.Start()) << "point " << point;
    long frames = 0;
    while (!replay.done() && frames < 100000) {
      replay.Advance(1.0f / 60.0f);
      ++frames;
    }
    EXPECT_TRUE(replay.done());
    EXPECT_EQ(replay.ballHashAtPoint(), live.hashAtPoint) << "point " << point;
    // Half speed: the recorded frames from the point's start took twice their length to show.
    double recorded = 0.0;
    for (size_t f = replay.pointStartFrame(); f < recordedSoFar.frames.size(); ++f) {
      recorded += recordedSoFar.frames[f].seconds;
    }
    EXPECT_GT(frames / 60.0, 1.5 * std::min(recorded, 1.0));
  }
  live.backend.RunFrames(600);
  EXPECT_EQ(live.points, twinPoints);
  EXPECT_EQ(live.ballPath->hash(), twinHash);
}

TEST(LastPointReplay, NothingToReplayBeforeThePointIsPlayed) {
  testing::TempDataDir career(true);
  LiveMatch live(5);
  live.backend.RunFrames(30);
  LastPointReplay replay(*live.recorder->current(), 0, AddMatchUI);
  EXPECT_FALSE(replay.Start());
  // A point the recording does not hold yet.
  LastPointReplay ahead(*live.recorder->current(), 3, AddMatchUI);
  EXPECT_FALSE(ahead.Start());
}

}  // namespace
}  // namespace netcord

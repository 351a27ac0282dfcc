// The last point replayed in an engine of its own while the live match waits: the replay
// reaches the very ball path the live point took, and the live match then goes on exactly as a
// twin that never replayed anything.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "match/match_controller.h"
#include "match/match_scene.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/base/game_state.h"
#include "platform/device/device_settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/rigid_body/physics_world.h"
#include "replay/ball_path_hash.h"
#include "replay/last_point_replay.h"
#include "replay/last_point_viewer.h"
#include "replay/replay_recorder.h"
#include "sim/autopilot.h"
#include "sim/replay_simulation.h"
#include "sim/tap_driver.h"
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
    std::string replayDir;
    {
      LastPointReplay replay(recordedSoFar, live.points, AddMatchUI);
      ASSERT_TRUE(replay.Start()) << "point " << point;
      // It plays in a game of its own, over a directory of its own that goes with it: whatever
      // the replayed match saves never reaches the player's files.
      {
        GameState::Scope replaying(replay.engine().gameState());
        replayDir = DeviceSettings::Current().dataDir;
      }
      EXPECT_NE(replayDir, career.path());
      EXPECT_TRUE(std::filesystem::is_directory(replayDir)) << replayDir;
      // It opens on the point's serve, the ball put up and the score as it stood before.
      const MatchController* replayed = MatchController::Find(replay.engine());
      ASSERT_NE(replayed, nullptr);
      EXPECT_TRUE(replayed->isBallInGame()) << "point " << point;
      EXPECT_EQ(replayed->score().player1Score + replayed->score().player2Score, point - 1);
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
    EXPECT_FALSE(std::filesystem::exists(replayDir)) << replayDir;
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

// The window's way: the pause button, the overlay's replay button, a tap to come back.
struct ViewedMatch : LiveMatch {
  explicit ViewedMatch(uint64_t seed) : LiveMatch(seed), viewer(*recorder, AddMatchUI) {
    backend.script = [this](Engine& e, Input& input) {
      // Nobody plays while the match is paused.
      if (!finger.Drive(e, input) && !match->IsPaused()) autopilot.Drive(e, input);
      // A tap on the table, away from every button: down one frame, up the next.
      if (tapAnywhere > 0) input.SetPointer({40.0f, 40.0f}, --tapAnywhere == 1);
      shown = viewer.Frame(input, backend.frameSeconds);
    };
  }
  // Runs frames until `done` holds (at most `limit`).
  template <class F>
  bool RunUntil(F done, int limit = 2000) {
    for (int i = 0; i < limit && !done(); ++i) backend.RunFrame();
    return done();
  }
  bool TapButton(const char* sprite) {
    if (!TapDriver::Find(engine, sprite)) return false;
    finger.Queue(sprite);
    return RunUntil([this] { return finger.idle(); });
  }

  TapDriver finger;
  LastPointViewer viewer;
  int tapAnywhere = 0;
  Engine* shown = nullptr;
};

TEST(LastPointReplay, ThePauseOverlaysReplayButtonShowsTheLastPointAndATapReturnsToTheMatch) {
  testing::TempDataDir career(true);
  ViewedMatch live(31);
  live.backend.RunFrames(20);
  // Before the first point the overlay has no replay button.
  ASSERT_TRUE(live.TapButton("pause-button.png"));
  ASSERT_TRUE(live.match->IsPaused());
  EXPECT_TRUE(TapDriver::Find(live.engine, "play-button.png"));
  EXPECT_FALSE(TapDriver::Find(live.engine, "replay-button.png"));
  ASSERT_TRUE(live.TapButton("play-button.png"));

  live.PlayUntilPoints(2);
  ASSERT_EQ(live.points, 2);
  live.backend.RunFrames(90);
  ASSERT_TRUE(live.TapButton("pause-button.png"));
  const uint64_t liveHash = live.ballPath->hash();
  const double liveTime = live.engine.time();
  ASSERT_TRUE(live.TapButton("replay-button.png"));
  ASSERT_TRUE(live.RunUntil([&] { return live.viewer.showing(); }, 3));
  EXPECT_NE(live.shown, &live.engine);
  // While it plays: "Replay" and the slow-motion cue, nothing about returning yet.
  ASSERT_NE(live.viewer.caption(), nullptr);
  EXPECT_EQ(live.viewer.caption()->text(), "Replay");
  EXPECT_FALSE(live.viewer.caption()->hidden());
  EXPECT_FALSE(live.viewer.slowMotionCue()->hidden());
  EXPECT_TRUE(live.viewer.tapToReturn()->hidden());
  ASSERT_TRUE(live.RunUntil([&] { return live.viewer.replay()->done(); }, 100000));
  live.backend.RunFrames(1);
  // At its end one line says how to go back; the point's own banners are gone.
  EXPECT_EQ(live.viewer.tapToReturn()->text(), "Tap to return");
  EXPECT_FALSE(live.viewer.tapToReturn()->hidden());
  EXPECT_TRUE(live.viewer.caption()->hidden());
  {
    const MatchUI& replayed = *live.viewer.replay()->engine().Find("Match")->GetComponent<MatchUI>();
    EXPECT_TRUE(replayed.pointWinnerLabel->hidden());
    EXPECT_TRUE(replayed.youWinLabel->hidden() && replayed.youLoseLabel->hidden() &&
                replayed.changeServiceLabel->hidden());
  }
  // The replayed point ends where the live one ended; the paused match has not moved meanwhile.
  EXPECT_EQ(live.viewer.replay()->ballHashAtPoint(), live.hashAtPoint);
  EXPECT_NE(live.shown, nullptr);
  EXPECT_EQ(live.ballPath->hash(), liveHash);
  EXPECT_EQ(live.engine.time(), liveTime);

  live.tapAnywhere = 2;
  live.backend.RunFrames(3);
  EXPECT_FALSE(live.viewer.showing());
  EXPECT_EQ(live.shown, nullptr);
  // Back on the paused match as it was, overlay and all; the tap did not reach it. (That the
  // match then goes on as if nothing was replayed is the twin's test above.)
  EXPECT_TRUE(live.match->IsPaused());
  ASSERT_TRUE(live.TapButton("play-button.png"));
  live.PlayUntilPoints(3);
  ASSERT_EQ(live.points, 3);

  // The whole match as it was recorded, pauses, replay and taps and all, plays back headless
  // along the very ball path the live match took.
  std::unique_ptr<ReplayRecord> recording;
  live.recorder->onRecorded = [&recording](ReplayRecord&& r) { recording = std::make_unique<ReplayRecord>(std::move(r)); };
  const uint64_t liveEndHash = live.ballPath->hash();
  const long liveSteps = live.ballPath->steps();
  live.recorder->Finish();
  ASSERT_TRUE(recording);
  testing::TempDataDir scratch(true);
  const SimGame replayedMatch = ReplaySimGame(*recording);
  EXPECT_EQ(replayedMatch.points.size(), 3u);
  EXPECT_EQ(replayedMatch.ballSteps, liveSteps);
  EXPECT_EQ(replayedMatch.ballHash, liveEndHash);
}

TEST(LastPointReplay, APauseRightAfterThePointIsNotPartOfItsReplay) {
  testing::TempDataDir career(true);
  ViewedMatch live(31);
  live.PlayUntilPoints(1);
  ASSERT_EQ(live.points, 1);
  // The player pauses at once, well within the second the replay shows after the point.
  live.backend.RunFrames(5);
  ASSERT_TRUE(live.TapButton("pause-button.png"));
  ASSERT_TRUE(live.TapButton("replay-button.png"));
  ASSERT_TRUE(live.RunUntil([&] { return live.viewer.showing(); }, 3));
  ASSERT_TRUE(live.RunUntil([&] { return live.viewer.replay()->done(); }, 100000));
  EXPECT_EQ(live.viewer.replay()->ballHashAtPoint(), live.hashAtPoint);
  // It ends on the table as the point left it, not on the replayed match's own pause overlay.
  const MatchController* replayed = MatchController::Find(live.viewer.replay()->engine());
  ASSERT_NE(replayed, nullptr);
  EXPECT_FALSE(replayed->IsPaused());
  EXPECT_FALSE(TapDriver::Find(live.viewer.replay()->engine(), "play-button.png"));
}

}  // namespace
}  // namespace netcord

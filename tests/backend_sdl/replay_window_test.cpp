// A match played in a real window (the autopilot's finger through the windowed backend, frames
// as long as the machine makes them) and recorded, then played back headless: the same points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "backend_sdl/virtual_display.h"
#include "match/match_controller.h"
#include "match/match_scene.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "replay/replay_recorder.h"
#include "sim/autopilot.h"
#include "sim/replay_simulation.h"
#include "support/temp_data_dir.h"
#include "ui/match_ui.h"

namespace netcord {
namespace {

TEST(Scene3DReplayWindow, AMatchRecordedInTheWindowPlaysBackHeadlessWithTheSamePoints) {
  testing::VirtualDisplay display;
  testing::TempDataDir career(true);
  Random::Seed(77);
  std::vector<MatchController::PointAwarded> played;
  std::unique_ptr<ReplayRecord> recording;
  {
    Engine engine;
    SdlBackend backend(engine);
    WindowOptions options;
    options.width = 320;
    options.height = 240;
    options.vsync = false;
    ASSERT_TRUE(backend.Open(options)) << "no window on " << display.name();
    // Frames as long as drawing them takes, stretched so that a few points pass in seconds:
    // uneven lengths, as a real screen gives them.
    backend.frameLength = [](float measured) { return 1.0f / 30.0f + std::fmod(measured * 7.0f, 1.0f / 60.0f); };
    RegisterMatchScene(engine, AddMatchUI);
    ReplayRecorder recorder(engine);
    recorder.onRecorded = [&recording](ReplayRecord&& r) { recording = std::make_unique<ReplayRecord>(std::move(r)); };
    engine.LoadSceneNow("MatchScene");
    MatchController* match = MatchController::Find(engine);
    ASSERT_NE(match, nullptr);
    match->onPointAwarded.Subscribe([&played](const MatchController::PointAwarded& p) { played.push_back(p); });
    Autopilot autopilot(0.8f, 99);
    backend.script = [&autopilot](Engine& e, Input& input) { autopilot.Drive(e, input); };
    for (int frame = 0; frame < 20000 && played.size() < 3; ++frame) backend.RunFrame();
    recorder.Finish();
  }
  ASSERT_GE(played.size(), 3u);
  ASSERT_TRUE(recording);
  // The lengths really were uneven.
  const auto [shortest, longest] = std::minmax_element(
      recording->frames.begin(), recording->frames.end(),
      [](const ReplayFrame& a, const ReplayFrame& b) { return a.seconds < b.seconds; });
  EXPECT_LT(shortest->seconds, longest->seconds);

  testing::TempDataDir scratch(true);
  const SimGame replayed = ReplaySimGame(*recording);
  ASSERT_EQ(replayed.points.size(), played.size());
  for (size_t p = 0; p < played.size(); ++p) {
    EXPECT_EQ(replayed.points[p].humanWon, played[p].humanWon) << "point " << p + 1;
    EXPECT_EQ(replayed.points[p].reason, played[p].reason) << "point " << p + 1;
    EXPECT_EQ(replayed.points[p].strokes, played[p].strokes) << "point " << p + 1;
  }
  EXPECT_EQ(replayed.humanScore, played.back().score.player1Score);
  EXPECT_EQ(replayed.computerScore, played.back().score.player2Score);
}

}  // namespace
}  // namespace netcord

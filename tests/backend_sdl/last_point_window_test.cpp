// "Replay last point" in a real window, as the player reaches it: the autopilot plays a point
// through the backend's script while the player's own mouse (events through SDL's queue) taps
// the pause button and the overlay's replay button; the replay is drawn in place of the paused
// match at half speed; a tap returns to the overlay, the back key as well, and the match goes on.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>

#include "backend_sdl/virtual_display.h"
#include "match/match_controller.h"
#include "match/match_scene.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/toolkit/ui_button.h"
#include "replay/last_point_viewer.h"
#include "replay/replay_recorder.h"
#include "sim/autopilot.h"
#include "sim/tap_driver.h"
#include "sim/window_pilot.h"
#include "support/temp_data_dir.h"
#include "ui/match_ui.h"

namespace netcord {
namespace {

constexpr float kFrameSeconds = 1.0f / 30.0f;

// The game's window as `netcord --autopilot` wires it: recorder, replay viewer over the match,
// the window pilot as the script.
struct WindowMatch {
  WindowMatch() : autopilot(0.3f, 17), viewer(recorder, AddMatchUI), pilot(nullptr, &autopilot, &viewer) {}

  bool Open() {
    WindowOptions options;
    options.width = 800;
    options.height = 450;
    options.vsync = false;
    if (!backend.Open(options)) return false;
    backend.fixedFrameSeconds = kFrameSeconds;
    backend.cover = [this](Input& input, float realSeconds) { return viewer.Frame(input, realSeconds); };
    backend.script = [this](Engine& e, Input& input) { pilot.Drive(e, input); };
    RegisterMatchScene(engine, AddMatchUI);
    engine.LoadSceneNow("MatchScene");
    match = MatchController::Find(engine);
    if (!match) return false;
    match->onPointAwarded.Subscribe([this](const MatchController::PointAwarded&) { ++points; });
    return true;
  }
  void Frames(int n, bool capture = false) {
    for (int i = 0; i < n; ++i) backend.RunFrame(capture && i == n - 1);
  }
  bool PlayUntilPoints(int n) {
    for (int i = 0; i < 20000 && points < n; ++i) backend.RunFrame();
    return points >= n;
  }
  // Where a button's centre is, in window units (the events' coordinates).
  static bool Centre(Engine& e, const char* sprite, int& x, int& y) {
    UiButton* button = TapDriver::Find(e, sprite);
    if (!button) return false;
    const UiRect r = button->screenRect();
    x = static_cast<int>(r.center().x);
    y = static_cast<int>(r.center().y);
    return true;
  }
  static void PushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }
  // The player's click: down and up in the same frame (a quick click between two frames), or
  // on two frames.
  void Click(int x, int y, bool withinOneFrame) {
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    if (!withinOneFrame) Frames(1);
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    Frames(3);
  }
  bool ClickButton(const char* sprite, bool withinOneFrame = false) {
    int x = 0, y = 0;
    if (!Centre(engine, sprite, x, y)) return false;
    Click(x, y, withinOneFrame);
    return true;
  }
  void PressBack() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&event);
    Frames(3);
  }
  // Green, as the replay button is drawn, at window point (x, y) of the last captured frame.
  bool GreenAt(int x, int y) const {
    const std::vector<uint8_t>& rgba = backend.capturedFrame();
    const int w = backend.capturedWidth();
    if (rgba.empty() || x < 0 || y < 0 || x >= w || y >= backend.capturedHeight()) return false;
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
    return p[1] > p[0] + 40 && p[1] > p[2] + 40;
  }

  Engine engine;
  SdlBackend backend{engine};
  ReplayRecorder recorder{engine};
  Autopilot autopilot;
  LastPointViewer viewer;
  WindowPilot pilot;
  MatchController* match = nullptr;
  int points = 0;
};

TEST(Scene3DLastPointWindow, ThePlayerPausesWatchesTheLastPointAtHalfSpeedAndReturnsToTheMatch) {
  testing::VirtualDisplay display;
  testing::TempDataDir career(true);
  Random::Seed(23);
  WindowMatch window;
  ASSERT_TRUE(window.Open()) << "no window on " << display.name();
  ASSERT_TRUE(window.PlayUntilPoints(1));
  window.Frames(20);

  // The pause button, clicked quickly while the autopilot holds its finger on the screen.
  ASSERT_TRUE(window.ClickButton("pause-button.png", true));
  ASSERT_TRUE(window.match->IsPaused());
  int replayX = 0, replayY = 0;
  ASSERT_TRUE(WindowMatch::Centre(window.engine, "replay-button.png", replayX, replayY));
  window.Frames(1, true);
  ASSERT_TRUE(window.GreenAt(replayX, replayY));
  const double liveTime = window.engine.time();

  window.Click(replayX, replayY, false);
  ASSERT_TRUE(window.viewer.showing());
  Engine& replayed = window.viewer.replay()->engine();
  ASSERT_NE(replayed.Find("Ball"), nullptr);
  // Drawn in place of the paused match: the overlay's green button is gone, the ball moves, and
  // the replayed match's recorded seconds pass at half the window's.
  const double replayStart = replayed.clock().realTime();
  const glm::vec3 ballAtStart = replayed.Find("Ball")->transform().position();
  constexpr int kWatched = 90;
  window.Frames(kWatched, true);
  EXPECT_FALSE(window.GreenAt(replayX, replayY));
  EXPECT_NE(replayed.Find("Ball")->transform().position(), ballAtStart);
  const double ratio = (replayed.clock().realTime() - replayStart) / (kWatched * kFrameSeconds);
  EXPECT_NEAR(ratio, 0.5, 0.05);
  EXPECT_EQ(window.engine.time(), liveTime);

  // A tap on the table: back on the paused match, the tap swallowed.
  window.Click(window.backend.drawableWidth() / 2, window.backend.drawableHeight() * 3 / 4, false);
  EXPECT_FALSE(window.viewer.showing());
  window.Frames(1, true);
  EXPECT_TRUE(window.match->IsPaused());
  EXPECT_TRUE(window.GreenAt(replayX, replayY));

  // Once more by the back key, which leaves the replay as a tap does.
  window.Click(replayX, replayY, false);
  ASSERT_TRUE(window.viewer.showing());
  window.Frames(30);
  window.PressBack();
  EXPECT_FALSE(window.viewer.showing());
  EXPECT_TRUE(window.match->IsPaused());
  EXPECT_EQ(window.engine.time(), liveTime);

  // Play: the match goes on to its next point.
  ASSERT_TRUE(window.ClickButton("play-button.png"));
  EXPECT_FALSE(window.match->IsPaused());
  ASSERT_TRUE(window.PlayUntilPoints(2));

  // The back key in the match opens the pause overlay, the way to the replay.
  window.PressBack();
  EXPECT_TRUE(window.match->IsPaused());
  EXPECT_NE(TapDriver::Find(window.engine, "replay-button.png"), nullptr);
}

}  // namespace
}  // namespace netcord

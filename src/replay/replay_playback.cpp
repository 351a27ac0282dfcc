/*
 * Feeds a recorded match back into an engine. Begin restores the starting state and loads the
 * scene; after that each ApplyFrame writes one recorded frame's input and device events, and
 * returns the length the engine must advance by. Pauses, screens, pointer samples and touches sit
 * in separate lists, each with a cursor that only moves forward, so every list must be in frame
 * order. The engine and the record are held by reference and must outlive the playback.
 */
#include "replay/replay_playback.h"

#include "career/player_settings.h"
#include "match/match_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"

namespace netcord {

ReplayPlayback::ReplayPlayback(Engine& engine, const ReplayRecord& record) : engine_(engine), record_(record) {}

void ReplayPlayback::Begin() {
  MatchController::MatchParameters parameters;
  parameters.player1Flag = record_.player1Flag;
  parameters.player2Flag = record_.player2Flag;
  parameters.difficulty = static_cast<PlayerInventory::Item>(record_.difficulty);
  parameters.gameMode = static_cast<MatchController::GameMode>(record_.gameMode);
  MatchController::SetInitParameters(parameters);
  PlayerSettings& profile = PlayerSettings::instance();
  // The record holds the opposite sense: tutorial true means the hint had not been shown yet, so
  // shownTutorial becomes false.
  profile.model.shownTutorial = !record_.tutorial;
  // The recorder folded the network, the configuration and this flag into one answer; here it is
  // expressed through the profile flag alone.
  profile.model.playerRatedApp = !record_.rateOffered;

  GameClock::State clock;
  clock.time = record_.clockTime;
  clock.fixedTime = record_.clockFixedTime;
  clock.realTime = record_.clockRealTime;
  clock.accumulator = record_.clockAccumulator;
  clock.frameCount = record_.clockFrameCount;
  clock.fixedStepCount = record_.clockFixedStepCount;
  clock.timeScale = record_.clockTimeScale;
  // The clock, screen and pointer are restored before the scene loads because the recorder takes
  // them just before the scene is built.
  engine_.clock().Restore(clock);
  engine_.screen().width = record_.screen.width;
  engine_.screen().height = record_.screen.height;
  engine_.screen().dpi = record_.screen.dpi;
  Input& input = engine_.input();
  input.pointerPosition = {record_.initialPointerX, record_.initialPointerY};
  input.pointerDown = record_.initialPointerDown;
  next_ = nextTouch_ = nextScreen_ = nextPause_ = nextSample_ = 0;
  // Set directly before the load: a number drawn in between would shift all later ones and the
  // match would take another course.
  Random::SetState({record_.randomState, record_.randomInc});
  engine_.LoadSceneNow("MatchScene");
}

float ReplayPlayback::ApplyFrame(Input& input) {
  // Past the last frame the input is left untouched and no time passes.
  if (done()) return 0.0f;
  const auto index = static_cast<uint32_t>(next_);
  // A pause carries the number of the frame that follows it: one that came after frames 0 to 9 is
  // stored with 10 and delivered before frame 10's input.
  while (nextPause_ < record_.pauses.size() && record_.pauses[nextPause_].frame <= index) {
    engine_.ApplicationPause(record_.pauses[nextPause_++].paused);
  }
  while (nextScreen_ < record_.screens.size() && record_.screens[nextScreen_].frame <= index) {
    const ReplayScreen& s = record_.screens[nextScreen_++];
    // Recordings keep no insets: the desktop reports none, so the fixed safe margins apply.
    engine_.screen() = {s.width, s.height, s.dpi, std::nullopt};
  }
  const ReplayFrame& f = record_.frames[next_++];
  input.pointerPosition = {f.pointerX, f.pointerY};
  input.pointerDown = (f.buttons & ReplayRecord::kButtonDown) != 0;
  input.pointerPressed = (f.buttons & ReplayRecord::kButtonPressed) != 0;
  input.pointerReleased = (f.buttons & ReplayRecord::kButtonReleased) != 0;
  int bit = ReplayRecord::kFirstKeyBit;
  // The key order must match the list in the recorder's Buttons, as a key is known only by its bit
  // position.
  for (Key key : {Key::Escape, Key::Space, Key::Return, Key::P}) {
    if (f.buttons & (1u << bit)) input.PressKey(key);
    ++bit;
  }
  input.pointerSamples.clear();
  while (nextSample_ < record_.pointerSamples.size() && record_.pointerSamples[nextSample_].frame <= index) {
    const ReplayPointerSample& s = record_.pointerSamples[nextSample_++];
    // The cursor moves past samples of earlier frames, but only those of this very frame are
    // delivered; touches are treated alike below.
    if (s.frame == index) input.pointerSamples.push_back({s.at, {s.x, s.y}});
  }
  input.touches.clear();
  while (nextTouch_ < record_.touches.size() && record_.touches[nextTouch_].frame <= index) {
    const ReplayTouch& t = record_.touches[nextTouch_++];
    if (t.frame < index) continue;
    input.touches.push_back({t.fingerId, {t.x, t.y}, {t.dx, t.dy}, static_cast<TouchPhase>(t.phase)});
  }
  return f.seconds;
}

void ReplayPlayback::Step() {
  if (done()) return;
  Input& input = engine_.input();
  input.BeginFrame();
  const float seconds = ApplyFrame(input);
  // The recorded length is used instead of a measured one, so the game clock advances as it did in
  // the recorded match.
  engine_.Frame(seconds);
}

}  // namespace netcord

/*
 * Builds a ReplayRecord of each match from the engine's frame tap. Loading a scene ends the
 * recording in progress, and loading the match scene begins another with a snapshot of the
 * starting state; each frame then adds its length and input, and Finish hands the result to
 * onRecorded. An empty current_ means idle, when frames and pauses are ignored. ReplayPlayback
 * reads back the same fields, bits and frame numbers, so a change here needs its counterpart
 * there.
 */
#include "replay/replay_recorder.h"

#include "career/player_settings.h"
#include "match/match_controller.h"
#include "persistence/replay_serializer.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "services/config_base.h"
#include "services/tq_support_menu.h"

namespace netcord {

namespace {

constexpr const char* kMatchScene = "MatchScene";

// Packs the pointer flags and key presses of one frame into a mask. Keys take consecutive bits
// from kFirstKeyBit, Escape first and P three above it, so reordering the list would change the
// meaning of recordings already saved.
uint32_t Buttons(const Input& input) {
  uint32_t bits = 0;
  if (input.pointerDown) bits |= ReplayRecord::kButtonDown;
  if (input.pointerPressed) bits |= ReplayRecord::kButtonPressed;
  if (input.pointerReleased) bits |= ReplayRecord::kButtonReleased;
  int bit = ReplayRecord::kFirstKeyBit;
  for (Key key : {Key::Escape, Key::Space, Key::Return, Key::P}) {
    if (input.GetKeyDown(key)) bits |= 1u << bit;
    ++bit;
  }
  return bits;
}

}  // namespace

ReplayRecorder::ReplayRecorder(Engine& engine) : engine_(engine) { engine_.SetFrameTap(this); }

// The tap is cleared through the engine reference, so the engine must still exist when the
// recorder is destroyed.
ReplayRecorder::~ReplayRecorder() { engine_.SetFrameTap(nullptr); }

void ReplayRecorder::OnSceneLoad(const std::string& name) {
  // Runs for the match scene too: a match restarted by loading it again gives two separate
  // recordings.
  Finish();
  if (name == kMatchScene) Begin();
}

void ReplayRecorder::Begin() {
  ReplayRecord r;
  r.formatVersion = ReplaySerializer::kFormatVersion;
  r.buildVersion = ReplaySerializer::BuildVersion();
  const MatchController::MatchParameters parameters = MatchController::InitParameters();
  r.player1Flag = parameters.player1Flag;
  r.player2Flag = parameters.player2Flag;
  r.difficulty = static_cast<int>(parameters.difficulty);
  r.gameMode = static_cast<int>(parameters.gameMode);
  // What the match will read of the profile and the device: the first-match hint and whether
  // the rating prompt may come up.
  const PlayerSettings& profile = PlayerSettings::instance();
  r.tutorial = !profile.model.shownTutorial;
  r.rateOffered = TqSupportMenu::instance().isNetworkConnected() && !profile.model.playerRatedApp &&
                  ConfigBase::instance().canUseRate;
  const Random::State random = Random::GetState();
  r.randomState = random.state;
  r.randomInc = random.inc;
  const GameClock::State clock = engine_.clock().Snapshot();
  r.clockTime = clock.time;
  r.clockFixedTime = clock.fixedTime;
  r.clockRealTime = clock.realTime;
  r.clockAccumulator = clock.accumulator;
  r.clockFrameCount = clock.frameCount;
  r.clockFixedStepCount = clock.fixedStepCount;
  r.clockTimeScale = clock.timeScale;
  const Screen& screen = engine_.screen();
  r.screen = {0, screen.width, screen.height, screen.dpi};
  // Remembered so that OnFrame stores a screen only when it differs; a match played at one size
  // adds no entry to the list of screens.
  lastScreen_ = r.screen;
  const Input& input = engine_.input();
  r.initialPointerX = input.pointerPosition.x;
  r.initialPointerY = input.pointerPosition.y;
  r.initialPointerDown = input.pointerDown;
  // A match at 60 frames a second takes some thousands of frames.
  r.frames.reserve(1 << 15);
  // Published only once complete, so current() never shows a half-filled start.
  current_ = std::move(r);
}

void ReplayRecorder::OnFrame(float realSeconds, const Input& input, const Screen& screen) {
  if (!current_) return;
  ReplayRecord& r = *current_;
  // The four event lists share one limit. The check counts what this frame may add before storing
  // anything: with 100 events held, 3 touches and 4 samples, 100 + 3 + 4 + 2 = 109 is compared. A
  // frame is therefore never stored in part.
  const size_t sparse = r.touches.size() + r.pointerSamples.size() + r.screens.size() + r.pauses.size();
  if (r.frames.size() >= ReplaySerializer::kMaxFrames ||
      sparse + input.touches.size() + input.pointerSamples.size() + 2 > ReplaySerializer::kMaxSparseEvents) {
    // Past what a recording may hold it could not be played back: better none than a wrong one.
    Log::Warning("The match has run past what a recording may hold ({} frames); it is not recorded",
                 r.frames.size());
    // The rest of the match is ignored too, as nothing begins again before the next load of the
    // match scene, and onRecorded is not called for it.
    current_.reset();
    return;
  }
  // Taken before the frame is appended at the end, so the events stored below carry the index that
  // frame will get.
  const auto frame = static_cast<uint32_t>(r.frames.size());
  if (screen.width != lastScreen_.width || screen.height != lastScreen_.height || screen.dpi != lastScreen_.dpi) {
    lastScreen_ = {frame, screen.width, screen.height, screen.dpi};
    r.screens.push_back(lastScreen_);
  }
  for (const Touch& t : input.touches) {
    r.touches.push_back({frame, t.fingerId, static_cast<int>(t.phase), t.position.x, t.position.y, t.deltaPosition.x,
                         t.deltaPosition.y});
  }
  for (const PointerSample& s : input.pointerSamples) r.pointerSamples.push_back({frame, s.at, s.position.x, s.position.y});
  r.frames.push_back({realSeconds, input.pointerPosition.x, input.pointerPosition.y, Buttons(input)});
}

void ReplayRecorder::OnApplicationPause(bool paused) {
  if (!current_) return;
  // Numbered with the next frame's index. A pause after the last frame stays in the record, but
  // playback ends before reaching it.
  current_->pauses.push_back({static_cast<uint32_t>(current_->frames.size()), paused});
}

void ReplayRecorder::Finish() {
  if (!current_) return;
  // Moved out and cleared before the handler runs, so a handler that asks recording() gets false
  // and a nested Finish cannot deliver the match twice. The explicit reset is needed because a
  // moved-from optional still holds a value.
  ReplayRecord done = std::move(*current_);
  current_.reset();
  // A match left before its first frame has nothing to play and is dropped silently.
  if (done.frames.empty()) return;
  if (onRecorded) onRecorded(std::move(done));
}

}  // namespace netcord

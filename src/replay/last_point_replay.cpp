#include "replay/last_point_replay.h"

#include <algorithm>

#include "career/player_settings.h"
#include "match/match_controller.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/base/game_state.h"
#include "platform/base/log.h"
#include "platform/device/device_settings.h"
#include "platform/device/files.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/rigid_body/physics_world.h"
#include "replay/ball_path_hash.h"
#include "replay/replay_playback.h"

namespace netcord {

LastPointReplay::LastPointReplay(const ReplayRecord& recording, int pointsPlayed, MatchDisplayFactory addDisplay)
    : record_(recording), pointsPlayed_(pointsPlayed), addDisplay_(std::move(addDisplay)) {}

LastPointReplay::~LastPointReplay() {
  {
    GameState::Scope replaying(state_);
    playback_.reset();
    backend_.reset();
    engine_.reset();
  }
  std::string error;
  if (!scratch_.empty() && !Files::RemoveAll(scratch_, &error)) {
    Log::Warning("Replay of the last point: cannot remove {}: {}", scratch_, error);
  }
}

bool LastPointReplay::Start() {
  if (pointsPlayed_ < 1 || record_.frames.empty()) return false;
  // The replayed match may save the profile, or even end and pay its result: it plays on a
  // copy of the live profile, in a scratch directory of its own.
  std::string error;
  scratch_ = Files::MakeTemporaryDirectory("netcord-last-point", &error);
  if (scratch_.empty()) {
    Log::Warning("Replay of the last point: no scratch directory: {}", error);
    done_ = true;
    return false;
  }
  DeviceSettings device = DeviceSettings::Current();
  device.dataDir = scratch_;
  const PlayerModel liveProfile = PlayerSettings::instance().model;
  {
    GameState::Scope replaying(state_);
    DeviceSettings::Apply(device);
    PlayerSettings::StartFrom(liveProfile);
    engine_ = std::make_unique<Engine>(state_);
    backend_ = std::make_unique<HeadlessBackend>(*engine_);
    backend_->audio.recording = false;
    ballPath_ = &engine_->System<BallPathHash>();
    RegisterMatchScene(*engine_, addDisplay_);
    // The scenes a match moves on to; the replay ends before them.
    for (const char* next : {"MenuScene", "TournamentScene"}) engine_->RegisterScene(next, [](Engine&) {});
    playback_ = std::make_unique<ReplayPlayback>(*engine_, record_);
    playback_->Begin();
    MatchController* match = MatchController::Find(*engine_);
    if (!match) return false;
    match->onPointAwarded.Subscribe([this](const MatchController::PointAwarded&) {
      if (++awarded_ == pointsPlayed_) hashAtPoint_ = ballPath_->hash();
    });
    // Undrawn, as fast as it goes: the match up to the end of the point before the last, and
    // on through the messages and the wait until the ball is put up for the serve (at half
    // speed those would be seconds of an empty table before the point).
    while (!playback_->done() && awarded_ < pointsPlayed_ - 1) playback_->Step();
    while (!playback_->done() && awarded_ < pointsPlayed_ && !match->isBallInGame()) playback_->Step();
    pointStart_ = playback_->frame();
  }
  if (playback_->done() || awarded_ != pointsPlayed_ - 1) {
    Log::Warning("Replay of the last point: the recording holds no such point");
    done_ = true;
    return false;
  }
  return true;
}

bool LastPointReplay::PlayerActsAt(size_t frame) const {
  constexpr uint32_t kActs = ReplayRecord::kButtonPressed | ~((1u << ReplayRecord::kFirstKeyBit) - 1u);
  if (record_.frames[frame].buttons & kActs) return true;
  auto touch = std::lower_bound(record_.touches.begin(), record_.touches.end(), frame,
                                [](const ReplayTouch& t, size_t f) { return t.frame < f; });
  for (; touch != record_.touches.end() && touch->frame == frame; ++touch) {
    if (touch->phase == static_cast<int>(TouchPhase::Began)) return true;
  }
  return false;
}

void LastPointReplay::Step() {
  // After the point the player's next tap or key is how they paused to watch it: the replay
  // ends before it rather than on the replayed match's own pause overlay.
  if (awarded_ >= pointsPlayed_ && !playback_->done() && PlayerActsAt(playback_->frame())) {
    done_ = true;
    return;
  }
  const float seconds = playback_->nextSeconds();
  playback_->Step();
  if (awarded_ >= pointsPlayed_) tailLeft_ -= seconds;
  if (playback_->done() || tailLeft_ <= 0.0) done_ = true;
}

void LastPointReplay::Advance(float realSeconds) {
  if (done_ || !playback_) return;
  GameState::Scope replaying(state_);
  budget_ += double(realSeconds) * kSpeed;
  while (!done_ && budget_ >= playback_->nextSeconds()) {
    budget_ -= playback_->nextSeconds();
    Step();
  }
}

}  // namespace netcord

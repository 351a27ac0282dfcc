#include "replay/last_point_replay.h"

#include <algorithm>

#include "career/player_settings.h"
#include "match/match_controller.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/rigid_body/physics_world.h"
#include "replay/ball_path_hash.h"
#include "replay/replay_playback.h"

namespace netcord {

// While alive, the replay's generator is the process's and the live match's profile and
// parameters are kept aside; on leaving, the live ones are put back.
struct LastPointReplay::Swap {
  explicit Swap(LastPointReplay& replay)
      : replay(replay),
        liveRandom(Random::GetState()),
        liveProfile(PlayerSettings::instance().model),
        liveParameters(MatchController::InitParameters()) {
    Random::SetState(replay.random_);
  }
  ~Swap() {
    replay.random_ = Random::GetState();
    Random::SetState(liveRandom);
    PlayerSettings::instance().model = liveProfile;
    MatchController::SetInitParameters(liveParameters);
  }
  LastPointReplay& replay;
  Random::State liveRandom;
  PlayerModel liveProfile;
  MatchController::MatchParameters liveParameters;
};

LastPointReplay::LastPointReplay(const ReplayRecord& recording, int pointsPlayed, MatchDisplayFactory addDisplay)
    : record_(recording), pointsPlayed_(pointsPlayed), addDisplay_(std::move(addDisplay)) {}

LastPointReplay::~LastPointReplay() {
  if (!engine_) return;
  Swap swap(*this);
  playback_.reset();
  backend_.reset();
  engine_.reset();
}

bool LastPointReplay::Start() {
  if (pointsPlayed_ < 1 || record_.frames.empty()) return false;
  {
    Swap swap(*this);
    engine_ = std::make_unique<Engine>();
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
  // The replayed match may have saved the profile with its own start flags: the live one's
  // profile goes back to the file as well as into memory.
  PlayerSettings::instance().Save();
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
  Swap swap(*this);
  budget_ += double(realSeconds) * kSpeed;
  while (!done_ && budget_ >= playback_->nextSeconds()) {
    budget_ -= playback_->nextSeconds();
    Step();
  }
}

}  // namespace netcord

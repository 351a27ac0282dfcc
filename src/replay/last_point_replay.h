#pragma once
// The last point of the match in progress, played again in an engine of its own: the match so
// far is played back undrawn up to the serve of the last point (the ball put up), then the
// point at half speed, frame by frame as it was recorded, until a second after it was awarded
// (or, sooner, the player's next tap or key after it).
//
// The replay plays in a game state of its own (its generator, match parameters, a copy of the
// live profile, a scratch data directory), made current in every call here: the live match goes
// on exactly as if the point had never been replayed (and its recording goes on unchanged), and
// no file of the player's is written.

#include <cstdint>
#include <memory>
#include <string>

#include "match/match_scene.h"
#include "persistence/replay_record.h"
#include "platform/base/game_state.h"

namespace netcord {

class BallPathHash;
class Engine;
class HeadlessBackend;
class ReplayPlayback;

class LastPointReplay {
 public:
  static constexpr float kSpeed = 0.5f;         // game seconds per real second
  static constexpr float kTailSeconds = 1.0f;   // recorded seconds shown after the point was awarded

  // `recording`: the match so far (copied); `pointsPlayed`: points awarded in it.
  LastPointReplay(const ReplayRecord& recording, int pointsPlayed, MatchDisplayFactory addDisplay);
  ~LastPointReplay();
  LastPointReplay(const LastPointReplay&) = delete;
  LastPointReplay& operator=(const LastPointReplay&) = delete;

  // Plays the match up to the last point's serve. False when the recording holds no such point.
  bool Start();
  // Plays the recorded frames that `realSeconds` at half speed reach.
  void Advance(float realSeconds);
  bool done() const { return done_; }

  Engine& engine() const { return *engine_; }
  // The ball-path hash of the replayed match when the last point was awarded (0 before).
  uint64_t ballHashAtPoint() const { return hashAtPoint_; }
  size_t pointStartFrame() const { return pointStart_; }

 private:
  void Step();
  bool PlayerActsAt(size_t frame) const;  // a press, a key or a new touch in that recorded frame

  ReplayRecord record_;
  int pointsPlayed_;
  MatchDisplayFactory addDisplay_;
  std::string scratch_;  // the replay's data directory, removed with it
  GameState state_;      // outlives the engine that plays in it
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<HeadlessBackend> backend_;
  std::unique_ptr<ReplayPlayback> playback_;
  const BallPathHash* ballPath_ = nullptr;
  int awarded_ = 0;
  uint64_t hashAtPoint_ = 0;
  size_t pointStart_ = 0;
  double tailLeft_ = kTailSeconds;
  double budget_ = 0.0;
  bool done_ = false;
};

}  // namespace netcord

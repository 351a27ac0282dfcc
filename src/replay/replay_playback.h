#pragma once
// Plays a recorded match back through an engine: the same start (parameters, profile flags the
// match reads, generator, clock, screen, pointer), then frame by frame the recorded real length
// and input in place of live ones. The engine must have "MatchScene" registered as the recording
// game had it.
//
// Headless: Begin(), then Step() until done(). A windowed backend calls ApplyFrame from its input
// script and advances the engine by the length it returns.
//
// Begin writes the two flags the match reads into the profile of the current data directory:
// play back only in a scratch data directory, never in a player's own.

#include <cstddef>

#include "persistence/replay_record.h"

namespace netcord {

class Engine;
class Input;

class ReplayPlayback {
 public:
  ReplayPlayback(Engine& engine, const ReplayRecord& record);

  void Begin();
  bool done() const { return next_ >= record_.frames.size(); }
  size_t frame() const { return next_; }
  size_t frameCount() const { return record_.frames.size(); }
  // The real length of the next frame (0 when done).
  float nextSeconds() const { return done() ? 0.0f : record_.frames[next_].seconds; }

  // Sets the next recorded frame's input (after the backend's Input::BeginFrame) and the
  // device events before it; returns the frame's real length in seconds.
  float ApplyFrame(Input& input);
  // One whole frame, headless.
  void Step();

 private:
  Engine& engine_;
  const ReplayRecord& record_;
  size_t next_ = 0;
  size_t nextTouch_ = 0, nextScreen_ = 0, nextPause_ = 0, nextSample_ = 0;
};

}  // namespace netcord

/*
 * Turns each frame's real length into scaled game time and works out the fixed steps it owes.
 * BeginFrame moves frame time to the end of the frame first; the caller then begins the steps one
 * by one, during which time() and deltaTime() read the step's values, until EndFixedSteps switches
 * them back.
 */
#include "platform/engine/game_clock.h"

#include <algorithm>

namespace netcord {

int GameClock::BeginFrame(float realSeconds) {
  float real = std::clamp(realSeconds, 0.0f, kMaxFrameRealTime);
  float scale = std::max(timeScale, 0.0f);
  unscaledDeltaTime_ = real;
  deltaTime_ = real * scale;
  realTime_ += real;
  time_ += deltaTime_;
  ++frameCount_;
  accumulator_ += deltaTime_;
  // A small tolerance so that a frame of exactly one step's length is not lost to rounding.
  int steps = static_cast<int>((accumulator_ + 1e-9) / kFixedDeltaTime);
  // What is left over carries into the next frame: 0.05 s on an empty accumulator gives 2 steps
  // and leaves 0.01 s.
  accumulator_ -= steps * static_cast<double>(kFixedDeltaTime);
  // The tolerance can grant a step a hair early, which leaves a tiny negative rest.
  if (accumulator_ < 0.0) accumulator_ = 0.0;
  return steps;
}

void GameClock::BeginFixedStep() {
  inFixedStep_ = true;
  fixedTime_ += kFixedDeltaTime;
  ++fixedStepCount_;
}

void GameClock::EndFixedSteps() { inFixedStep_ = false; }

float GameClock::fixedStepFrameFraction() const {
  if (!inFixedStep_ || deltaTime_ <= 0.0f) return 1.0f;
  const double start = time_ - deltaTime_;
  // For a frame from 1.00 to 1.05, the step at 1.02 gives 0.4.
  return static_cast<float>(std::clamp((fixedTime_ - start) / deltaTime_, 0.0, 1.0));
}

float GameClock::interpolation() const {
  return static_cast<float>(std::clamp(accumulator_ / kFixedDeltaTime, 0.0, 1.0));
}

GameClock::State GameClock::Snapshot() const {
  return {time_, fixedTime_, realTime_, accumulator_, frameCount_, fixedStepCount_, timeScale};
}

void GameClock::Restore(const State& state) {
  time_ = state.time;
  fixedTime_ = state.fixedTime;
  realTime_ = state.realTime;
  accumulator_ = state.accumulator;
  frameCount_ = state.frameCount;
  fixedStepCount_ = state.fixedStepCount;
  timeScale = state.timeScale;
  inFixedStep_ = false;
}

}  // namespace netcord

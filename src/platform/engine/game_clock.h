#pragma once
// The game clock. Real time from the backend is scaled by `timeScale` into game time;
// fixed steps of `fixedDeltaTime` game seconds are cut from an accumulator, so a time scale
// of 0 stops both the fixed steps and every wait measured in game time.

namespace netcord {

class GameClock {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;  // game seconds per fixed step
  // A frame longer than this (real seconds) is shortened: after a stall the game slows
  // down instead of running hundreds of fixed steps to catch up.
  static constexpr float kMaxFrameRealTime = 0.25f;

  float timeScale = 1.0f;

  // Advances the clock by one frame of `realSeconds` and returns how many fixed steps the
  // frame owes. Sets deltaTime and unscaledDeltaTime for the frame.
  int BeginFrame(float realSeconds);

  // Called by the engine around each fixed step so that `time` reads the step's time.
  void BeginFixedStep();
  void EndFixedSteps();

  float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  // Game seconds since the clock started (at a fixed step: the time of that step).
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  // Game time of the last fixed step taken.
  double fixedTime() const { return fixedTime_; }
  // The current frame's span of game time, also while its fixed steps run: it ends at
  // frameEndTime() and lasts frameDeltaTime(). Its fixed steps lie within it.
  double frameEndTime() const { return time_; }
  float frameDeltaTime() const { return deltaTime_; }
  // Share [0, 1] of the frame's span at which the current fixed step lies (1 outside steps).
  float fixedStepFrameFraction() const;
  double realTime() const { return realTime_; }
  long frameCount() const { return frameCount_; }
  long fixedStepCount() const { return fixedStepCount_; }
  // Fraction [0, 1) of a fixed step that game time stands past the last fixed step;
  // the renderer blends the last two physics states with it.
  float interpolation() const;

  // Everything the clock carries from frame to frame: restored between frames, the clock
  // cuts the same fixed steps from the same frames again.
  struct State {
    double time = 0.0;
    double fixedTime = 0.0;
    double realTime = 0.0;
    double accumulator = 0.0;
    long frameCount = 0;
    long fixedStepCount = 0;
    float timeScale = 1.0f;
  };
  State Snapshot() const;
  void Restore(const State& state);

 private:
  double time_ = 0.0;
  double fixedTime_ = 0.0;
  double realTime_ = 0.0;
  double accumulator_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  long frameCount_ = 0;
  long fixedStepCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace netcord

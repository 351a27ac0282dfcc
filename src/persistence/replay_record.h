#pragma once
// A recorded match as the game holds it (see proto/replay_records.proto for the file).

#include <cstdint>
#include <string>
#include <vector>

namespace netcord {

struct ReplayFrame {
  float seconds = 0.0f;  // the frame's real length, as the engine was given it
  float pointerX = 0.0f;  // screen pixels
  float pointerY = 0.0f;
  uint32_t buttons = 0;  // ReplayRecord::kButton... bits
};

struct ReplayTouch {
  uint32_t frame = 0;
  int fingerId = 0;
  int phase = 0;  // TouchPhase
  float x = 0.0f, y = 0.0f, dx = 0.0f, dy = 0.0f;
};

struct ReplayPointerSample {
  uint32_t frame = 0;
  float at = 0.0f;  // share of the frame's time
  float x = 0.0f, y = 0.0f;
};

struct ReplayScreen {
  uint32_t frame = 0;  // from this frame on
  int width = 0;
  int height = 0;
  float dpi = 0.0f;
};

struct ReplayPause {
  uint32_t frame = 0;  // before this frame
  bool paused = false;
};

struct ReplayRecord {
  static constexpr uint32_t kButtonDown = 1u << 0;
  static constexpr uint32_t kButtonPressed = 1u << 1;
  static constexpr uint32_t kButtonReleased = 1u << 2;
  static constexpr int kFirstKeyBit = 3;  // then one bit per Key, in its order

  uint32_t formatVersion = 0;
  std::string buildVersion;
  int player1Flag = 0;
  int player2Flag = 0;
  int difficulty = 0;
  int gameMode = 0;
  bool tutorial = false;     // the first-match hint runs
  bool rateOffered = false;  // the rating prompt may be shown
  uint64_t randomState = 0;
  uint64_t randomInc = 0;
  // The game clock between frames when the match began.
  double clockTime = 0.0, clockFixedTime = 0.0, clockRealTime = 0.0, clockAccumulator = 0.0;
  long clockFrameCount = 0, clockFixedStepCount = 0;
  float clockTimeScale = 1.0f;
  ReplayScreen screen;
  float initialPointerX = 0.0f, initialPointerY = 0.0f;
  bool initialPointerDown = false;
  std::vector<ReplayFrame> frames;
  std::vector<ReplayTouch> touches;  // in frame order
  std::vector<ReplayScreen> screens;  // in frame order
  std::vector<ReplayPause> pauses;   // in frame order
  std::vector<ReplayPointerSample> pointerSamples;  // in frame order

  // Real seconds the recorded frames add up to.
  double RealSeconds() const {
    double s = 0.0;
    for (const ReplayFrame& f : frames) s += f.seconds;
    return s;
  }
};

}  // namespace netcord

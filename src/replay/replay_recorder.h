#pragma once
// Records every match the engine plays: from the moment "MatchScene" is about to be built until
// another scene replaces it (or Finish), the match's parameters, what it read of the device,
// the random generator and the game clock at its start, then every frame's real length and
// input. Only the game's own inputs are kept: nothing of the career, nothing of the device's
// identity.
//
// The recorder listens through the engine's FrameTap and never changes what the engine is
// given, so a recorded match plays exactly as an unrecorded one.

#include <functional>
#include <optional>
#include <string>

#include "persistence/replay_record.h"
#include "platform/engine/frame_tap.h"

namespace netcord {

class Engine;

class ReplayRecorder : public FrameTap {
 public:
  // Listens to the engine from now until it is destroyed.
  explicit ReplayRecorder(Engine& engine);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // Called with each finished recording (the match ended, was left, or Finish was called).
  std::function<void(ReplayRecord&&)> onRecorded;

  bool recording() const { return current_.has_value(); }
  // The recording in progress, or nullptr.
  const ReplayRecord* current() const { return current_ ? &*current_ : nullptr; }
  // Ends the recording in progress (the game is closing mid-match).
  void Finish();

  void OnSceneLoad(const std::string& name) override;
  void OnFrame(float realSeconds, const Input& input, const Screen& screen) override;
  void OnApplicationPause(bool paused) override;

 private:
  void Begin();

  Engine& engine_;
  std::optional<ReplayRecord> current_;
  ReplayScreen lastScreen_;
};

}  // namespace netcord

#include "replay/last_point_viewer.h"

#include "platform/base/log.h"
#include "platform/engine/input.h"
#include "replay/replay_recorder.h"
#include "ui/match_ui.h"

namespace netcord {

LastPointViewer::LastPointViewer(const ReplayRecorder& recorder, MatchDisplayFactory addDisplay)
    : recorder_(recorder), addDisplay_(std::move(addDisplay)) {
  MatchUI::replayLastPoint = [this](int pointsPlayed) { Open(pointsPlayed); };
}

LastPointViewer::~LastPointViewer() { MatchUI::replayLastPoint = nullptr; }

void LastPointViewer::Open(int pointsPlayed) {
  // Asked from inside the live engine's frame (a button's tap): the replay starts with the
  // next frame, outside it.
  Log::Info("Replay of the last point asked ({} points)", pointsPlayed);
  pending_ = true;
  pendingPoints_ = pointsPlayed;
}

Engine* LastPointViewer::Frame(Input& input, float realSeconds) {
  if (pending_) {
    pending_ = false;
    if (const ReplayRecord* recording = recorder_.current()) {
      replay_ = std::make_unique<LastPointReplay>(*recording, pendingPoints_, addDisplay_);
      if (!replay_->Start()) replay_.reset();
    }
    heldPointer_ = input.pointerPosition;
    heldDown_ = input.pointerDown;
    if (replay_) realSeconds = 0.0f;  // the first frame shows where the point starts
  }
  if (!replay_) return nullptr;
  const bool back = input.pointerPressed || input.GetKeyDown(Key::Escape);
  // The live match sees nothing of the replay's taps.
  input.pointerPosition = heldPointer_;
  input.BeginFrame();
  input.pointerDown = heldDown_;
  input.touches.clear();
  if (back) {
    replay_.reset();
    return nullptr;
  }
  replay_->Advance(realSeconds);
  return &replay_->engine();
}

}  // namespace netcord

#pragma once
// The game's "replay last point": the pause overlay's replay button opens the last point of the
// match in progress, played again at half speed in an engine of its own (LastPointReplay) and
// drawn in place of the paused match; a tap or the back key returns to the paused match as it
// was. While the replay is shown the live match gets no input: its pointer stands where it stood.
//
// The backend calls Frame every frame once the input is set, before the live engine's frame,
// and draws the engine it returns instead of the live one.

#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "replay/last_point_replay.h"

namespace netcord {

class Input;
class ReplayRecorder;
class UiText;
class UiTextInstance;

class LastPointViewer {
 public:
  // Hooks the match display's replay button up to `recorder`'s recording in progress.
  LastPointViewer(const ReplayRecorder& recorder, MatchDisplayFactory addDisplay);
  ~LastPointViewer();
  LastPointViewer(const LastPointViewer&) = delete;
  LastPointViewer& operator=(const LastPointViewer&) = delete;

  // Advances the replay by `realSeconds` and keeps `input` from the live match; the engine to
  // draw, or nullptr when no replay is shown.
  Engine* Frame(Input& input, float realSeconds);
  bool showing() const { return replay_ != nullptr; }
  // Over the replay: "Replay" and the slow-motion cue while it plays; at its end, alone, "Tap to return".
  const UiTextInstance* caption() const { return caption_.get(); }
  const UiTextInstance* slowMotionCue() const { return slowCue_.get(); }
  const UiTextInstance* tapToReturn() const { return tapToReturn_.get(); }
  const LastPointReplay* replay() const { return replay_.get(); }

 private:
  void Open(int pointsPlayed);
  void BuildCaptions();
  // The replay's own banners go at its end: one clear line says how to leave.
  void ShowEnd();
  void Close();

  const ReplayRecorder& recorder_;
  MatchDisplayFactory addDisplay_;
  std::unique_ptr<LastPointReplay> replay_;
  // On the replay's canvas; they go before it.
  std::unique_ptr<UiText> captionFont_, cueFont_;
  std::unique_ptr<UiTextInstance> caption_, slowCue_, tapToReturn_;
  bool pending_ = false;
  int pendingPoints_ = 0;
  glm::vec2 heldPointer_{0.0f};
  bool heldDown_ = false;
};

}  // namespace netcord

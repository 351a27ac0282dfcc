/*
 * Opens, draws and closes the replay of the last point over a paused match. A request only sets a
 * flag; the next Frame call builds a LastPointReplay from the recorder's recording in progress,
 * puts captions on that replay's own canvas and from then on returns the replay's engine for
 * drawing. While it is shown, Frame consumes the input and leaves the live match a frozen pointer,
 * until a press or Escape closes the replay.
 */
#include "replay/last_point_viewer.h"

#include "localisation/game_texts.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_text.h"
#include "replay/replay_recorder.h"
#include "ui/match_ui.h"

namespace netcord {

LastPointViewer::LastPointViewer(const ReplayRecorder& recorder, MatchDisplayFactory addDisplay)
    : recorder_(recorder), addDisplay_(std::move(addDisplay)) {
  // The hook captures this viewer's address, so the destructor has to clear it before the viewer
  // is gone.
  MatchUI::replayLastPoint = [this](int pointsPlayed) { Open(pointsPlayed); };
}

LastPointViewer::~LastPointViewer() {
  MatchUI::replayLastPoint = nullptr;
  Close();
}

namespace {
constexpr float kCaptionBottom = 14.0f;  // logical pixels from the screen's bottom edge to the cue
constexpr glm::vec4 kCaptionColor{1.0f, 0.85f, 0.25f, 1.0f};
}  // namespace

void LastPointViewer::BuildCaptions() {
  UiCanvas& ui = replay_->engine().System<UiCanvas>();
  UiToolkit& fonts = ui.Toolkit("Atlas-Fonts");
  captionFont_ = std::make_unique<UiText>(fonts, "futura-32", "futura-32.png");
  cueFont_ = std::make_unique<UiText>(fonts, "futura-19", "futura-19.png");
  // Low in the middle, clear of the flags and of the point's line at the top.
  slowCue_ = cueFont_->AddTextInstance(Texts::Get("ReplaySlowMotion"), 0, 0, 1.0f, -3, kCaptionColor,
                                       UiTextAlignMode::Center, UiTextVerticalAlignMode::Bottom);
  slowCue_->PixelsFromBottom(kCaptionBottom);
  caption_ = captionFont_->AddTextInstance(Texts::Get("ReplayCaption"), 0, 0, 1.0f, -3, glm::vec4(1.0f),
                                           UiTextAlignMode::Center, UiTextVerticalAlignMode::Bottom);
  // The caption is stacked on the cue. height() is divided by the canvas scale to match the
  // logical pixels used here: a cue 40 high at scale 2 puts the caption at 14 + 20 + 2 = 36.
  caption_->PixelsFromBottom(kCaptionBottom + slowCue_->height() / float(ui.scaleFactor()) + 2.0f);
  tapToReturn_ = captionFont_->AddTextInstance(Texts::Get("ReplayTapToReturn"), 0, 0, 1.0f, -3, glm::vec4(1.0f),
                                               UiTextAlignMode::Center, UiTextVerticalAlignMode::Middle);
  tapToReturn_->PixelsFromCenter(0.0f, 0.0f);
  tapToReturn_->SetHidden(true);
}

void LastPointViewer::ShowEnd() {
  // Frame calls this on every frame once the replay is done; the end line being visible already
  // shows that the switch was made, so the rest runs once.
  if (!tapToReturn_ || !tapToReturn_->hidden()) return;
  caption_->SetHidden(true);
  slowCue_->SetHidden(true);
  tapToReturn_->SetHidden(false);
  GameObject* object = replay_->engine().Find("Match");
  MatchUI* display = object ? object->GetComponent<MatchUI>() : nullptr;
  if (!display || !display->initialised()) return;
  display->pointWinnerLabel->SetHidden(true);
  display->pointReasonLabel->SetHidden(true);
  for (UiSprite* message : {display->gameStartLabel.get(), display->youWinLabel.get(), display->youLoseLabel.get(),
                            display->changeServiceLabel.get(), display->letLabel.get()}) {
    if (message) message->SetHidden(true);
  }
}

void LastPointViewer::Close() {
  // Text instances go before the fonts that made them, and both before the engine whose canvas
  // they stand on. Resetting empty pointers does nothing, so this may run with no replay open.
  tapToReturn_.reset();
  caption_.reset();
  slowCue_.reset();
  captionFont_.reset();
  cueFont_.reset();
  replay_.reset();
}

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
    // With no recording in progress, or no point to start from, the request is dropped and not
    // retried, since the flag is already cleared.
    if (const ReplayRecord* recording = recorder_.current()) {
      replay_ = std::make_unique<LastPointReplay>(*recording, pendingPoints_, addDisplay_);
      if (!replay_->Start()) {
        replay_.reset();
      } else {
        BuildCaptions();
      }
    }
    heldPointer_ = input.pointerPosition;
    heldDown_ = input.pointerDown;
    if (replay_) realSeconds = 0.0f;  // the first frame shows where the point starts
  }
  if (!replay_) return nullptr;
  // Read before the lines below overwrite the input.
  const bool back = input.pointerPressed || input.GetKeyDown(Key::Escape);
  // The live match sees nothing of the replay's taps.
  input.pointerPosition = heldPointer_;
  input.BeginFrame();
  input.pointerDown = heldDown_;
  input.touches.clear();
  // The closing tap has already been taken out of the input, so the live match, which is drawn
  // again from this frame, does not react to it.
  if (back) {
    Close();
    return nullptr;
  }
  replay_->Advance(realSeconds);
  if (replay_->done()) ShowEnd();
  return &replay_->engine();
}

}  // namespace netcord

#include "platform/engine/input.h"

#include <algorithm>

#include "platform/engine/game_clock.h"

namespace netcord {

bool Input::GetKeyDown(Key key) const {
  return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void Input::PressKey(Key key) { keysDown_.push_back(key); }

glm::vec2 Input::pointerPositionAtFixedStep() const {
  // The step's own moment in the frame, asked of the clock only when wanted: few readers ask.
  const float fraction = clock_ ? clock_->fixedStepFrameFraction() : 1.0f;
  return framePointerStart_ + (pointerPosition - framePointerStart_) * fraction;
}

void Input::BeginFrame() {
  keysDown_.clear();
  framePointerStart_ = pointerPosition;
  pointerSamples.clear();
  pointerPressed = false;
  pointerReleased = false;
}

void Input::SetPointer(glm::vec2 position, bool down) {
  pointerPosition = position;
  pointerDown = down;
  // lastDown_ outlives BeginFrame, so a held button counts as pressed only once.
  pointerPressed = down && !lastDown_;
  pointerReleased = !down && lastDown_;
  lastDown_ = down;
}

}  // namespace netcord

#include "platform/engine/input.h"

#include <algorithm>

namespace netcord {

bool Input::GetKeyDown(Key key) const {
  return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void Input::PressKey(Key key) { keysDown_.push_back(key); }

glm::vec2 Input::pointerPositionAtFixedStep() const {
  return framePointerStart_ + (pointerPosition - framePointerStart_) * fixedStepFraction_;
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
  pointerPressed = down && !lastDown_;
  pointerReleased = !down && lastDown_;
  lastDown_ = down;
}

}  // namespace netcord

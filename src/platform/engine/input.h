#pragma once
// Input as the game reads it, written by the backend before each frame.
// Screen positions are in screen pixels with the origin at the top-left corner.

#include <glm/glm.hpp>

#include <vector>

namespace netcord {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Space, Return, P };

class Input {
 public:
  // The pointer: the mouse, or the first finger on a touch screen.
  glm::vec2 pointerPosition{0.0f};
  bool pointerDown = false;        // the primary button is held
  bool pointerPressed = false;     // went down this frame
  bool pointerReleased = false;    // went up this frame
  std::vector<Touch> touches;

  bool GetKeyDown(Key key) const;  // pressed this frame
  void PressKey(Key key);

  // The backend calls this at the start of each frame, before setting the new state.
  void BeginFrame();
  // Moves the pointer and sets the button, deriving pressed and released from the last frame.
  void SetPointer(glm::vec2 position, bool down);

 private:
  std::vector<Key> keysDown_;
  bool lastDown_ = false;
};

}  // namespace netcord

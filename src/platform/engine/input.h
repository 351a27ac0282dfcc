#pragma once
// Input as the game reads it, written by the backend before each frame.
// Screen positions are in screen pixels with the origin at the top-left corner.

#include <glm/glm.hpp>

#include <vector>

namespace netcord {

class GameClock;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Space, Return, P };

// Where the pointer was seen during a frame, before its end: `at` is the share (0 to 1) of the
// frame's time that had passed.
struct PointerSample {
  float at = 0.0f;
  glm::vec2 position{0.0f};
};

class Input {
 public:
  // The pointer: the mouse, or the first finger on a touch screen.
  glm::vec2 pointerPosition{0.0f};
  bool pointerDown = false;        // the primary button is held
  bool pointerPressed = false;     // went down this frame
  bool pointerReleased = false;    // went up this frame
  std::vector<Touch> touches;
  // The pointer's path through the frame, oldest first, when the backend saw more than its end
  // (a finger is sampled faster than a slow frame); pointerPosition is where the frame ends.
  std::vector<PointerSample> pointerSamples;

  // Where the pointer stood at the current fixed step. A frame's fixed steps are spread over
  // the real time since the last frame, so the pointer is blended from the last frame's position
  // to this frame's: a swing moves the paddle at every step, not only at the first of a frame.
  glm::vec2 pointerPositionAtFixedStep() const;
  // The clock whose fixed steps those are (the engine's); without one, the frame's end.
  void FollowClock(const GameClock* clock) { clock_ = clock; }

  bool GetKeyDown(Key key) const;  // pressed this frame
  void PressKey(Key key);

  // The backend calls this at the start of each frame, before setting the new state.
  void BeginFrame();
  // Moves the pointer and sets the button, deriving pressed and released from the last frame.
  void SetPointer(glm::vec2 position, bool down);

 private:
  std::vector<Key> keysDown_;
  bool lastDown_ = false;
  glm::vec2 framePointerStart_{0.0f};
  const GameClock* clock_ = nullptr;
};

}  // namespace netcord

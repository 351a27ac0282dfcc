#pragma once
// A property animation: position, scale, alpha or colour of one object, from a start value to an
// end value over a duration in game seconds, along an easing curve. The canvas advances playing
// animations once a frame by the frame's scaled time, so they stand still while the game clock
// is stopped. An animation owned by its user (a zoom button keeps two) can be re-aimed and
// replayed; one-shots started from UiObject (PositionTo, ...) belong to the canvas.

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>

#include "platform/toolkit/ui_easing.h"

namespace netcord {

class UiObject;
class UiCanvas;
using UiAnimationId = uint64_t;

enum class UiAnimatedProperty { Position, Scale, Alpha, Color };

class UiAnimation {
 public:
  // Values are vec4 whatever the property: position and scale use x and y, alpha uses x,
  // colour all four.
  UiAnimation(UiObject& target, UiAnimatedProperty property, glm::vec4 from, glm::vec4 to, float duration,
              UiEasing easing);
  ~UiAnimation();
  UiAnimation(const UiAnimation&) = delete;
  UiAnimation& operator=(const UiAnimation&) = delete;

  // Starts from the beginning (writing the start value at once), or restarts a playing one.
  void Play();
  void Stop();
  bool playing() const { return playing_; }
  UiAnimationId id() const { return id_; }
  UiObject& target() const { return *target_; }
  UiAnimatedProperty property() const { return property_; }

  glm::vec4 from;
  glm::vec4 to;
  float duration;  // game seconds
  UiEasing easing;
  std::function<void()> onComplete;

  // Reads the target's current value of the property (to start from "where it is").
  glm::vec4 CurrentValue() const;

 private:
  friend class UiCanvas;
  // Advances by dt game seconds and writes the value; true once finished.
  bool Advance(float dt);
  void Apply(float t);

  UiObject* target_;
  UiAnimatedProperty property_;
  float elapsed_ = 0.0f;
  bool playing_ = false;
  bool ownedByCanvas_ = false;
  UiAnimationId id_ = 0;
};

}  // namespace netcord

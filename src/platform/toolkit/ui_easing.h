#pragma once
// Easing curves of the toolkit's property animations: each maps the share of an animation's
// time that has passed (0..1) to the share of the way from start to end value. Back easing
// leaves the range a little (it winds up before it moves).

namespace netcord {

enum class UiEasing {
  Linear,
  QuarticIn,
  QuarticOut,
  QuarticInOut,
  ExponentialIn,
  ExponentialOut,
  ExponentialInOut,
  BackIn,
  BackOut,
};

// t is clamped to [0, 1]; every curve gives 0 at t = 0 and 1 at t = 1.
float Ease(UiEasing easing, float t);

}  // namespace netcord

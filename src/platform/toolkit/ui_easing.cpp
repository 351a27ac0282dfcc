/*
 * Turns elapsed share into progress with a closed formula per curve and no state. The in-out
 * curves join two mirrored halves at t = 0.5, where both give 0.5.
 */
#include "platform/toolkit/ui_easing.h"

#include <algorithm>
#include <cmath>

namespace netcord {

namespace {
constexpr float kBackOvershoot = 1.70158f;
}

float Ease(UiEasing easing, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (easing) {
    case UiEasing::Linear:
      return t;
    case UiEasing::QuarticIn:
      return t * t * t * t;
    case UiEasing::QuarticOut: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u * u;
    }
    case UiEasing::QuarticInOut: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 8.0f * u * u * u * u;
    }
    case UiEasing::ExponentialIn:
      // The power alone would give 2^-10, about 0.001, at t = 0, so the end is set exactly.
      return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case UiEasing::ExponentialOut:
      return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case UiEasing::ExponentialInOut:
      if (t <= 0.0f || t >= 1.0f) return t;
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
      return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case UiEasing::BackIn:
      return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
    case UiEasing::BackOut: {
      const float u = t - 1.0f;
      // At t = 0.5, u is -0.5 and the result is about 1.088, past the end value before it settles
      // at 1.
      return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
    }
  }
  return t;
}

}  // namespace netcord

/*
 * Turns pixel sizes and density into the drawn area, edge margins and smallest touch size, with
 * fallbacks for unusable input.
 */
#include "platform/engine/screen_shape.h"

#include <algorithm>
#include <cmath>

namespace netcord {

ScreenViewport ScreenShape::Letterbox(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (float(width) >= kMinAspect * float(height)) return {0, 0, width, height};
  // A 900 x 1600 window gets a band 675 high starting at y = 462.
  const int band = std::clamp(int(std::lround(float(width) / kMinAspect)), 1, height);
  return {0, (height - band) / 2, width, band};
}

ScreenInsets ScreenShape::SafeInsets(int width, int height, const std::optional<ScreenInsets>& deviceInsets) {
  if (deviceInsets) {
    // Negative insets from a confused platform would push targets off the screen.
    return {std::max(deviceInsets->left, 0.0f), std::max(deviceInsets->top, 0.0f),
            std::max(deviceInsets->right, 0.0f), std::max(deviceInsets->bottom, 0.0f)};
  }
  // 1920 x 1080 gives 77 at the sides and 32 at top and bottom.
  const float side = std::round(kSideMargin * float(std::max(width, 0)));
  const float edge = std::round(kEdgeMargin * float(std::max(height, 0)));
  return {side, edge, side, edge};
}

float ScreenShape::MinTouchPixels(float dpi) {
  // Written as a negated test so that NaN also falls back to 96, which gives 26 pixels.
  if (!(dpi > 0.0f)) dpi = 96.0f;
  return std::round(kMinTouchMillimetres / 25.4f * dpi);
}

}  // namespace netcord

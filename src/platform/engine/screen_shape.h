#pragma once
// The shape of the screen the game is laid out on, worked out from the window or the device:
//   - the letterbox: the game is landscape, so a window narrower than kMinAspect (a portrait
//     phone, a tall desktop window) shows the game in the largest kMinAspect band across its
//     middle, with black bars above and below, rather than cutting off the table's sides;
//   - the safe insets: how far touch targets and text keep from each edge (notches, rounded
//     corners, system bars). The device's own insets when the platform reports them, otherwise
//     a fixed margin in proportion to the screen;
//   - the smallest touch target, about 7 mm at the device's density.
// All sizes are screen (device) pixels.

#include <optional>

namespace netcord {

// Pixels kept free inside each edge.
struct ScreenInsets {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  bool operator==(const ScreenInsets&) const = default;
};

// A rectangle of the window's drawable, x right and y DOWN from its top-left corner.
struct ScreenViewport {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenViewport&) const = default;
};

class ScreenShape {
 public:
  // Width over height below which the table's sides would leave a landscape picture.
  static constexpr float kMinAspect = 4.0f / 3.0f;
  // Fixed margins where the platform gives no insets: shares of the width at the sides (where
  // notches and rounded corners sit on a landscape phone) and of the height at top and bottom.
  static constexpr float kSideMargin = 0.04f;
  static constexpr float kEdgeMargin = 0.03f;
  // The smallest comfortable target for a finger.
  static constexpr float kMinTouchMillimetres = 7.0f;

  // Where the game is drawn inside a drawable of width x height pixels.
  static ScreenViewport Letterbox(int width, int height);
  // The device's insets when given, else the fixed margins of a width x height screen.
  static ScreenInsets SafeInsets(int width, int height, const std::optional<ScreenInsets>& deviceInsets);
  // kMinTouchMillimetres at `dpi` dots per inch (a density of 0 or less counts as 96).
  static float MinTouchPixels(float dpi);
};

}  // namespace netcord

#pragma once
// A button that grows while it is pressed, relative to whatever scale it has: a button its owner
// shrank to fit a narrow screen grows by 30 % of its own size and returns to it, where the
// toolkit's zoom button would jump between the fixed scales 1 and 1.3. The toolkit's zoom button
// resting at its own scale, under the names the game's screens use.

#include <memory>
#include <string_view>

#include "platform/toolkit/ui_zoom_button.h"

namespace netcord {

class TqZoomButton : public UiZoomButton {
 public:
  // Both frames looked up by file name; (x, y) is the top-left corner in screen pixels.
  TqZoomButton(UiToolkit& atlas, std::string_view normal, std::string_view highlighted, float x, float y,
               int depth = 1)
      : UiZoomButton(atlas, normal, highlighted, x, y, depth, Rest::AtOwnScale) {}
  static std::unique_ptr<TqZoomButton> create(UiToolkit& atlas, std::string_view normal,
                                              std::string_view highlighted, float x, float y, int depth = 1) {
    return std::make_unique<TqZoomButton>(atlas, normal, highlighted, x, y, depth);
  }

  // Game seconds of both animations.
  void animationDuration(float seconds) { SetAnimationDuration(seconds); }
  // How much the button grows, as a factor of its own scale.
  void animationTargetScale(float scale) { SetAnimationTargetScale(scale); }
};

}  // namespace netcord

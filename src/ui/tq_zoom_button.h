#pragma once
// A button that grows while it is pressed, relative to whatever scale it has: a button its owner
// shrank to fit a narrow screen grows by 30 % of its own size and returns to it, where the
// toolkit's zoom button would jump between the fixed scales 1 and 1.3.

#include <memory>
#include <string_view>

#include "platform/toolkit/ui_animation.h"
#include "platform/toolkit/ui_button.h"

namespace netcord {

class TqZoomButton : public UiButton {
 public:
  static constexpr float kDefaultDuration = 0.3f;  // game seconds
  static constexpr float kDefaultTargetScale = 1.3f;

  // Both frames looked up by file name; (x, y) is the top-left corner in screen pixels.
  TqZoomButton(UiToolkit& atlas, std::string_view normal, std::string_view highlighted, float x, float y,
               int depth = 1);
  static std::unique_ptr<TqZoomButton> create(UiToolkit& atlas, std::string_view normal,
                                              std::string_view highlighted, float x, float y, int depth = 1) {
    return std::make_unique<TqZoomButton>(atlas, normal, highlighted, x, y, depth);
  }

  // Game seconds of both animations.
  void animationDuration(float seconds);
  // How much the button grows, as a factor of its own scale.
  void animationTargetScale(float scale);

  void OnTouchBegan(glm::vec2 screenPoint) override;
  void OnTouchEnded(glm::vec2 screenPoint, bool inside) override;

  const UiAnimation& zoomIn() const { return zoomIn_; }
  const UiAnimation& zoomOut() const { return zoomOut_; }

 private:
  float duration_ = kDefaultDuration;
  float targetScale_ = kDefaultTargetScale;
  UiAnimation zoomIn_;
  UiAnimation zoomOut_;
};

}  // namespace netcord

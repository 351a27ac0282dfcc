#pragma once
// The toolkit's zoom button: it grows about its centre while pressed, from scale 1 to
// `animationTargetScale` (1.3) over `animationDuration` (0.3 game seconds) with quartic in-out
// easing, and returns from wherever it is to 1 when released.

#include <memory>

#include "platform/toolkit/ui_animation.h"
#include "platform/toolkit/ui_button.h"

namespace netcord {

class UiZoomButton : public UiButton {
 public:
  static constexpr float kDefaultDuration = 0.3f;  // game seconds
  static constexpr float kDefaultTargetScale = 1.3f;

  UiZoomButton(UiToolkit& toolkit, std::string_view normal, std::string_view highlighted, float x = 0.0f,
               float y = 0.0f, int depth = 1);
  static std::unique_ptr<UiZoomButton> Create(UiToolkit& toolkit, std::string_view normal,
                                              std::string_view highlighted, float x = 0.0f, float y = 0.0f,
                                              int depth = 1) {
    return std::make_unique<UiZoomButton>(toolkit, normal, highlighted, x, y, depth);
  }

  void SetAnimationDuration(float seconds);
  void SetAnimationTargetScale(float scale);

  void OnTouchBegan(glm::vec2 screenPoint) override;
  void OnTouchEnded(glm::vec2 screenPoint, bool inside) override;

 private:
  UiAnimation zoomIn_;
  UiAnimation zoomOut_;
};

}  // namespace netcord

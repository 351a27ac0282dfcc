#pragma once
// A zoom button: it grows about its centre while pressed by `animationTargetScale` (1.3) over
// `animationDuration` (0.3 game seconds) with quartic in-out easing, and returns from wherever
// it is when released. The toolkit's own grows from scale 1 to 1.3 and back to 1; one that
// rests at its own scale (a button its owner shrank to fit a narrow screen) grows by 30 % of
// that scale, from the scale of the moment, and returns to it.

#include <memory>

#include "platform/toolkit/ui_animation.h"
#include "platform/toolkit/ui_button.h"

namespace netcord {

class UiZoomButton : public UiButton {
 public:
  static constexpr float kDefaultDuration = 0.3f;  // game seconds
  static constexpr float kDefaultTargetScale = 1.3f;

  // Where the button rests between presses.
  enum class Rest { AtOne, AtOwnScale };

  UiZoomButton(UiToolkit& toolkit, std::string_view normal, std::string_view highlighted, float x = 0.0f,
               float y = 0.0f, int depth = 1, Rest rest = Rest::AtOne);
  static std::unique_ptr<UiZoomButton> Create(UiToolkit& toolkit, std::string_view normal,
                                              std::string_view highlighted, float x = 0.0f, float y = 0.0f,
                                              int depth = 1) {
    return std::make_unique<UiZoomButton>(toolkit, normal, highlighted, x, y, depth);
  }

  // Game seconds of both animations.
  void SetAnimationDuration(float seconds);
  // How much the button grows, as a factor of its rest scale.
  void SetAnimationTargetScale(float scale);

  void OnTouchBegan(glm::vec2 screenPoint) override;
  void OnTouchEnded(glm::vec2 screenPoint, bool inside) override;

  const UiAnimation& zoomIn() const { return zoomIn_; }
  const UiAnimation& zoomOut() const { return zoomOut_; }

 private:
  glm::vec2 RestScale() const;

  Rest rest_;
  float targetScale_ = kDefaultTargetScale;
  UiAnimation zoomIn_;
  UiAnimation zoomOut_;
};

}  // namespace netcord

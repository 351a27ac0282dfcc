#include "ui/tq_zoom_button.h"

namespace netcord {

TqZoomButton::TqZoomButton(UiToolkit& atlas, std::string_view normal, std::string_view highlighted, float x, float y,
                           int depth)
    : UiButton(atlas, normal, highlighted, x, y, depth),
      zoomIn_(*this, UiAnimatedProperty::Scale, glm::vec4(1.0f), glm::vec4(kDefaultTargetScale), kDefaultDuration,
              UiEasing::QuarticInOut),
      zoomOut_(*this, UiAnimatedProperty::Scale, glm::vec4(kDefaultTargetScale), glm::vec4(1.0f), kDefaultDuration,
               UiEasing::QuarticInOut) {
  // It scales about its centre and stays where it is while it grows.
  Centerize();
  autoRefreshPositionOnScaling = false;
}

void TqZoomButton::animationDuration(float seconds) {
  duration_ = seconds;
  zoomIn_.duration = seconds;
  zoomOut_.duration = seconds;
}

void TqZoomButton::animationTargetScale(float scale) {
  targetScale_ = scale;
  zoomIn_.to = glm::vec4(localScale() * scale, scale, 0.0f);
}

void TqZoomButton::OnTouchBegan(glm::vec2 screenPoint) {
  UiButton::OnTouchBegan(screenPoint);
  // The scale the button rests at. Pressed again while it is still shrinking back, it is on its
  // way to that scale: growing from the scale of the moment would leave it larger each time.
  const glm::vec2 rest = zoomOut_.playing() ? glm::vec2(zoomOut_.to) : localScale();
  zoomOut_.Stop();
  const glm::vec4 restValue(rest, 1.0f, 0.0f);
  const glm::vec4 grown(rest * targetScale_, targetScale_, 0.0f);
  zoomIn_.from = restValue;
  zoomIn_.to = grown;
  zoomIn_.duration = duration_;
  zoomIn_.easing = UiEasing::QuarticInOut;
  zoomOut_.from = grown;
  zoomOut_.to = restValue;
  zoomOut_.duration = duration_;
  zoomOut_.easing = UiEasing::QuarticInOut;
  // Starts from where the button is now.
  zoomIn_.from = zoomIn_.CurrentValue();
  zoomIn_.Play();
}

void TqZoomButton::OnTouchEnded(glm::vec2 screenPoint, bool inside) {
  UiButton::OnTouchEnded(screenPoint, inside);
  zoomIn_.Stop();
  zoomOut_.from = zoomOut_.CurrentValue();
  zoomOut_.Play();
}

}  // namespace netcord

#include "platform/toolkit/ui_zoom_button.h"

namespace netcord {

UiZoomButton::UiZoomButton(UiToolkit& toolkit, std::string_view normal, std::string_view highlighted, float x,
                           float y, int depth, Rest rest)
    : UiButton(toolkit, normal, highlighted, x, y, depth),
      rest_(rest),
      zoomIn_(*this, UiAnimatedProperty::Scale, glm::vec4(1.0f), glm::vec4(kDefaultTargetScale), kDefaultDuration,
              UiEasing::QuarticInOut),
      zoomOut_(*this, UiAnimatedProperty::Scale, glm::vec4(kDefaultTargetScale), glm::vec4(1.0f), kDefaultDuration,
               UiEasing::QuarticInOut) {
  // It scales about its centre and stays where it is while it grows.
  Centerize();
  autoRefreshPositionOnScaling = false;
}

void UiZoomButton::SetAnimationDuration(float seconds) {
  zoomIn_.duration = seconds;
  zoomOut_.duration = seconds;
}

void UiZoomButton::SetAnimationTargetScale(float scale) {
  targetScale_ = scale;
  zoomIn_.to = glm::vec4(RestScale() * scale, scale, 0.0f);
}

glm::vec2 UiZoomButton::RestScale() const {
  if (rest_ == Rest::AtOne) return glm::vec2(1.0f);
  // Pressed again while it is still shrinking back, it is on its way to its rest scale: growing
  // from the scale of the moment would leave it larger each time.
  return zoomOut_.playing() ? glm::vec2(zoomOut_.to) : localScale();
}

void UiZoomButton::OnTouchBegan(glm::vec2 screenPoint) {
  UiButton::OnTouchBegan(screenPoint);
  const glm::vec4 rest(RestScale(), 1.0f, 0.0f);
  const glm::vec4 grown(glm::vec2(rest) * targetScale_, targetScale_, 0.0f);
  zoomOut_.Stop();
  zoomIn_.to = grown;
  zoomOut_.from = grown;
  zoomOut_.to = rest;
  // The toolkit's own starts again from 1; one at its own scale from where it is now.
  zoomIn_.from = rest_ == Rest::AtOne ? rest : zoomIn_.CurrentValue();
  zoomIn_.Play();
}

void UiZoomButton::OnTouchEnded(glm::vec2 screenPoint, bool inside) {
  UiButton::OnTouchEnded(screenPoint, inside);
  zoomIn_.Stop();
  // A button released at 1.15 shrinks from 1.15 instead of jumping to 1.3 first.
  zoomOut_.from = zoomOut_.CurrentValue();
  zoomOut_.Play();
}

}  // namespace netcord

/*
 * Drives the button's scale with two opposed animations, one played on press and one on release.
 * Each touch handler lets UiButton react first, then stops the opposite animation before playing
 * its own, because both write the same scale.
 */
#include "platform/toolkit/ui_zoom_button.h"

namespace netcord {

UiZoomButton::UiZoomButton(UiToolkit& toolkit, std::string_view normal, std::string_view highlighted, float x,
                           float y, int depth)
    : UiButton(toolkit, normal, highlighted, x, y, depth),
      zoomIn_(*this, UiAnimatedProperty::Scale, glm::vec4(1.0f), glm::vec4(kDefaultTargetScale), kDefaultDuration,
              UiEasing::QuarticInOut),
      zoomOut_(*this, UiAnimatedProperty::Scale, glm::vec4(kDefaultTargetScale), glm::vec4(1.0f), kDefaultDuration,
               UiEasing::QuarticInOut) {
  Centerize();
  autoRefreshPositionOnScaling = false;
}

void UiZoomButton::SetAnimationDuration(float seconds) {
  zoomIn_.duration = seconds;
  zoomOut_.duration = seconds;
}

// The release animation needs no matching change, since OnTouchEnded overwrites its start value.
void UiZoomButton::SetAnimationTargetScale(float scale) { zoomIn_.to = glm::vec4(scale); }

void UiZoomButton::OnTouchBegan(glm::vec2 screenPoint) {
  UiButton::OnTouchBegan(screenPoint);
  zoomOut_.Stop();
  zoomIn_.from = glm::vec4(1.0f);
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

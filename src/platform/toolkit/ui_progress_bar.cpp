/*
 * Both setters store their input and run Apply(), which turns it into a clip or a horizontal scale
 * on the base sprite.
 */
#include "platform/toolkit/ui_progress_bar.h"

#include <algorithm>
#include <cmath>

namespace netcord {

UiProgressBar::UiProgressBar(UiToolkit& toolkit, std::string_view fillFileName, float x, float y, int depth)
    : UiSprite(toolkit, fillFileName, x, y, depth) {
  // The value starts at 0, so the bar begins empty.
  Apply();
}

void UiProgressBar::SetValue(float value) {
  value_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  Apply();
}

void UiProgressBar::SetSqueeze(bool squeeze) {
  squeeze_ = squeeze;
  Apply();
}

void UiProgressBar::Apply() {
  if (squeeze_) {
    SetClip(1.0f);
    SetLocalScale({value_, localScale().y});
  } else {
    SetClip(value_);
  }
}

}  // namespace netcord

#pragma once
// A progress bar: the fill sprite shown from its left edge up to the value (0..1). By default the
// sprite is cut to the value, so its ends keep their shape; `squeeze` scales it instead.

#include <memory>
#include <string_view>

#include "platform/toolkit/ui_sprite.h"

namespace netcord {

class UiProgressBar : public UiSprite {
 public:
  // Top-left corner at (x, y) screen pixels.
  UiProgressBar(UiToolkit& toolkit, std::string_view fillFileName, float x = 0.0f, float y = 0.0f, int depth = 1);
  static std::unique_ptr<UiProgressBar> Create(UiToolkit& toolkit, std::string_view fillFileName, float x = 0.0f,
                                               float y = 0.0f, int depth = 1) {
    return std::make_unique<UiProgressBar>(toolkit, fillFileName, x, y, depth);
  }

  float value() const { return value_; }
  // Clamped to [0, 1]; not-a-number counts as 0.
  void SetValue(float value);
  // Scale the fill to the value instead of cutting it.
  void SetSqueeze(bool squeeze);
  bool squeeze() const { return squeeze_; }

 private:
  void Apply();
  float value_ = 0.0f;
  bool squeeze_ = false;
};

}  // namespace netcord

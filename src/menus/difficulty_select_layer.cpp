#include "menus/difficulty_select_layer.h"

#include "menus/screen_placement.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_toolkit.h"
#include "platform/toolkit/ui_zoom_button.h"

namespace netcord {

void DifficultySelectLayer::Init(UiToolkit& sprites, UiToolkit& sprites2, UiToolkit&, const std::optional<UiText>&) {
  BeginUpdates();
  // Screen pixels: the arrow's height and a button's size.
  arrowHeight_ = sprites2.DrawnSize("back-arrow.png").y;
  buttonSize_ = sprites.DrawnSize(kButtons[0].filename);

  for (size_t i = 0; i < kButtons.size(); ++i) {
    const ButtonDesc desc = kButtons[i];
    UiZoomButton& button =
        Own(UiZoomButton::Create(sprites, desc.filename, desc.filename, 0.0f, 0.0f, kButtonDepth));
    button.tag = desc.item;
    button.onTouchUpInside.Subscribe([this, item = desc.item](UiButton&) { onDifficultySelect.Raise(item); });
    buttons[i] = &button;
  }

  backArrow = &Own(UiZoomButton::Create(sprites2, "back-arrow.png", "back-arrow.png"));
  backArrow->onTouchUpInside.Subscribe([this](UiButton&) { onBack.Raise(); });
  EndUpdates();  // places everything (LayoutChildren)
}

void DifficultySelectLayer::LayoutChildren() {
  LayerBase::LayoutChildren();
  // The arrow is created last, so once it is set the buttons are filled in too.
  if (!backArrow) return;  // still being built
  const UiRect F = LayoutRect(*this);
  const float s = float(canvas().scaleFactor());
  const float W = F.width, H = F.height;
  const float B = arrowHeight_, bw = buttonSize_.x, bh = buttonSize_.y;
  // The gap: a tenth of a button's height.
  const float g = 0.1f * bh;
  const float x = (W - bw) / 2.0f;
  // Each button takes a slot of bh + g, the last one included. With H = 600 and bh = 100, g is 10
  // and the tops lie at 135, 245 and 355.
  const float y0 = (H - (bh + g) * float(kButtons.size())) / 2.0f;
  // Anchored placement measures from the same rectangle, in logical pixels.
  for (size_t i = 0; i < kButtons.size(); ++i) buttons[i]->PixelsFromTopLeft((y0 + float(i) * (bh + g)) / s, x / s);
  // Leaves the same gap g to the left of the arrow and below it.
  MoveTopLeftTo(*backArrow, F, g, H - g - B);
}

}  // namespace netcord

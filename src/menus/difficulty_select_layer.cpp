#include "menus/difficulty_select_layer.h"

#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_toolkit.h"
#include "platform/toolkit/ui_zoom_button.h"

namespace netcord {

void DifficultySelectLayer::Init(UiToolkit& sprites, UiToolkit& sprites2, UiToolkit&, const std::optional<UiText>&) {
  UiCanvas& ui = canvas();
  const float s = float(ui.scaleFactor());
  const float W = ui.screenWidth(), H = ui.screenHeight();
  BeginUpdates();

  // Screen pixels: the arrow's height, a button's size, and the gap (a tenth of a button's height).
  const AtlasFrame* arrowFrame = sprites2.Frame("back-arrow.png");
  const AtlasFrame* buttonFrame = sprites.Frame(kButtons[0].filename);
  const float B = arrowFrame ? float(arrowFrame->sourceHeight) : 0.0f;
  const float bw = buttonFrame ? float(buttonFrame->sourceWidth) : 0.0f;
  const float bh = buttonFrame ? float(buttonFrame->sourceHeight) : 0.0f;
  const float g = 0.1f * bh;
  const float x = (W - bw) / 2.0f;
  const float y0 = (H - (bh + g) * float(kButtons.size())) / 2.0f;

  for (size_t i = 0; i < kButtons.size(); ++i) {
    const ButtonDesc desc = kButtons[i];
    UiZoomButton& button =
        Own(UiZoomButton::Create(sprites, desc.filename, desc.filename, 0.0f, 0.0f, kButtonDepth));
    button.PixelsFromTopLeft((y0 + float(i) * (bh + g)) / s, x / s);
    button.tag = desc.item;
    button.onTouchUpInside.Subscribe([this, item = desc.item](UiButton&) { onDifficultySelect.Raise(item); });
    buttons[i] = &button;
  }

  backArrow = &Own(UiZoomButton::Create(sprites2, "back-arrow.png", "back-arrow.png", g, H - g - B));
  backArrow->onTouchUpInside.Subscribe([this](UiButton&) { onBack.Raise(); });
  EndUpdates();
}

}  // namespace netcord

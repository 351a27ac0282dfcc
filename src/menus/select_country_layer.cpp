#include "menus/select_country_layer.h"

#include <algorithm>

#include "match/records/game_constants.h"
#include "menus/screen_placement.h"
#include "platform/base/log.h"
#include "platform/toolkit/ui_button.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_toolkit.h"
#include "platform/toolkit/ui_zoom_button.h"

namespace netcord {

void SelectCountryLayer::Init(UiToolkit& toolkit, UiToolkit& sprites2, UiToolkit& messageToolkit,
                              const std::string& messageFilename) {
  const auto& flags = GameConstants::Instance().FlagsFilenames;
  flagSpriteFilenames.assign(flags.begin(), flags.end());
  BeginUpdates();

  // Screen pixels: the arrow's height and a flag's size at scale 1.
  const AtlasFrame* arrowFrame = sprites2.Frame("back-arrow.png");
  const AtlasFrame* flagFrame = toolkit.Frame(flagSpriteFilenames.front());
  arrowHeight_ = arrowFrame ? float(arrowFrame->sourceHeight) : 0.0f;
  flagSize_ = flagFrame ? glm::vec2(float(flagFrame->sourceWidth), float(flagFrame->sourceHeight)) : glm::vec2(1.0f);

  flagButtons.clear();
  for (int i = 0; i < int(flagSpriteFilenames.size()); ++i) {
    const std::string& name = flagSpriteFilenames[size_t(i)];
    UiButton& flag = Own(UiButton::Create(toolkit, name, name));
    flag.tag = i;
    flag.onTouchUpInside.Subscribe([this, i](UiButton&) { onCountrySelected.Raise(i); });
    flagButtons.push_back(&flag);
  }

  label = &Own(messageToolkit.AddSprite(messageFilename));

  backArrow = &Own(UiZoomButton::Create(sprites2, "back-arrow.png", "back-arrow.png"));
  backArrow->onTouchUpInside.Subscribe([this](UiButton&) {
    Log::Info("On back");
    onBack.Raise();
  });
  EndUpdates();  // places everything (LayoutChildren)
}

void SelectCountryLayer::LayoutChildren() {
  LayerBase::LayoutChildren();
  if (!backArrow) return;  // still being built
  // Screen pixels of the layout rectangle throughout; the anchored placement measures from the
  // same rectangle and takes them divided by s.
  const UiRect F = LayoutRect(*this);
  const float s = float(canvas().scaleFactor());
  const float W = F.width, H = F.height;
  const float B = arrowHeight_, fw = flagSize_.x, fh = flagSize_.y;
  const int n = int(flagButtons.size());
  // Two for fourteen flags although the grid has three rows: the third row may reach into the
  // margin below, and the height the flags are fitted to stays what it always was.
  const int rows = n / kColumns;
  const float T = kFlagAreaTop * H;
  float c = 0.1f * fw;
  const float d = std::min({1.0f, (W - 6.0f * c) / float(kColumns) / fw,
                            (T - 0.25f * B - c * float(rows + 1)) / float(std::max(rows, 1)) / fh});
  flagScale = d;
  c *= d;
  const float x0 = c + (W - (float(kColumns) * fw * d + 6.0f * c)) / 2.0f;
  const float columnStep = fw * d + c;
  const float y0 = T + (H - T - (fh * d + c) * float(rows)) / 2.0f;
  const float rowStep = fh * d + c;

  for (int i = 0; i < n; ++i) {
    UiButton& flag = *flagButtons[size_t(i)];
    flag.SetLocalScale({d, d});
    flag.PixelsFromTopLeft((y0 + float(i / kColumns) * rowStep) / s, (x0 + float(i % kColumns) * columnStep) / s);
  }

  // The label's left edge is c taken as logical pixels (c x s screen pixels from the edge).
  label->PixelsFromTopLeft(T / s, c);

  MoveTopLeftTo(*backArrow, F, c, H - c - B);
}

}  // namespace netcord

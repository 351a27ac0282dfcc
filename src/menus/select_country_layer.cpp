#include "menus/select_country_layer.h"

#include <algorithm>

#include "match/records/game_constants.h"
#include "menus/screen_placement.h"
#include "localisation/game_texts.h"
#include "platform/base/log.h"
#include "platform/toolkit/ui_button.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_caption.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_text.h"
#include "platform/toolkit/ui_toolkit.h"
#include "platform/toolkit/ui_zoom_button.h"

namespace netcord {

void SelectCountryLayer::Init(UiToolkit& toolkit, UiToolkit& sprites2, UiToolkit& messageToolkit,
                              const std::string& messageFilename) {
  const auto& flags = GameConstants::Instance().FlagsFilenames;
  flagSpriteFilenames.assign(flags.begin(), flags.end());
  BeginUpdates();

  label = &Own(messageToolkit.AddSprite(messageFilename));

  // Screen pixels: the arrow's height and a flag's size at scale 1.
  arrowHeight_ = sprites2.DrawnSize("back-arrow.png").y;
  flagSize_ = toolkit.Has(flagSpriteFilenames.front()) ? toolkit.DrawnSize(flagSpriteFilenames.front()) : glm::vec2(1.0f);

  band = &Own(toolkit.AddSprite("shade.png", 0.0f, 0.0f, kBandDepth));
  band->SetColor({0.02f, 0.05f, 0.15f, 0.78f});

  // Each name in the small type, shrunk or on two lines where it is long.
  const UiText nameFont(canvas().Toolkit("Atlas-Fonts"), "futura-14", "futura-14.png");
  UiCaptionStyle nameStyle;
  nameStyle.box = kNameBox;
  nameStyle.outline = {0.04f, 0.06f, 0.14f, 0.35f};
  nameStyle.outlinePixels = 1.0f;

  flagButtons.clear();
  for (int i = 0; i < int(flagSpriteFilenames.size()); ++i) {
    const std::string& name = flagSpriteFilenames[size_t(i)];
    UiButton& flag = Own(UiButton::Create(toolkit, name, name));
    flag.tag = i;
    if (nameFont.valid()) {
      const std::string& token = GameConstants::Instance().CountryNameTokens[size_t(i)];
      flag.SetCaption(std::make_unique<UiCaption>(nameFont, Texts::Get(token), nameStyle));
    }
    flag.onTouchUpInside.Subscribe([this, i](UiButton&) { onCountrySelected.Raise(i); });
    flagButtons.push_back(&flag);
  }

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
  const int rows = std::max((n + kColumns - 1) / kColumns, 1);
  const float T = kFlagAreaTop * H;
  // The grid stands below the label: three rows of a flag and its name, a gap above, below
  // and between them, the gap a tenth of a flag's width at its own size.
  const float top = T + label->height();
  const float cell = fh * (kNameBox.y + kNameBox.height);
  float c = 0.1f * fw;
  const float d = std::min({1.0f, (W - 6.0f * c) / float(kColumns) / fw,
                            (H - top - c * float(rows + 1)) / float(rows) / cell});
  flagScale = d;
  c *= d;
  const float x0 = c + (W - (float(kColumns) * fw * d + 6.0f * c)) / 2.0f;
  const float columnStep = fw * d + c;
  const float rowStep = cell * d + c;
  const float gridHeight = float(rows) * rowStep - c;
  const float y0 = top + (H - top - gridHeight) / 2.0f;

  for (int i = 0; i < n; ++i) {
    UiButton& flag = *flagButtons[size_t(i)];
    flag.SetLocalScale({d, d});
    flag.PixelsFromTopLeft((y0 + float(i / kColumns) * rowStep) / s, (x0 + float(i % kColumns) * columnStep) / s);
  }

  // The band: the grid with a gap all round.
  band->SetSize(float(kColumns) * columnStep + c, gridHeight + 2.0f * c);
  MoveTopLeftTo(*band, F, x0 - c, y0 - c);

  // The label's left edge is c taken as logical pixels (c x s screen pixels from the edge).
  label->PixelsFromTopLeft(T / s, c);

  MoveTopLeftTo(*backArrow, F, c, H - c - B);
}

}  // namespace netcord

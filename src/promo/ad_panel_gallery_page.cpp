#include "promo/ad_panel_gallery_page.h"

#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_sprite.h"
#include "promo/ad_bundle.h"
#include "promo/ad_bundle_atlas.h"
#include "promo/ad_panel.h"

namespace netcord {

namespace {

constexpr int kMaxColumns = 4;
constexpr int kMaxRows = 2;
constexpr int kIconDepth = 3;

void BuildPage(Engine& engine, LayerBase& page) {
  AdBundle* bundle = AdBundle::Instance(engine);
  if (!bundle) return;
  UiCanvas& canvas = engine.System<UiCanvas>();
  const float s = float(canvas.scaleFactor());
  // The panel's rectangle, screen pixels from the screen's corner: most of the screen's safe
  // part under the page title.
  const UiRect safe = canvas.safeRect();
  const float top = 40.0f * s, bottom = 56.0f * s, left = safe.width * 0.1f;
  const UiRect area{safe.x + left, safe.y + top, safe.width * 0.8f, safe.height - top - bottom};
  UiSprite& frame = page.Own(canvas.Toolkit("Atlas-Fonts").AddSprite("flag-panel.png", 0, 0, kIconDepth + 2));
  frame.SetSize(area.width, area.height);
  frame.SetColor({1.0f, 1.0f, 1.0f, 0.12f});
  frame.PixelsFromTopLeft(top / s, left / s);  // from the safe rectangle, as anchors measure
  UiToolkit& ads = AdBundleAtlas::loadTextureAndPrepareForUse(canvas, *bundle);
  AdPanel::Instance().CreateAdPanel(*bundle, ads, &page, area, kMaxColumns, kMaxRows, kIconDepth);
}

}  // namespace

GalleryPage AdPanelGalleryPage() { return {"Ad panel: the bundle in use, up to 4 x 2 ads", BuildPage}; }

}  // namespace netcord

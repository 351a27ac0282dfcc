/*
 * Draws ads at random without repeating an entry, lays them out as a grid of buttons at one common
 * scale, and connects each button to its click. CreateAdPanel takes its ads from
 * ChooseAdsToDisplay, measures their icons in the given toolkit's atlas, reports the impressions
 * and then places icons and badges; a later press arrives in OnAdPressed. The button handlers keep
 * a reference to the AdBundle, so it must outlive the buttons.
 */
#include "promo/ad_panel.h"

#include <algorithm>

#include "platform/engine/random.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_sprite.h"
#include "promo/ad_bundle.h"
#include "ui/layer_base.h"
#include "ui/tq_zoom_button.h"

namespace netcord {

namespace {

// The display area is measured from the screen's top-left corner, and so are the icons placed
// in it (not from the screen's safe part: keeping the area clear of the edges is its caller's).
void PlaceTopLeft(UiObject& object, float top, float left, float unit) {
  // Anchor offsets are in canvas units, not pixels: at scale factor 2, 100 pixels from the left
  // become an offset of 50.
  UiAnchorInfo at;
  at.offsetX = left / unit;
  at.offsetY = top / unit;
  at.frame = UiFrame::Screen;
  object.SetAnchor(at);
}

}  // namespace

AdPanel& AdPanel::Instance() {
  // Created on first use and never deleted, so the pointer that button handlers capture stays
  // valid until the process ends.
  static AdPanel* const instance = new AdPanel();
  return *instance;
}

std::vector<AdConfigModel> AdPanel::ChooseAdsToDisplay(AdBundle& bundle, int maxAds) {
  const AdBundle::Bundle& current = bundle.GetBundle();
  std::vector<AdConfigModel> available;
  // A copy, because each draw removes an entry and the bundle must keep its full list.
  if (current.model && current.model->adConfig) available = *current.model->adConfig;
  std::vector<AdConfigModel> chosen;
  while (int(chosen.size()) < maxAds && !available.empty()) {
    float total = 0.0f;
    for (const AdConfigModel& ad : available) total += AdBundle::GetWeight(ad);
    float r = Random::Range(0.0f, total);
    // The last entry is taken when no subtraction brings r down to 0 or below.
    size_t taken = available.size() - 1;
    for (size_t i = 0; i < available.size(); ++i) {
      r -= available[i].weight;
      if (r <= 0.0f) {
        taken = i;
        break;
      }
    }
    chosen.push_back(available[taken]);
    // The last entry fills the gap, which avoids shifting the rest; the order of the remaining ads
    // does not matter to the draw.
    available[taken] = std::move(available.back());
    available.pop_back();
  }
  // Group first, descending, then weight, ascending: (group 1, weight 9), (2, 5), (2, 3) become
  // (2, 3), (2, 5), (1, 9).
  std::sort(chosen.begin(), chosen.end(), [](const AdConfigModel& a, const AdConfigModel& b) {
    if (a.groupIndex != b.groupIndex) return a.groupIndex > b.groupIndex;
    return a.weight < b.weight;
  });
  return chosen;
}

AdPanelItems AdPanel::CreateAdPanel(AdBundle& bundle, UiToolkit& adToolkit, LayerBase* layerToAdd, UiRect displayArea,
                                    int maxColumns, int maxRows, int z) {
  AdPanelItems items;
  int columns = maxColumns;
  // The bundle's tip can only narrow the grid: with maxColumns 4, a tip of 3 gives 3 columns, a
  // tip of 6 gives 4, and one below 1 is ignored.
  if (bundle.hasBundle() && bundle.columnsTip() >= 1) columns = std::min(columns, int(bundle.columnsTip()));
  items.ads = ChooseAdsToDisplay(bundle, columns * maxRows);
  float largestWidth = 0.0f, largestHeight = 0.0f;
  for (const AdConfigModel& ad : items.ads) {
    // Icons the atlas does not have are left out of the measurement.
    if (const AtlasFrame* frame = adToolkit.atlas().Find(ad.iconImage.value_or(""))) {
      const glm::vec2 size = adToolkit.DrawnSize(frame);
      largestWidth = std::max(largestWidth, size.x);
      largestHeight = std::max(largestHeight, size.y);
    }
  }
  // Leaves before the divisions by columns and rows below, and without reporting any impressions;
  // scale stays 0.
  if (items.ads.empty()) return items;
  bundle.ReportShownAds(items.ads);

  columns = std::min(columns, int(items.ads.size()));
  const int rows = int(items.ads.size()) / columns;
  const float width = displayArea.width, height = displayArea.height;
  // Width left after the gaps, per column, over the widest icon. For width 400, 4 columns and
  // 100-pixel icons: 5 gaps of 10 leave 350, so 87.5 per column and a factor of 0.875.
  const float sx = (width - paddingFactor * (width / float(columns)) * float(columns + 1)) / float(columns) /
                   std::max(largestWidth, 1.0f);
  const float sy = (height - paddingFactor * (height / float(rows)) * float(rows + 1)) / float(rows) /
                   std::max(largestHeight, 1.0f);
  // The smaller factor keeps the proportions, and the 1 means icons are shrunk but not enlarged.
  const float s = std::min({1.0f, sx, sy});
  items.scale = s;
  const float w = s * largestWidth, h = s * largestHeight;
  const float gx = paddingFactor * w, gy = paddingFactor * h;
  const float unit = float(adToolkit.canvas().scaleFactor());

  float top = displayArea.y + gy;
  float right = displayArea.x + width;
  int column = 0;
  for (const AdConfigModel& ad : items.ads) {
    if (column == columns) {
      column = 0;
      top += h + gy;
      right = displayArea.x + width;
    }
    const std::string icon = ad.iconImage.value_or("");
    std::unique_ptr<TqZoomButton> button = TqZoomButton::create(adToolkit, icon, icon, 0, 0, z);
    button->SetLocalScale({s, s});
    const float cellLeft = right - gx - w;
    // Centres the icon in a cell sized for the largest one, so smaller icons still line up.
    PlaceTopLeft(*button, top + (h - button->height()) * 0.5f, cellLeft + (w - button->width()) * 0.5f, unit);
    // The ad is captured by value, since the handler can run long after this list of ads is gone.
    button->onTouchUpInside.Subscribe([this, &bundle, ad](UiButton&) { OnAdPressed(bundle, ad); });
    // Kept because the button is moved to its owner next, while the badge still needs its position
    // and height.
    UiButton* placed = button.get();
    items.icons.push_back(placed);
    if (layerToAdd) {
      layerToAdd->Own(std::unique_ptr<UiButton>(std::move(button)));
    } else {
      items.ownedIcons.push_back(std::move(button));
    }
    if (ad.badgeImage && !ad.badgeImage->empty()) {
      std::unique_ptr<UiSprite> badge = adToolkit.AddSprite(*ad.badgeImage, 0, 0, z - 1);
      badge->SetLocalScale({s, s});
      // Centres the badge on the icon's top edge: y = -100, height 80 and badge height 20 give 100
      // - 40 - 10 = 50, ten above the edge at 60.
      const float badgeTop = -placed->position().y - placed->height() / 2.0f - badge->height() / 2.0f;
      const float badgeLeft = right - 0.9f * badge->width();
      PlaceTopLeft(*badge, badgeTop, badgeLeft, unit);
      items.badges.push_back(badge.get());
      if (layerToAdd) {
        layerToAdd->Own(std::move(badge));
      } else {
        items.ownedBadges.push_back(std::move(badge));
      }
    }
    right -= w + gx;
    ++column;
  }
  return items;
}

void AdPanel::OnAdPressed(AdBundle& bundle, const AdConfigModel& ad) {
  // Without a delegate, a press while offline still goes on to ReportAdClick.
  if (!bundle.isNetworkAvailable() && noInternetDelegate) {
    noInternetDelegate();
    return;
  }
  bundle.ReportAdClick(ad);
}

}  // namespace netcord

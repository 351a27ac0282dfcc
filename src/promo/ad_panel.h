#pragma once
// A grid of ads from the bundle in use inside a rectangle of a screen: ads drawn at random by
// weight, icons sized to fit with a gap of paddingFactor of an icon between them, an optional
// badge over each icon's top-right corner, impressions counted, the store opened on a press.
// Rows fill from the top, each from the right.

#include <functional>
#include <memory>
#include <vector>

#include "platform/toolkit/ui_object.h"
#include "promo/ad_records.h"

namespace netcord {

class AdBundle;
class LayerBase;
class UiButton;
class UiSprite;
class UiToolkit;

// What a panel made. Icons and badges handed to a layer belong to it; without a layer they are
// kept here.
struct AdPanelItems {
  std::vector<AdConfigModel> ads;         // in the order they were placed
  std::vector<UiButton*> icons;           // one per ad
  std::vector<UiSprite*> badges;          // only for ads with a badge
  std::vector<std::unique_ptr<UiButton>> ownedIcons;
  std::vector<std::unique_ptr<UiSprite>> ownedBadges;
  float scale = 0.0f;  // applied to every icon and badge
};

class AdPanel {
 public:
  static constexpr float paddingFactor = 0.1f;

  static AdPanel& Instance();

  // Run instead of the click when the network is down.
  std::function<void()> noInternetDelegate;

  // `displayArea` in screen pixels from the screen's top-left corner (the caller keeps it inside
  // the safe part of the screen); badges are drawn at z - 1.
  AdPanelItems CreateAdPanel(AdBundle& bundle, UiToolkit& adToolkit, LayerBase* layerToAdd, UiRect displayArea,
                             int maxColumns, int maxRows, int z);
  std::vector<AdConfigModel> ChooseAdsToDisplay(AdBundle& bundle, int maxAds);

 private:
  AdPanel() = default;
  void OnAdPressed(AdBundle& bundle, const AdConfigModel& ad);
};

}  // namespace netcord

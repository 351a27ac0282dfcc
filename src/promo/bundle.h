#pragma once
// One ad bundle as the game uses it: the atlas image of the ad icons and badges, its atlas
// description (the text of "ads.txt") and the bundle's configuration. Each part may be missing
// (the built-in default without its resources).

#include <optional>
#include <string>

#include "platform/toolkit/ui_draw_list.h"
#include "promo/ad_records.h"

namespace netcord {

struct Bundle {
  std::optional<UiImage> texture;
  std::optional<std::string> text;
  std::optional<InAppAdsModel> model;
};

}  // namespace netcord

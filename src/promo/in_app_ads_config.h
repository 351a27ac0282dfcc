#pragma once
// The built-in bundle configuration: a data asset among the packaged resources
// (assets/config/<name>.json, "type": "InAppAdsConfig"), named after the bundle. The same JSON
// form is the text description of the ads that `netcord adbundle pack` turns into "config.bytes".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "promo/ad_records.h"

namespace netcord {

class InAppAdsConfig {
 public:
  std::string serverURL;  // empty: the publisher's endpoint
  int32_t secondsBetweenPolls = 43200;
  int32_t compressionLevel = 9;  // for packing bundles; the game does not read it
  std::vector<AdConfigModel> adConfig;
  std::string campaignName = "ad";
  int32_t columnsTip = 0;

  InAppAdsModel toProtoModel() const;

  // None (with the reason) when the JSON is not an InAppAdsConfig or a value is out of range.
  static std::optional<InAppAdsConfig> FromJson(const nlohmann::json& asset, std::string* error = nullptr);
  // The packaged asset of that name; none when it is missing (no line) or unusable (one line).
  static std::optional<InAppAdsConfig> LoadAsset(std::string_view name);
};

}  // namespace netcord

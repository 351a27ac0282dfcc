#pragma once
// The build's configuration record: which store the bridge addresses, whether the rating
// prompt may be offered, the feedback pages, the cross-promotion bundle and the promotion
// period. Read-only at run time, loaded from the packaged data asset "Config"
// (assets/config/Config.json under the asset directory; see AssetDirectory).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace netcord {

struct PromoListItem {
  std::string packageName;
  std::string iconName;
  std::string badgeName;  // empty: no badge
};

class ConfigBase {
 public:
  std::string inAppAdsName;
  // Scheme and host (and port) of the publisher's ad-bundle server, whose endpoint path is fixed;
  // empty: none, and the ad bundle never polls unless a bundle names its own server.
  std::string adBundleServer;
  std::string iosAppId;
  // Another configuration asset that replaces this one when it exists; may be empty.
  std::string activeConfig;
  std::vector<PromoListItem> promoItems;
  bool canUseRate = false;
  bool gameCenterAvailable = false;
  std::string rateProvider;
  std::string facebookAppId;
  std::string suggestionUrl;
  std::string bugReportUrl;
  bool noAdsOnPromotionDay = false;
  std::string promotionStart;  // a date and time in the device culture
  std::string promotionEnd;
  std::string promotionMessage;
  // Carried by the asset; nothing reads them.
  bool useGiftiz = false;
  bool disableFacebookLoginIOS = false;
  std::string facebookDisplayName;

  // The configuration, loaded on first use: "Config", replaced by its activeConfig when that
  // asset exists. Without a "Config" asset the game runs on an empty configuration (logged).
  static const ConfigBase& instance();
  // Forgets the loaded record; the next instance() reads the assets again.
  static void Unload();

  // Whether a profile created at `profileCreationTime` (ticks, UTC; PlayerModel.creationTime)
  // falls strictly inside the promotion period. Evaluated afresh on every call.
  bool isPromotedUser(int64_t profileCreationTime) const;

  // The configuration asset of that name, or none when it is missing, unreadable or of
  // another type.
  static std::optional<ConfigBase> LoadAsset(std::string_view name);
  static std::optional<ConfigBase> FromJson(const nlohmann::json& asset, std::string* error = nullptr);
};

}  // namespace netcord

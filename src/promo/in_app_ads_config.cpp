/*
 * Turns a JSON asset into an InAppAdsConfig, and that into the record form of a bundle. LoadAsset
 * finds and parses the file and hands it to FromJson, which checks it and fills in the fields. A
 * failure comes back as an empty optional, with FromJson's reason passed through the error string.
 */
#include "promo/in_app_ads_config.h"

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/device/asset_directory.h"
#include "platform/device/files.h"

namespace netcord {

namespace {

// Missing and null both give no text, while an empty string stays a present, empty text. A value
// that is not a string makes get throw, which FromJson catches.
std::optional<std::string> OptionalText(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

InAppAdsModel InAppAdsConfig::toProtoModel() const {
  InAppAdsModel model;
  model.adConfig = adConfig;
  model.secondsTillPoll = secondsBetweenPolls;
  model.serverURL = serverURL;
  model.campaignName = campaignName;
  model.columnsTip = columnsTip;
  return model;
}

std::optional<InAppAdsConfig> InAppAdsConfig::FromJson(const nlohmann::json& asset, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<InAppAdsConfig> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  try {
    // The object check has to come first: value() throws on anything but an object.
    if (!asset.is_object() || asset.value("type", std::string()) != "InAppAdsConfig") {
      return fail("not an InAppAdsConfig asset");
    }
    InAppAdsConfig c;
    // A missing key keeps the default of a new config; a value that does not convert, null
    // included, throws and ends in the catch below.
    c.serverURL = asset.value("serverURL", c.serverURL);
    c.secondsBetweenPolls = asset.value("secondsBetweenPolls", c.secondsBetweenPolls);
    c.compressionLevel = asset.value("compressionLevel", c.compressionLevel);
    c.campaignName = asset.value("campaignName", c.campaignName);
    c.columnsTip = asset.value("columnsTip", c.columnsTip);
    if (auto ads = asset.find("adConfig"); ads != asset.end() && !ads->is_null()) {
      if (!ads->is_array()) return fail("\"adConfig\" is not a list");
      for (const nlohmann::json& entry : *ads) {
        AdConfigModel ad;
        ad.actionLink = OptionalText(entry, "actionLink");
        // Held as raw JSON since both the name and the number are accepted. A missing key means
        // AppLink, but an explicit null matches neither and is refused.
        const nlohmann::json linkType = entry.value("linkType", nlohmann::json("AppLink"));
        if (linkType == "AppLink" || linkType == 0) {
          ad.linkType = ActionLinkType::AppLink;
        } else if (linkType == "PublisherLink" || linkType == 1) {
          ad.linkType = ActionLinkType::PublisherLink;
        } else {
          // The size of the list so far is this ad's position counted from zero: a bad third entry
          // is reported as ad 2.
          return fail("ad " + std::to_string(c.adConfig.size()) + ": linkType " + linkType.dump() +
                      " is neither AppLink nor PublisherLink");
        }
        ad.iconImage = OptionalText(entry, "iconImage");
        ad.badgeImage = OptionalText(entry, "badgeImage");
        ad.weight = entry.value("weight", 0.0f);
        ad.minWeight = entry.value("minWeight", 0.0f);
        ad.impressionsToMinWeight = entry.value("impressionsToMinWeight", 0);
        ad.clicksToMinWeight = entry.value("clicksToMinWeight", 0);
        ad.groupIndex = entry.value("groupIndex", 0);
        c.adConfig.push_back(std::move(ad));
      }
    }
    return c;
  } catch (const nlohmann::json::exception& e) {
    return fail(e.what());
  }
}

std::optional<InAppAdsConfig> InAppAdsConfig::LoadAsset(std::string_view name) {
  // The name becomes part of a path, so one with a separator or two dots in a row is refused,
  // without a log line.
  if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
      name.find("..") != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string path = AssetDirectory::Path() + "/config/" + std::string(name) + ".json";
  if (!Files::Exists(path)) return std::nullopt;
  std::string text, why;
  if (!Files::ReadAll(path, text, &why)) {
    Log::Error("Ad configuration asset {} cannot be read: {}", path, why);
    return std::nullopt;
  }
  // With exceptions off, bad syntax yields a discarded value, which is tested before FromJson gets
  // it.
  const nlohmann::json asset = nlohmann::json::parse(text, nullptr, false);
  std::optional<InAppAdsConfig> config = asset.is_discarded() ? std::nullopt : FromJson(asset, &why);
  if (!config) Log::Error("Ad configuration asset {} is not usable: {}", path, asset.is_discarded() ? "not JSON" : why);
  return config;
}

}  // namespace netcord

/*
 * Loads the configuration record from JSON assets and keeps one copy for the process. instance()
 * runs the chain on first use: LoadAsset turns a name into a file under the config folder and
 * parses it, and FromJson fills a record from the parsed object. Held() is the state that
 * instance() and Unload() share, so a reference from instance() stays valid only until Unload().
 */
#include "services/config_base.h"

#include <nlohmann/json.hpp>

#include <memory>

#include "platform/base/log.h"
#include "platform/device/asset_directory.h"
#include "platform/device/files.h"
#include "platform/device/ticks.h"

namespace netcord {

namespace {

// A function-local static is built on the first call, so the holder does not depend on the
// initialisation order of other files.
std::unique_ptr<ConfigBase>& Held() {
  static std::unique_ptr<ConfigBase> held;
  return held;
}

// A missing key or a null leaves the field at its default. A value of the wrong type throws, which
// FromJson turns into a rejected asset.
template <typename T>
void Read(const nlohmann::json& asset, const char* key, T& field) {
  if (auto it = asset.find(key); it != asset.end() && !it->is_null()) field = it->get<T>();
}

}  // namespace

std::optional<ConfigBase> ConfigBase::FromJson(const nlohmann::json& asset, std::string* error) {
  try {
    if (!asset.is_object() || asset.value("type", std::string()) != "ConfigBase") {
      if (error) *error = "not a ConfigBase asset";
      return std::nullopt;
    }
    ConfigBase c;
    Read(asset, "inAppAdsName", c.inAppAdsName);
    Read(asset, "adBundleServer", c.adBundleServer);
    Read(asset, "iosAppId", c.iosAppId);
    Read(asset, "activeConfig", c.activeConfig);
    // A value that is not an array is passed over and leaves the list empty, while a scalar of the
    // wrong type elsewhere rejects the whole asset. An array element that is not an object still
    // adds an entry, with all its names empty.
    if (auto it = asset.find("promoItems"); it != asset.end() && it->is_array()) {
      for (const auto& item : *it) {
        PromoListItem p;
        Read(item, "packageName", p.packageName);
        Read(item, "iconName", p.iconName);
        Read(item, "badgeName", p.badgeName);
        c.promoItems.push_back(std::move(p));
      }
    }
    Read(asset, "canUseRate", c.canUseRate);
    Read(asset, "gameCenterAvailable", c.gameCenterAvailable);
    Read(asset, "rateProvider", c.rateProvider);
    Read(asset, "facebookAppId", c.facebookAppId);
    Read(asset, "suggestionUrl", c.suggestionUrl);
    Read(asset, "bugReportUrl", c.bugReportUrl);
    Read(asset, "noAdsOnPromotionDay", c.noAdsOnPromotionDay);
    Read(asset, "promotionStart", c.promotionStart);
    Read(asset, "promotionEnd", c.promotionEnd);
    Read(asset, "promotionMessage", c.promotionMessage);
    Read(asset, "useGiftiz", c.useGiftiz);
    Read(asset, "disableFacebookLoginIOS", c.disableFacebookLoginIOS);
    Read(asset, "facebookDisplayName", c.facebookDisplayName);
    return c;
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::optional<ConfigBase> ConfigBase::LoadAsset(std::string_view name) {
  // Asset names are ours (the build's own assets), but never let one climb out of the folder.
  if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
      name.find("..") != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string path = AssetDirectory::Path() + "/config/" + std::string(name) + ".json";
  // Absence is not logged here, because activeConfig may name an asset that does not exist.
  // instance() reports a missing "Config" itself.
  if (!Files::Exists(path)) return std::nullopt;
  std::string text;
  std::string why;
  if (!Files::ReadAll(path, text, &why)) {
    Log::Error("Configuration asset {} cannot be read: {}", path, why);
    return std::nullopt;
  }
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value to be
  // tested.
  const nlohmann::json asset = nlohmann::json::parse(text, nullptr, false);
  if (asset.is_discarded()) {
    Log::Error("Configuration asset {} is not valid JSON", path);
    return std::nullopt;
  }
  // An asset of another type is simply not a configuration: as good as missing.
  if (!asset.is_object() || asset.value("type", std::string()) != "ConfigBase") return std::nullopt;
  std::optional<ConfigBase> config = FromJson(asset, &why);
  if (!config) Log::Error("Configuration asset {} is not usable: {}", path, why);
  return config;
}

const ConfigBase& ConfigBase::instance() {
  std::unique_ptr<ConfigBase>& held = Held();
  if (held) return *held;
  std::optional<ConfigBase> config = LoadAsset("Config");
  if (!config) {
    Log::Error("The configuration asset \"Config\" is missing from {}/config; running on an empty configuration",
               AssetDirectory::Path());
    config = ConfigBase{};
  }
  // The active asset replaces the record whole, without merging: a field it omits gets the
  // default, not the value from "Config". Its own activeConfig is not followed, so two assets
  // naming each other cannot loop.
  if (!config->activeConfig.empty()) {
    if (std::optional<ConfigBase> active = LoadAsset(config->activeConfig)) config = std::move(active);
  }
  // The empty fallback is stored too, so a missing asset is looked up and logged once, not on
  // every call, until Unload().
  held = std::make_unique<ConfigBase>(std::move(*config));
  return *held;
}

void ConfigBase::Unload() { Held().reset(); }

// Both ends are excluded: with a period from 100 to 200 ticks, 101 and 199 count as promoted, 100
// and 200 do not. If either date cannot be parsed, nobody is promoted.
bool ConfigBase::isPromotedUser(int64_t profileCreationTime) const {
  if (!noAdsOnPromotionDay) return false;
  const std::optional<int64_t> start = Ticks::Parse(promotionStart);
  const std::optional<int64_t> end = Ticks::Parse(promotionEnd);
  if (!start || !end) return false;
  Log::Info("start {} end {}", Ticks::ToText(*start), Ticks::ToText(*end));
  Log::Info("Creation time {}", Ticks::ToText(profileCreationTime));
  // Tick for tick: the creation time is UTC, the period is in the device's culture, unconverted.
  const bool promoted = profileCreationTime > *start && profileCreationTime < *end;
  Log::Info("Is promote {}", promoted ? "True" : "False");
  return promoted;
}

}  // namespace netcord

/*
 * Builds the packaging settings from two sources: the scene lists and platforms come from a JSON
 * asset through FromJson, the analytics keys from a compile-time macro through ParseAnalyticsKeys.
 * instance() joins them once and holds the result until the process ends. Platform names in both
 * sources go through PlatformFromName, so they share one spelling.
 */
#include "services/tq_build_config.h"

#include <nlohmann/json.hpp>

#include <memory>

#include "platform/base/log.h"
#include "platform/device/asset_directory.h"
#include "platform/device/files.h"
#include "services/config_base.h"

#ifndef NETCORD_GAME_ANALYTICS_KEYS
// Lets the file compile when the build defines no keys.
#define NETCORD_GAME_ANALYTICS_KEYS ""
#endif

namespace netcord {

namespace {

// Takes a number or a name: 3 and "IOS" both give IOS, while 6 and 3.0 give none.
std::optional<BuildPlatform> ReadPlatform(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    const int v = value.get<int>();
    // The range check keeps the cast to declared enumerators; its upper bound has to follow the
    // enum when a platform is added.
    if (v >= 0 && v <= 5) return static_cast<BuildPlatform>(v);
    return std::nullopt;
  }
  if (value.is_string()) return TqBuildConfig::PlatformFromName(value.get<std::string>());
  return std::nullopt;
}

}  // namespace

// The match is exact and case-sensitive, so "ios" gives none. A new enumerator needs a row in this
// table to be readable by name.
std::optional<BuildPlatform> TqBuildConfig::PlatformFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, BuildPlatform> kNames[] = {
      {"Unknown", BuildPlatform::Unknown}, {"GooglePlay", BuildPlatform::GooglePlay}, {"Amazon", BuildPlatform::Amazon},
      {"IOS", BuildPlatform::IOS},         {"WinPhone8", BuildPlatform::WinPhone8},   {"Metro", BuildPlatform::Metro},
  };
  for (const auto& [text, platform] : kNames) {
    if (text == name) return platform;
  }
  return std::nullopt;
}

// Cuts one entry off the front per pass. For "GooglePlay=a:b;IOS=c:d" the first semicolon is at
// 14, the equals sign at 10 and the colon at 12, which gives game key "a" and secret key "b"; the
// rest, "IOS=c:d", is left for the next pass.
std::vector<GameAnalyticsKeys> TqBuildConfig::ParseAnalyticsKeys(std::string_view settings) {
  std::vector<GameAnalyticsKeys> keys;
  while (!settings.empty()) {
    const size_t semicolon = settings.find(';');
    const std::string_view entry = settings.substr(0, semicolon);
    settings = semicolon == std::string_view::npos ? std::string_view() : settings.substr(semicolon + 1);
    const size_t equals = entry.find('=');
    // Searching from the equals sign on ensures the colon lies after it, so the length computed
    // for the game key cannot wrap below zero. Later colons stay part of the secret key.
    const size_t colon = entry.find(':', equals == std::string_view::npos ? 0 : equals);
    if (equals == std::string_view::npos || colon == std::string_view::npos) continue;
    const std::optional<BuildPlatform> platform = PlatformFromName(entry.substr(0, equals));
    if (!platform) continue;
    keys.push_back({*platform, std::string(entry.substr(equals + 1, colon - equals - 1)),
                    std::string(entry.substr(colon + 1))});
  }
  return keys;
}

std::optional<TqBuildConfig> TqBuildConfig::FromJson(const nlohmann::json& asset, std::string* error) {
  try {
    if (!asset.is_object() || asset.value("type", std::string()) != "TqBuildConfig") {
      if (error) *error = "not a TqBuildConfig asset";
      return std::nullopt;
    }
    TqBuildConfig c;
    // An absent key or a value that is not an array leaves the list empty; an array holding a
    // non-string throws and rejects the asset.
    auto list = [&](const char* key, std::vector<std::string>& out) {
      if (auto it = asset.find(key); it != asset.end() && it->is_array()) out = it->get<std::vector<std::string>>();
    };
    list("scenesToBuild", c.scenesToBuild);
    list("optionalScenesToBuild", c.optionalScenesToBuild);
    list("standaloneScenesToBuild", c.standaloneScenesToBuild);
    // An unreadable platform falls back to Unknown and does not reject the asset.
    if (auto it = asset.find("buildPlatform"); it != asset.end()) c.buildPlatform = ReadPlatform(*it).value_or(BuildPlatform::Unknown);
    if (auto it = asset.find("activeBuildPlatform"); it != asset.end()) {
      c.activeBuildPlatform = ReadPlatform(*it).value_or(BuildPlatform::Unknown);
    }
    // The default covers only an absent key; a null or non-boolean value throws and rejects the
    // asset.
    c.enableProfiler = asset.value("enableProfiler", false);
    if (asset.contains("gameAnalytics")) {
      Log::Warning("TqBuildConfig asset lists analytics keys; they are ignored and belong in the build settings");
    }
    return c;
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

const TqBuildConfig& TqBuildConfig::instance() {
  static std::unique_ptr<TqBuildConfig> held;
  if (held) return *held;
  const std::string path = AssetDirectory::Path() + "/config/TqBuildConfig.json";
  std::optional<TqBuildConfig> config;
  std::string text;
  std::string why;
  if (Files::ReadAll(path, text, &why)) {
    const nlohmann::json asset = nlohmann::json::parse(text, nullptr, false);
    config = asset.is_discarded() ? std::nullopt : FromJson(asset, &why);
    if (!config) Log::Error("Build configuration {} is not usable: {}", path, asset.is_discarded() ? "not JSON" : why);
  } else {
    Log::Error("Build configuration missing: {}", why);
  }
  if (!config) config = TqBuildConfig{};
  // Set after the fallback record is chosen, so the keys are present even when the asset is
  // missing or unusable.
  config->gameAnalytics = ParseAnalyticsKeys(NETCORD_GAME_ANALYTICS_KEYS);
  held = std::make_unique<TqBuildConfig>(std::move(*config));
  return *held;
}

// The pointer leads into gameAnalytics and holds only while that vector is unchanged.
const GameAnalyticsKeys* TqBuildConfig::gameAnalyticsKeysForPlatform(BuildPlatform platform) const {
  for (const GameAnalyticsKeys& keys : gameAnalytics) {
    if (keys.platform == platform) return &keys;
  }
  return nullptr;
}

std::string TqBuildConfig::FacebookAppId() { return ConfigBase::instance().facebookAppId; }

}  // namespace netcord

#pragma once
// Build-time settings: the scene lists for packaging and the analytics keys per platform.
// The lists come from the data asset "TqBuildConfig"; the analytics keys are deployment
// secrets and come only from the build's settings (the CMake cache variable
// NETCORD_GAME_ANALYTICS_KEYS, "GooglePlay=gameKey:secretKey;IOS=gameKey:secretKey"), never
// from a committed file, and are never logged.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace netcord {

enum class BuildPlatform : int32_t { Unknown = 0, GooglePlay = 1, Amazon = 2, IOS = 3, WinPhone8 = 4, Metro = 5 };

struct GameAnalyticsKeys {
  BuildPlatform platform = BuildPlatform::Unknown;
  std::string gameKey;
  std::string secretKey;
};

class TqBuildConfig {
 public:
  std::vector<std::string> scenesToBuild;
  std::vector<std::string> optionalScenesToBuild;
  std::vector<std::string> standaloneScenesToBuild;
  std::vector<GameAnalyticsKeys> gameAnalytics;
  BuildPlatform buildPlatform = BuildPlatform::Unknown;
  bool enableProfiler = false;
  BuildPlatform activeBuildPlatform = BuildPlatform::Unknown;

  // Loaded on first use; an empty record (logged) when the asset is missing.
  static const TqBuildConfig& instance();

  // The first entry for that platform, or none.
  const GameAnalyticsKeys* gameAnalyticsKeysForPlatform(BuildPlatform platform) const;

  // ConfigBase::instance().facebookAppId.
  static std::string FacebookAppId();

  static std::optional<TqBuildConfig> FromJson(const nlohmann::json& asset, std::string* error = nullptr);
  // Reads "Platform=gameKey:secretKey" entries separated by ';'; malformed entries are skipped.
  static std::vector<GameAnalyticsKeys> ParseAnalyticsKeys(std::string_view settings);
  static std::optional<BuildPlatform> PlatformFromName(std::string_view name);
};

}  // namespace netcord

/*
 * Checks how the active configuration is chosen among JSON assets, how a single asset is parsed,
 * and how the promotion period and analytics keys are decided. Tests that depend on which folder
 * is read follow one order: point AssetDirectory at it, call ConfigBase::Unload, then
 * ConfigBase::instance, because a loaded configuration is kept until it is unloaded. The fixture
 * sets this up and undoes it around its tests; tests without it work on in-memory objects, read
 * the shipped assets, or put the folder back by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/device/asset_directory.h"
#include "platform/device/ticks.h"
#include "services/config_base.h"
#include "services/tq_build_config.h"
#include "support/temp_data_dir.h"

namespace netcord {
namespace {

// A folder of configuration assets standing in for the packaged ones.
class ConfigAssets : public ::testing::Test {
 protected:
  ConfigAssets() {
    std::filesystem::create_directories(dir.File("config"));
    AssetDirectory::Override(dir.path());
    // Drops what an earlier test loaded, so the next instance() reads this folder.
    ConfigBase::Unload();
  }
  // The body runs before the member dir is destroyed, so the override is gone before the folder
  // object is.
  ~ConfigAssets() override {
    AssetDirectory::Override("");
    ConfigBase::Unload();
  }
  // Writing an asset does not reload anything: after instance() has been called, Unload is needed
  // before the new text counts.
  void Asset(const std::string& name, const std::string& json) { dir.Write("config/" + name + ".json", json); }

  testing::TempDataDir dir;
};

TEST_F(ConfigAssets, ActiveConfigReplacesConfigOnlyWhenItExists) {
  struct Case {
    const char* activeConfig;
    bool otherExists;
    const char* expectedProvider;
  };
  // In the last row Other.json does exist, and "../config/Other" leads to that same file, yet the
  // base values stay: a path is not accepted as an asset name.
  const Case cases[] = {
      {"", true, "base"},
      {"Missing", true, "base"},
      {"Other", true, "other"},
      {"Other", false, "base"},
      {"../config/Other", true, "base"},
  };
  for (const Case& c : cases) {
    // The rows share one folder. Without this the fourth row would find the Other.json written by
    // the third. Removing a file that is not there is no error, which the first row relies on.
    std::filesystem::remove(dir.File("config/Other.json"));
    Asset("Config", std::string(R"({"type":"ConfigBase","rateProvider":"base","activeConfig":")") + c.activeConfig +
                        R"("})");
    if (c.otherExists) Asset("Other", R"({"type":"ConfigBase","rateProvider":"other","canUseRate":true})");
    ConfigBase::Unload();
    EXPECT_EQ(ConfigBase::instance().rateProvider, c.expectedProvider) << c.activeConfig << " " << c.otherExists;
  }
}

// The "type" field decides, not the file name: Build.json exists and parses, but names another
// type, so the choice falls back to Config and a direct load gives nothing.
TEST_F(ConfigAssets, AnAssetOfAnotherTypeCountsAsMissing) {
  Asset("Config", R"({"type":"ConfigBase","rateProvider":"base","activeConfig":"Build"})");
  Asset("Build", R"({"type":"TqBuildConfig","rateProvider":"wrong"})");
  EXPECT_EQ(ConfigBase::instance().rateProvider, "base");
  EXPECT_FALSE(ConfigBase::LoadAsset("Build"));
}

TEST_F(ConfigAssets, NoConfigAssetGivesAnEmptyConfigurationAndAnError) {
  LogCapture log;
  EXPECT_FALSE(ConfigBase::instance().canUseRate);
  EXPECT_EQ(ConfigBase::instance().suggestionUrl, "");
  // Two instance() calls but one error line: the empty configuration is kept after the first call,
  // not looked for again.
  EXPECT_EQ(log.Count("\"Config\" is missing"), 1);
}

TEST_F(ConfigAssets, TheShippedConfigLoads) {
  AssetDirectory::Override("");
  ConfigBase::Unload();
  // Opened before instance(), since loading happens inside that call and its problems would
  // otherwise go uncounted.
  LogCapture log;
  const ConfigBase& config = ConfigBase::instance();
  EXPECT_EQ(log.Problems(), 0);
  EXPECT_FALSE(config.inAppAdsName.empty());
  EXPECT_FALSE(config.suggestionUrl.empty());
  EXPECT_EQ(TqBuildConfig::FacebookAppId(), config.facebookAppId);
}

TEST(ConfigBase, FieldsAreReadFromJsonAndMistypedValuesRefuseTheAsset) {
  const auto config = ConfigBase::FromJson(nlohmann::json::parse(R"({
    "type": "ConfigBase", "inAppAdsName": "ads", "canUseRate": true, "gameCenterAvailable": true,
    "promoItems": [{"packageName": "com.x", "iconName": "x.png"}], "promotionMessage": "Hi"})"));
  ASSERT_TRUE(config);
  EXPECT_EQ(config->inAppAdsName, "ads");
  EXPECT_TRUE(config->canUseRate);
  EXPECT_TRUE(config->gameCenterAvailable);
  ASSERT_EQ(config->promoItems.size(), 1u);
  EXPECT_EQ(config->promoItems[0].iconName, "x.png");
  // The item in the JSON has no badgeName; an absent field reads as empty and does not refuse the
  // asset.
  EXPECT_EQ(config->promoItems[0].badgeName, "");
  std::string why;
  // A string is not converted to a bool: one mistyped value refuses the whole asset, and the
  // reason goes to why.
  EXPECT_FALSE(ConfigBase::FromJson(nlohmann::json::parse(R"({"type":"ConfigBase","canUseRate":"yes"})"), &why));
  EXPECT_FALSE(why.empty());
}

// Both ends are exclusive: start + 1 and end - 1 are promoted, start and end themselves are not.
TEST(ConfigBase, PromotedUsersAreCreatedStrictlyInsideThePeriod) {
  const int64_t start = *Ticks::FromCivil({2015, 12, 24, 18, 0, 0, 0});
  const int64_t end = *Ticks::FromCivil({2015, 12, 26, 6, 0, 0, 0});
  struct Case {
    const char* what;
    bool enabled;
    const char* start;
    const char* end;
    int64_t created;
    bool promoted;
  };
  const Case cases[] = {
      {"inside, ISO dates", true, "2015-12-24T18:00:00", "2015-12-26T06:00:00", start + 1, true},
      {"inside, en-US dates", true, "12/24/2015 6:00:00 PM", "12/26/2015 6:00:00 AM", end - 1, true},
      {"exactly at the start", true, "12/24/2015 6:00:00 PM", "12/26/2015 6:00:00 AM", start, false},
      {"exactly at the end", true, "2015-12-24T18:00:00", "2015-12-26T06:00:00", end, false},
      {"before", true, "2015-12-24T18:00:00", "2015-12-26T06:00:00", start - Ticks::kPerDay, false},
      {"switched off", false, "2015-12-24T18:00:00", "2015-12-26T06:00:00", start + 1, false},
      {"unparsable start", true, "Christmas", "2015-12-26T06:00:00", start + 1, false},
      {"empty end", true, "2015-12-24T18:00:00", "", start + 1, false},
  };
  for (const Case& c : cases) {
    ConfigBase config;
    config.noAdsOnPromotionDay = c.enabled;
    config.promotionStart = c.start;
    config.promotionEnd = c.end;
    LogCapture log;
    EXPECT_EQ(config.isPromotedUser(c.created), c.promoted) << c.what;
    // The three log lines appear only when the switch is on and both dates parse. The last three
    // rows fail one of these each, so they expect false and silence.
    const bool decided = c.enabled && Ticks::Parse(c.start) && Ticks::Parse(c.end);
    EXPECT_EQ(log.Lines().size(), decided ? 3u : 0u) << c.what;
    if (decided) {
      // One expected text serves both date notations, so the line must be printed from the parsed
      // value and not copied from the field.
      EXPECT_TRUE(log.Has("start 12/24/2015 6:00:00 PM end 12/26/2015 6:00:00 AM")) << c.what;
      EXPECT_TRUE(log.Has("Creation time " + Ticks::ToText(c.created))) << c.what;
      EXPECT_TRUE(log.Has(std::string("Is promote ") + (c.promoted ? "True" : "False"))) << c.what;
    }
  }
}

TEST(TqBuildConfig, AnalyticsKeysComeFromTheBuildSettingsFirstMatchWins) {
  TqBuildConfig config;
  config.gameAnalytics =
      TqBuildConfig::ParseAnalyticsKeys("GooglePlay=g1:s1;Broken;IOS=g2:s2;GooglePlay=g3:s3;Nowhere=a:b;Amazon=:");
  // Six entries go in and four records come out: a bad entry is left out without stopping the ones
  // after it. GooglePlay is listed twice, and the lookup below gives g1:s1, not g3:s3.
  ASSERT_EQ(config.gameAnalytics.size(), 4u);
  const GameAnalyticsKeys* play = config.gameAnalyticsKeysForPlatform(BuildPlatform::GooglePlay);
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->gameKey, "g1");
  EXPECT_EQ(play->secretKey, "s1");
  EXPECT_EQ(config.gameAnalyticsKeysForPlatform(BuildPlatform::IOS)->secretKey, "s2");
  // A platform without a record gives null, so callers have to check before reading the keys.
  EXPECT_EQ(config.gameAnalyticsKeysForPlatform(BuildPlatform::Metro), nullptr);
}

// One record per build: the desktop has no store, so its record never offers the rating
// prompt; the store build's does, and names its provider.
TEST(ConfigBase, TheDesktopBuildOffersNoRatingPromptAndTheStoreBuildDoes) {
  ConfigBase::Unload();
  // Taken before the override, because the store build's folder is addressed relative to the
  // shipped one.
  const std::string shipped = AssetDirectory::Path();
  EXPECT_FALSE(ConfigBase::instance().canUseRate);
  EXPECT_EQ(ConfigBase::instance().rateProvider, "");

  AssetDirectory::Override(shipped + "/builds/android");
  ConfigBase::Unload();
  EXPECT_TRUE(ConfigBase::instance().canUseRate);
  EXPECT_EQ(ConfigBase::instance().rateProvider, "GooglePlay");
  EXPECT_EQ(ConfigBase::instance().inAppAdsName, "netcord");
  // No fixture cleans up here. The checks above are EXPECTs, which carry on after a failure, so
  // this is still reached and later tests get the shipped folder.
  AssetDirectory::Override("");
  ConfigBase::Unload();
}

TEST(TqBuildConfig, TheShippedAssetCarriesScenesButNoKeys) {
  const TqBuildConfig& config = TqBuildConfig::instance();
  EXPECT_FALSE(config.scenesToBuild.empty());
  EXPECT_EQ(config.activeBuildPlatform, BuildPlatform::GooglePlay);
  // The asset stores the platform as a number, here 3 for IOS, so renumbering the enum would
  // change what existing assets mean.
  const auto fromAsset = TqBuildConfig::FromJson(nlohmann::json::parse(R"({"type":"TqBuildConfig","buildPlatform":3})"));
  ASSERT_TRUE(fromAsset);
  EXPECT_EQ(fromAsset->buildPlatform, BuildPlatform::IOS);
  EXPECT_TRUE(fromAsset->gameAnalytics.empty());
}

}  // namespace
}  // namespace netcord

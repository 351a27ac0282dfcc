#pragma once
// A headless engine with the ad bundle on it, a fresh data directory, the network up, the clock
// standing still, and downloads allowed to a loopback test server.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/backend/headless/headless_backend.h"
#include "platform/device/asset_directory.h"
#include "platform/device/clock.h"
#include "platform/device/network_state.h"
#include "platform/device/ticks.h"
#include "platform/engine/engine.h"
#include "promo/ad_bundle.h"
#include "promo/in_app_ad_log.h"
#include "services/config_base.h"
#include "services/tq_support_menu.h"
#include "support/temp_data_dir.h"

namespace netcord::testing {

struct RecordingListener : AdBundleLoadingListener {
  int started = 0;
  int completed = 0;
  std::shared_ptr<const WebRequest> request;
  void OnRequestStarted(std::shared_ptr<const WebRequest> r) override {
    ++started;
    request = std::move(r);
  }
  void OnBundleLoadingComplete() override { ++completed; }
};

// Store pages opened by clicks, and a network switch of its own.
struct RecordingStore : TqSupportMenu {
  std::vector<std::string> opened;
  bool connected = true;
  void OpenStoreUrl(const std::string& packageName, const std::string& provider) override {
    opened.push_back("app:" + packageName + "@" + provider);
  }
  void OpenPublisherStoreUrl(const std::string& publisherName, const std::string& provider) override {
    opened.push_back("publisher:" + publisherName + "@" + provider);
  }
  bool isNetworkConnected() override { return connected; }
};

// The store build's configuration record in place of the desktop's, which names no store: the
// store pages the ads open are the store's the record names. The rest of the packaged
// configuration as shipped.
class StoreBuildConfig {
 public:
  StoreBuildConfig() {
    const std::filesystem::path shipped = AssetDirectory::Path();
    std::string pattern = (std::filesystem::temp_directory_path() / "netcord-assets-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    EXPECT_FALSE(path_.empty());
    std::filesystem::copy(shipped / "config", path_ / "config", std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(shipped / "builds" / "android" / "config" / "Config.json", path_ / "config" / "Config.json",
                               std::filesystem::copy_options::overwrite_existing);
    AssetDirectory::Override(path_.string());
    ConfigBase::Unload();
  }
  ~StoreBuildConfig() {
    AssetDirectory::Override("");
    ConfigBase::Unload();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  StoreBuildConfig(const StoreBuildConfig&) = delete;
  StoreBuildConfig& operator=(const StoreBuildConfig&) = delete;

 private:
  std::filesystem::path path_;
};

class AdBundleFixture : public ::testing::Test {
 protected:
  static constexpr int64_t kNowSeconds = 1'700'000'000;

  AdBundleFixture() : dir(false) {
    NetworkState::SetAnswerForTests(true);
    Clock::Freeze(Ticks::FromUnixSeconds(kNowSeconds));
    InAppAdLog::ResetInstance();
    AdBundle::requestOptions().allowLoopbackHttp = true;
  }
  ~AdBundleFixture() override {
    AdBundle::SetPublisherServer(std::nullopt);
    AdBundle::requestOptions() = WebRequestOptions{};
    NetworkState::SetAnswerForTests(std::nullopt);
    Clock::Freeze(std::nullopt);
    InAppAdLog::ResetInstance();
  }

  AdBundle& ads() { return *AdBundle::Instance(engine); }
  // Frames (with a breath for the server thread) until the listener has been told.
  bool RunUntilComplete(const RecordingListener& listener, long maxFrames = 20000) {
    return backend.RunUntil(
        [&] {
          if (listener.completed > 0) return true;
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          return false;
        },
        maxFrames);
  }
  // Frames (with a breath for the server thread) until no download runs.
  // A loaded machine (sanitizers, parallel tests) can take seconds to answer on loopback: the frame
  // budget only guards against a request that never ends, about a minute of real time.
  bool RunUntilIdle(long maxFrames = 300000) {
    AdBundle& bundle = ads();
    return backend.RunUntil(
        [&] {
          if (!bundle.inRequest) return true;
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          return false;
        },
        maxFrames);
  }
  void SetClockSeconds(int64_t seconds) { Clock::Freeze(Ticks::FromUnixSeconds(seconds)); }

  TempDataDir dir;
  Engine engine;
  HeadlessBackend backend{engine};
};

}  // namespace netcord::testing

#pragma once
// The cross-promotion catalogue: the bundle of ads in use, its refresh from the publisher's
// endpoint, the cached archive, the built-in default, and the impressions and clicks of ads.
// One per engine, on a persistent object "AdBundle" (AdBundle::Instance(engine)).
//
// Every frame the countdown to the next poll runs down by the frame's real time (the poll is
// about the network, not the game clock); at 0 or below it restarts at 30 s and a refresh is
// tried, so the first frame of the bundle's life tries one at once. A refresh that is due starts
// the download routine, which waits on the web request a frame at a time on the main thread and
// never blocks it. Each TryToRefreshBundle ends in exactly one OnBundleLoadingComplete of its
// listener; a listener that is gone by then (a scene that ended) is skipped.
//
// What arrives is refused unless every part of it passes AdBundleReader's checks; a refused
// download leaves the bundle in use and the cached archive as they were.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/web_request.h"
#include "promo/ad_records.h"
#include "promo/bundle.h"
#include "services/behaviour_singleton.h"

namespace netcord {

class TqSupportMenu;

class AdBundleLoadingListener {
 public:
  virtual ~AdBundleLoadingListener() = default;
  virtual void OnRequestStarted(std::shared_ptr<const WebRequest> request) = 0;
  virtual void OnBundleLoadingComplete() = 0;

 private:
  friend class AdBundle;
  // Expires with the listener, so that a download that outlives it does not call it.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class AdBundle : public BehaviourSingleton<AdBundle> {
 public:
  using Bundle = netcord::Bundle;

  static constexpr std::string_view adsTextureAtlasFilename = "ads.txt";
  static constexpr std::string_view adsTextureFilename = "ads.png";
  static constexpr std::string_view adsConfigFilename = "config.bytes";
  static constexpr std::string_view adsResourcesName = "ads";
  static constexpr std::string_view kEndpointPath = "/inappads/adbundle.php";
  static constexpr float minimalTimeBetweenPolls = 30.0f;  // real seconds
  static constexpr int64_t kDefaultPollSeconds = 43200;

  bool useFastCache = false;
  bool inRequest = false;
  float timeToNextPoll = 0.0f;  // real seconds

  // The bundle in use, loaded on first call: fast cache, cached archive, built-in default.
  const Bundle& GetBundle();
  bool hasBundle() const { return bundle_.has_value(); }
  // Counts the bundles taken into use; an atlas made from an older one is out of date.
  long bundleGeneration() const { return generation_; }

  void TryToRefreshBundle(bool force, AdBundleLoadingListener* listener);
  void ReportShownAds(const std::vector<AdConfigModel>& ads);
  void ReportAdClick(const AdConfigModel& ad);
  static float GetWeight(const AdConfigModel& ad);
  int32_t columnsTip() const;
  std::string getCampaignName() const;

  virtual std::string GetAdBundleName();
  virtual bool isNetworkAvailable();
  virtual void AnaliticReportAdShown(const AdConfigModel& ad);
  // Opens the ad's store page; true when the click counts (the network is up).
  virtual bool AdClick(const AdConfigModel& ad);

  // The publisher's endpoint: the configured server (ConfigBase adBundleServer, or the one given
  // with SetPublisherServer) followed by kEndpointPath; empty when no server is configured.
  static std::string PublisherEndpoint();
  // `--ad-endpoint`: replaces the configured server for this run; none returns to it.
  static void SetPublisherServer(std::optional<std::string> server);
  // How downloads are made (caps and timeouts; tests allow plain http to loopback).
  static WebRequestOptions& requestOptions();
  // The store bridge clicks go through (tests put a recording one in its place).
  TqSupportMenu* supportMenu = nullptr;

  void Update() override;

  // The files of the bundle named `name` in the data directory.
  static std::string ArchivePath(const std::string& name);

 private:
  Routine Download(std::string address, AdBundleLoadingListener* listener, std::weak_ptr<int> alive,
                   int32_t archiveTime);
  std::optional<Bundle> LoadFastCache(const std::string& name);
  std::optional<Bundle> LoadCachedArchive(const std::string& name);
  Bundle LoadBuiltIn(const std::string& name);
  void WriteFastCache(const std::string& name, const Bundle& bundle);
  static void Complete(AdBundleLoadingListener* listener, const std::weak_ptr<int>& alive);
  static void Started(AdBundleLoadingListener* listener, const std::weak_ptr<int>& alive,
                      std::shared_ptr<const WebRequest> request);
  TqSupportMenu& menu();

  std::optional<Bundle> bundle_;
  long generation_ = 0;
};

}  // namespace netcord

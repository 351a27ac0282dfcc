/*
 * Supplies the ad bundle from the first source that loads, counts impressions and clicks, and
 * refreshes the bundle from a server. GetBundle fills bundle_ on first use; a download that parses
 * replaces it in memory first and on disk afterwards, and generation_ rises with each replacement.
 * Update paces the attempts, TryToRefreshBundle decides whether one is due and Download carries it
 * out, while inRequest keeps a second transfer from starting. A listener that is still alive is
 * told when its attempt ends, whatever the outcome.
 */
#include "promo/ad_bundle.h"

#include <exception>

#include "platform/base/log.h"
#include "platform/device/clock.h"
#include "platform/device/files.h"
#include "platform/toolkit/png_codec.h"
#include "platform/toolkit/ui_canvas.h"
#include "promo/ad_bundle_reader.h"
#include "promo/ads_proto_serializer.h"
#include "promo/in_app_ad_log.h"
#include "promo/in_app_ads_config.h"
#include "services/analytics.h"
#include "services/config_base.h"
#include "services/tq_support_menu.h"

namespace netcord {

namespace {

// Unset means the configured server applies. A set but empty string is a different state: it wins
// over the config and leaves no endpoint.
std::optional<std::string>& ServerOverride() {
  static std::optional<std::string> server;
  return server;
}

// Whole seconds since 1970 on the device's local clock, as the ad log counts them.
int32_t NowSeconds() { return int32_t(Clock::LocalUnixSeconds()); }

std::string InternalPath() { return TqSupportMenu::instance().GetInternalPath(); }

}  // namespace

// --- settings

std::string AdBundle::PublisherEndpoint() {
  std::string server = ServerOverride() ? *ServerOverride() : ConfigBase::instance().adBundleServer;
  if (server.empty()) return {};
  while (!server.empty() && server.back() == '/') server.pop_back();
  // Trailing slashes are gone by now, so a server written with or without them gives the same
  // address.
  return server + std::string(kEndpointPath);
}

// Passing nullopt brings the configured server back. The value is shared by the whole process and
// read anew at each refresh.
void AdBundle::SetPublisherServer(std::optional<std::string> server) { ServerOverride() = std::move(server); }

// One set of options for all downloads; a change made through the reference applies to requests
// created after it.
WebRequestOptions& AdBundle::requestOptions() {
  static WebRequestOptions options;
  return options;
}

std::string AdBundle::ArchivePath(const std::string& name) { return InternalPath() + "/" + name + ".zip"; }

TqSupportMenu& AdBundle::menu() { return supportMenu ? *supportMenu : TqSupportMenu::instance(); }

// --- overridable operations

std::string AdBundle::GetAdBundleName() { return ConfigBase::instance().inAppAdsName; }
bool AdBundle::isNetworkAvailable() { return menu().isNetworkConnected(); }
void AdBundle::AnaliticReportAdShown(const AdConfigModel& ad) {
  Analytics::instance(engine()).ReportAdShow(getCampaignName(), ad.actionLink.value_or(""));
}

// The result is the network state after the link was handed over, not proof that a store page
// opened. ReportAdClick counts the click only when it is true.
bool AdBundle::AdClick(const AdConfigModel& ad) {
  const std::string& provider = ConfigBase::instance().rateProvider;
  if (ad.linkType == ActionLinkType::PublisherLink) {
    menu().OpenPublisherStoreUrl(ad.actionLink.value_or(""), provider);
  } else {
    menu().OpenStoreUrl(ad.actionLink.value_or(""), provider);
  }
  return isNetworkAvailable();
}

// --- the bundle in use

const AdBundle::Bundle& AdBundle::GetBundle() {
  // The reference points into bundle_, which a finished download overwrites in place, so parts of
  // it must not be held across a refresh; generation_ tells that it changed.
  if (bundle_) return *bundle_;
  const std::string name = GetAdBundleName();
  std::optional<Bundle> found;
  if (useFastCache) found = LoadFastCache(name);
  if (!found) found = LoadCachedArchive(name);
  // This last source returns a bundle even when its assets are missing, so the dereference below
  // is valid.
  if (!found) found = LoadBuiltIn(name);
  bundle_ = std::move(found);
  ++generation_;
  return *bundle_;
}

std::optional<AdBundle::Bundle> AdBundle::LoadFastCache(const std::string& name) {
  const std::string stem = InternalPath() + "/" + name;
  const std::string png = stem + std::string(adsTextureFilename), text = stem + std::string(adsTextureAtlasFilename),
                    config = stem + std::string(adsConfigFilename);
  // The three files only make sense together; if one is absent, GetBundle moves on to the archive.
  if (!Files::Exists(png) || !Files::Exists(text) || !Files::Exists(config)) return std::nullopt;
  std::string pngBytes, textBytes, configBytes, why;
  if (!Files::ReadAll(png, pngBytes, &why, AdBundleReader::kMaxEntryBytes) ||
      !Files::ReadAll(text, textBytes, &why, AdBundleReader::kMaxEntryBytes) ||
      !Files::ReadAll(config, configBytes, &why, AdBundleReader::kMaxEntryBytes)) {
    Log::Warning("Ad bundle fast cache unreadable ({}); not used", why);
    return std::nullopt;
  }
  BundleReadResult read = AdBundleReader::ReadParts(pngBytes, textBytes, configBytes);
  if (!read.ok) {
    Log::Warning("Ad bundle fast cache refused ({}); not used", read.error);
    return std::nullopt;
  }
  return std::move(read.bundle);
}

std::optional<AdBundle::Bundle> AdBundle::LoadCachedArchive(const std::string& name) {
  const std::string path = ArchivePath(name);
  if (!Files::Exists(path)) return std::nullopt;
  std::string bytes, why;
  if (!Files::ReadAll(path, bytes, &why, AdBundleReader::kMaxArchiveBytes)) {
    Log::Warning("Cached ad bundle {} unreadable ({}); the built-in one is used", path, why);
    return std::nullopt;
  }
  BundleReadResult read = AdBundleReader::ReadArchive(bytes);
  if (!read.ok) {
    Log::Warning("Cached ad bundle {} refused ({}); the built-in one is used", path, read.error);
    return std::nullopt;
  }
  Log::Info("AdBundle loaded from Cache");
  return std::move(read.bundle);
}

AdBundle::Bundle AdBundle::LoadBuiltIn(const std::string& name) {
  Bundle bundle;
  std::optional<InAppAdsConfig> config = InAppAdsConfig::LoadAsset(name);
  // A missing config gives an empty model instead of a failure, and a missing image or text just
  // leaves that part unset.
  bundle.model = config ? config->toProtoModel() : InAppAdsModel{};
  const UiCanvas* canvas = engine().FindSystem<UiCanvas>();
  const std::filesystem::path directory = canvas ? canvas->assetDirectory() : UiCanvas::DefaultAssetDirectory();
  const std::string resource(adsResourcesName);
  std::string png, text, why;
  if (Files::ReadAll((directory / (resource + ".png")).string(), png, &why, AdBundleReader::kMaxEntryBytes)) {
    UiImage image;
    if (AdBundleReader::DecodeImage(png, image, why)) bundle.texture = std::move(image);
  }
  if (!bundle.texture) Log::Warning("Built-in ad image \"{}\" is missing ({}); the ads have no icons", resource, why);
  if (Files::ReadAll((directory / (resource + ".txt")).string(), text, &why, AdBundleReader::kMaxEntryBytes)) {
    bundle.text = std::move(text);
  }
  return bundle;
}

// Reads only what is already loaded and does not trigger a load, so it is 0 before the first
// GetBundle.
int32_t AdBundle::columnsTip() const { return bundle_ && bundle_->model ? bundle_->model->columnsTip : 0; }

std::string AdBundle::getCampaignName() const {
  if (bundle_ && bundle_->model && bundle_->model->campaignName && !bundle_->model->campaignName->empty()) {
    return *bundle_->model->campaignName;
  }
  return "camp";
}

// --- impressions and clicks

float AdBundle::GetWeight(const AdConfigModel& ad) {
  InAppAdLog::Instance().LogForAd(ad);
  return ad.weight;
}

void AdBundle::ReportShownAds(const std::vector<AdConfigModel>& ads) {
  InAppAdLog& log = InAppAdLog::Instance();
  for (const AdConfigModel& ad : ads) {
    ++log.LogForAd(ad).timesShown;
    AnaliticReportAdShown(ad);
  }
  // Saved once after the loop, not per ad. An ad listed twice has been counted twice.
  log.Save();
}

void AdBundle::ReportAdClick(const AdConfigModel& ad) {
  // A click made offline is neither logged nor sent to analytics, though the link was already
  // tried.
  if (!AdClick(ad)) return;
  InAppAdLog& log = InAppAdLog::Instance();
  ++log.LogForAd(ad).timesClicked;
  log.Save();
  Analytics::instance(engine()).ReportAdClick(getCampaignName(), ad.actionLink.value_or(""));
}

// --- refresh

void AdBundle::Complete(AdBundleLoadingListener* listener, const std::weak_ptr<int>& alive) {
  // The listener is a raw pointer that may be gone when a download ends. The expired token reveals
  // that without touching the object.
  if (!listener || alive.expired()) return;
  try {
    listener->OnBundleLoadingComplete();
  } catch (const std::exception& e) {
    Log::Warning("Ad bundle listener failed: {}", e.what());
  } catch (...) {
    Log::Warning("Ad bundle listener failed");
  }
}

// Exceptions stop here because Download calls this with inRequest already true; one that escaped
// would leave the flag set and block later refreshes.
void AdBundle::Started(AdBundleLoadingListener* listener, const std::weak_ptr<int>& alive,
                       std::shared_ptr<const WebRequest> request) {
  if (!listener || alive.expired()) return;
  try {
    listener->OnRequestStarted(std::move(request));
  } catch (const std::exception& e) {
    Log::Warning("Ad bundle listener failed: {}", e.what());
  } catch (...) {
    Log::Warning("Ad bundle listener failed");
  }
}

void AdBundle::TryToRefreshBundle(bool force, AdBundleLoadingListener* listener) {
  // The token is taken now, while the caller's pointer is still good; reading alive_ after the
  // wait could touch a destroyed listener.
  const std::weak_ptr<int> alive = listener ? std::weak_ptr<int>(listener->alive_) : std::weak_ptr<int>();
  if (!isNetworkAvailable()) {
    Complete(listener, alive);
    return;
  }
  const int32_t now = NowSeconds();
  const int64_t lastPoll = InAppAdLog::Instance().lastSuccessfullPollUnixTimestamp();
  const Bundle& bundle = GetBundle();
  int64_t interval = kDefaultPollSeconds;
  std::string endpoint = PublisherEndpoint();
  if (bundle.model) {
    interval = bundle.model->secondsTillPoll;
    // The bundle's own address replaces the configured one whole, without kEndpointPath being
    // added.
    if (bundle.model->serverURL && !bundle.model->serverURL->empty()) endpoint = *bundle.model->serverURL;
  }
  // With an interval of 3600 and a last poll at 10000, a call at 12000 stops here and one at 13600
  // goes on. The force flag skips only this test, not the network, endpoint or inRequest checks.
  if (int64_t(now) - lastPoll < interval && !force) {
    Complete(listener, alive);
    return;
  }
  if (endpoint.empty()) {
    Log::Info("No ad-bundle server is configured; the bundle is not refreshed");
    Complete(listener, alive);
    return;
  }
  const std::string name = GetAdBundleName();
  // Zero when there is no cached archive to take a time from.
  const int32_t archiveTime = int32_t(Files::LastWriteUnixSeconds(ArchivePath(name)).value_or(0));
  const std::string address = endpoint + "?app=" + name + "&t=" + std::to_string(archiveTime);
  Log::Info("URL {}", address);
  // A caller arriving during a transfer is completed at once and does not wait for that transfer's
  // result.
  if (inRequest) {
    Complete(listener, alive);
    return;
  }
  StartRoutine(Download(address, listener, alive, archiveTime));
}

Routine AdBundle::Download(std::string address, AdBundleLoadingListener* listener, std::weak_ptr<int> alive,
                           int32_t archiveTime) {
  inRequest = true;
  address += "&t=" + std::to_string(archiveTime);
  std::shared_ptr<WebRequest> request = WebRequest::Get(address, requestOptions());
  Started(listener, alive, request);
  // The request lives in this routine's frame; the condition only borrows it.
  WebRequest* transfer = request.get();
  co_await WaitUntil{[transfer] { return transfer->Poll(); }};
  // Cleared before the result is examined, so each exit below leaves the way open for the next
  // refresh.
  inRequest = false;

  const std::string& error = request->error();
  // 406 is the server's "your copy is current": a poll that succeeded. Judged by the status
  // itself: a transport error's text may hold the digits too (a refused port 14061).
  if (error.empty() || request->responseCode() == 406) {
    // Set before the archive is parsed, so a body refused below still waits out the poll interval.
    // Other errors leave the time alone, and the next attempt is not held back by it.
    InAppAdLog::Instance().setLastSuccessfullPollUnixTimestamp(NowSeconds());
  }
  if (!error.empty()) {
    Log::Error("Error {}", error);
    Complete(listener, alive);
    co_return;
  }
  const std::string name = GetAdBundleName();
  BundleReadResult read = AdBundleReader::ReadArchive(request->body());
  if (!read.ok) {
    Log::Warning("Downloaded ad bundle refused ({}); the bundle in use stays", read.error);
    Complete(listener, alive);
    co_return;
  }
  // Replaced only after a full parse, so a bad download costs nothing. A failed write below loses
  // just the cached copy, and this session keeps the new bundle.
  bundle_ = std::move(read.bundle);
  ++generation_;
  std::string why;
  if (!Files::WriteAtomic(ArchivePath(name), request->body(), &why)) {
    Log::Warning("Downloaded ad bundle is in use but not cached: {}", why);
    Complete(listener, alive);
    co_return;
  }
  // Comes after the archive write: if that failed, the fast cache, which GetBundle tries first, is
  // left as it was.
  if (useFastCache) WriteFastCache(name, *bundle_);
  Log::Info("Successfull loading of AdBundle");
  Complete(listener, alive);
}

void AdBundle::WriteFastCache(const std::string& name, const Bundle& bundle) {
  const std::string stem = InternalPath() + "/" + name;
  std::vector<uint8_t> png = bundle.texture ? PngCodec::Encode(*bundle.texture) : std::vector<uint8_t>();
  std::string config;
  if (bundle.model) AdsProtoSerializer::Serialize(*bundle.model, config);
  std::string why;
  // The chain stops at the first failed write, so the logged reason belongs to that file. Parts
  // the bundle lacks are written as empty content.
  const bool ok =
      Files::WriteAtomic(stem + std::string(adsTextureFilename), std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), &why) &&
      Files::WriteAtomic(stem + std::string(adsTextureAtlasFilename), bundle.text.value_or(""), &why) &&
      Files::WriteAtomic(stem + std::string(adsConfigFilename), config, &why);
  if (!ok) Log::Warning("Ad bundle fast cache not written: {}", why);
}

// --- polling

void AdBundle::Update() {
  if (timeToNextPoll <= 0.0f) {
    // Rearmed before the attempt, so one that ends early also waits the full pause. The countdown
    // uses unscaled time and does not slow down with the game.
    timeToNextPoll = minimalTimeBetweenPolls;
    TryToRefreshBundle(false, nullptr);
  }
  timeToNextPoll -= engine().clock().unscaledDeltaTime();
}

}  // namespace netcord

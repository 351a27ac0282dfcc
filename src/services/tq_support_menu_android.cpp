/*
 * Turns the game's support requests into named calls on one Android-side object, whose handle is
 * held for the menu's lifetime. Create finds that object; from then on a handle of 0 marks a game
 * that is not running on Android, and each method tests it before touching the bridge. Without the
 * object, queries give the base class's or a neutral answer and actions do nothing. Feedback and
 * bug reports are first built into a web address, which is all the Android side receives.
 */
#include "services/tq_support_menu_android.h"

#include "platform/base/log.h"
#include "platform/device/device_settings.h"
#include "services/config_base.h"

namespace netcord {

// Off Android the result is a usable menu with handle 0; nullptr means only that the lookup failed
// on Android. The constructor is private, so std::make_unique cannot be used here.
std::unique_ptr<TqSupportMenuAndroid> TqSupportMenuAndroid::Create(AndroidBridge& bridge, bool onAndroid) {
  if (!onAndroid) return std::unique_ptr<TqSupportMenuAndroid>(new TqSupportMenuAndroid(bridge, 0));
  const BridgeRef cls = bridge.FindClass(kBridgeClass);
  if (cls == 0) {
    Log::Error("Support bridge: class {} not found", kBridgeClass);
    return nullptr;
  }
  const BridgeRef object = bridge.CallStaticObject(cls, "instance", {});
  // The class handle serves only the static call, so it is given back before the result is checked
  // and the failure path has nothing left to release.
  bridge.Release(cls);
  if (object == 0) {
    Log::Error("Support bridge: {}.instance() gave no object", kBridgeClass);
    return nullptr;
  }
  return std::unique_ptr<TqSupportMenuAndroid>(new TqSupportMenuAndroid(bridge, object));
}

TqSupportMenuAndroid::~TqSupportMenuAndroid() {
  if (bridgeObject != 0) bridge_.Release(bridgeObject);
}

// Trailing separators are cut but a lone "/" is kept: "/data/game//" becomes "/data/game", while
// "/" and an empty answer pass through unchanged.
std::string TqSupportMenuAndroid::GetInternalPath() {
  if (bridgeObject == 0) return TqSupportMenu::GetInternalPath();
  std::string path = bridge_.CallString(bridgeObject, "getInternalPath", {});
  // Callers append "/" and a file name.
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string TqSupportMenuAndroid::appUrl(const std::string& buildType, bool webFormat) {
  if (bridgeObject == 0) return {};
  return bridge_.CallString(bridgeObject, "getStoreUrl", {buildType, webFormat});
}

bool TqSupportMenuAndroid::isAppInstalled(const std::string& appId) {
  if (bridgeObject == 0) return false;
  return bridge_.CallBool(bridgeObject, "isAppInstalled", {appId});
}

void TqSupportMenuAndroid::showRateApp(const std::string& rateProvider) {
  if (bridgeObject != 0) bridge_.CallVoid(bridgeObject, "showRateApp", {rateProvider});
}

void TqSupportMenuAndroid::OpenStoreUrl(const std::string& packageName, const std::string& provider) {
  if (bridgeObject != 0) bridge_.CallVoid(bridgeObject, "openStoreUrl", {packageName, provider});
}

void TqSupportMenuAndroid::OpenPublisherStoreUrl(const std::string& publisherName, const std::string& provider) {
  if (bridgeObject != 0) bridge_.CallVoid(bridgeObject, "openPublisherStoreUrl", {publisherName, provider});
}

void TqSupportMenuAndroid::showFacebookLike() {
  if (bridgeObject != 0) bridge_.CallVoid(bridgeObject, "showFacebookLike", {});
}

bool TqSupportMenuAndroid::canConfirmLike() { return bridgeObject != 0 || TqSupportMenu::canConfirmLike(); }

bool TqSupportMenuAndroid::isNetworkConnected() {
  if (bridgeObject == 0) return TqSupportMenu::isNetworkConnected();
  // The offline setting overrides the device's own answer, and is consulted only when there is a
  // bridge object.
  if (DeviceSettings::Current().offline) return false;
  return bridge_.CallBool(bridgeObject, "isNetworkConnected", {});
}

bool TqSupportMenuAndroid::isWifiConnected() {
  if (bridgeObject == 0) return true;
  return bridge_.CallBool(bridgeObject, "isWifiConnected", {});
}

std::string TqSupportMenuAndroid::GetSystemLocale() {
  if (bridgeObject == 0) return {};
  return bridge_.CallString(bridgeObject, "getSystemLocale", {});
}

void TqSupportMenuAndroid::SubmitFeedback(const std::string& playerName, const std::string& appName,
                                          const std::string& pid) {
  if (bridgeObject == 0) return;
  const std::string address = FeedbackAddress(ConfigBase::instance().suggestionUrl, playerName, appName, pid);
  bridge_.CallVoid(bridgeObject, "showFeedbackWebPage", {address});
}

void TqSupportMenuAndroid::SubmitBugReport(const std::string& playerName, const std::string& appName,
                                           const std::string& pid) {
  if (bridgeObject == 0) return;
  // Opens the same kind of page as SubmitFeedback; only the configured base address tells the two
  // apart.
  const std::string address = FeedbackAddress(ConfigBase::instance().bugReportUrl, playerName, appName, pid);
  bridge_.CallVoid(bridgeObject, "showFeedbackWebPage", {address});
}

}  // namespace netcord

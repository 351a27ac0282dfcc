#pragma once
// TqSupportMenu on Android: every operation goes to the Android-side object returned by the
// static "instance" of "com.quillfern.hostutil.SupportMenu". Where the game does not run on
// Android it keeps no bridge object and answers as the base class (or as the table of neutral
// answers: no store URL, nothing installed, Wi-Fi assumed).

#include <memory>

#include "platform/device/android_bridge.h"
#include "services/tq_support_menu.h"

namespace netcord {

class TqSupportMenuAndroid : public TqSupportMenu {
 public:
  static constexpr std::string_view kBridgeClass = "com.quillfern.hostutil.SupportMenu";

  // With `onAndroid`, looks up the bridge object (and lets go of the class handle); none when
  // the Android side does not answer, so that the caller can try again later. `bridge` must
  // outlive the menu.
  static std::unique_ptr<TqSupportMenuAndroid> Create(AndroidBridge& bridge, bool onAndroid);
  ~TqSupportMenuAndroid() override;

  // The Android-side object, 0 when not on Android.
  BridgeRef bridgeObject = 0;

  std::string GetInternalPath() override;
  std::string appUrl(const std::string& buildType, bool webFormat) override;
  bool isAppInstalled(const std::string& appId) override;
  void showRateApp(const std::string& rateProvider) override;
  void OpenStoreUrl(const std::string& packageName, const std::string& provider) override;
  void OpenPublisherStoreUrl(const std::string& publisherName, const std::string& provider) override;
  void showFacebookLike() override;
  // The Android side reports a completed like.
  bool canConfirmLike() override;
  bool isNetworkConnected() override;
  bool isWifiConnected() override;
  std::string GetSystemLocale() override;
  void SubmitFeedback(const std::string& playerName, const std::string& appName, const std::string& pid) override;
  void SubmitBugReport(const std::string& playerName, const std::string& appName, const std::string& pid) override;

 private:
  TqSupportMenuAndroid(AndroidBridge& bridge, BridgeRef object) : bridgeObject(object), bridge_(bridge) {}
  AndroidBridge& bridge_;
};

}  // namespace netcord

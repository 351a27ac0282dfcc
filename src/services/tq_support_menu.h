#pragma once
// The game's one door to the device and its app store: network state, the rating page, store
// pages of other apps, the publisher's social page, installed apps, the feedback and bug-report
// pages, and the directory where the game keeps its files. This base class gives the neutral
// answers of a device without a store; TqSupportMenuAndroid forwards to the Android side.
// Completed ratings and likes come back through TqNotificationCenter.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace netcord {

class TqSupportMenu {
 public:
  static constexpr std::string_view RateSuccessNotification = "Rate.Success";
  static constexpr std::string_view LikeSuccessNotification = "Like.Success";

  virtual ~TqSupportMenu() = default;

  // The one bridge, created on first use: the Android form, which talks to the Android side only
  // when the game runs there.
  static TqSupportMenu& instance();
  // Tests answer with a menu of their own (the Android form over a recording Android side, say)
  // until they hand back null; the game never calls this, so a device keeps its own bridge.
  static void SetInstanceForTests(TqSupportMenu* menu);

  // Runs work on the platform's user-interface thread when a hook is set, else at once.
  static std::function<void(std::function<void()>)> OnUIThread;
  static void OpenOnUIThread(std::function<void()> callback);

  // An existing, writable directory, without a trailing separator.
  virtual std::string GetInternalPath();
  virtual std::string appUrl(const std::string& buildType, bool webFormat);
  virtual bool isAppInstalled(const std::string& appId);
  virtual void showRateApp(const std::string& rateProvider);
  virtual void OpenStoreUrl(const std::string& packageName, const std::string& provider);
  virtual void OpenPublisherStoreUrl(const std::string& publisherName, const std::string& provider);
  virtual void showFacebookLike();
  // Whether a like of the publisher's page comes back as "Like.Success" (and so can pay coins).
  // A device without the Android side never hears of a like.
  virtual bool canConfirmLike();
  // True only when a network request can be made; never fails (an error answers false).
  virtual bool isNetworkConnected();
  virtual bool isWifiConnected();
  // The device's language and region as the system names them ("de-DE", "fr_CA"); empty when
  // the platform side does not say (the desktop asks its window system instead).
  virtual std::string GetSystemLocale();
  virtual void dissableScreenSleep();
  virtual void SubmitFeedback(const std::string& playerName, const std::string& appName, const std::string& pid);
  virtual void SubmitBugReport(const std::string& playerName, const std::string& appName, const std::string& pid);

  // baseUrl + "?player_name=" + name + "&game=" + app [+ "&player_id=" + pid when pid is not
  // empty], each value percent-encoded as a query component.
  static std::string FeedbackAddress(const std::string& baseUrl, const std::string& playerName,
                                     const std::string& appName, const std::string& pid);
  // Percent-encoding of a URI query value: everything but A-Z a-z 0-9 - _ . ~ becomes %XX
  // (upper-case hex of each UTF-8 byte).
  static std::string EscapeQueryValue(std::string_view value);
};

}  // namespace netcord

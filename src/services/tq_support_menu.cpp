/*
 * Selects the support menu and supplies its neutral behaviour. instance() prefers a test menu,
 * then the Android form, and otherwise a neutral object whose operations mostly do nothing or
 * return empty answers. The address helpers at the end are plain string functions that use no menu
 * state.
 */
#include "services/tq_support_menu.h"

#include "platform/device/android_bridge.h"
#include "platform/device/data_directory.h"
#include "platform/device/network_state.h"
#include "platform/device/runtime_platform.h"
#include "services/tq_support_menu_android.h"

namespace netcord {

// While this is empty, OpenOnUIThread runs callbacks directly on the calling thread.
std::function<void(std::function<void()>)> TqSupportMenu::OnUIThread;

namespace {
// Not owned: whoever sets it keeps the menu alive until it is set back to null.
TqSupportMenu* testInstance = nullptr;
}  // namespace

void TqSupportMenu::SetInstanceForTests(TqSupportMenu* menu) { testInstance = menu; }

TqSupportMenu& TqSupportMenu::instance() {
  if (testInstance) return *testInstance;
  static std::unique_ptr<TqSupportMenu> made;
  if (made) return *made;
  // Stored only once the Android side has answered; a failure is tried again on the next use.
  std::unique_ptr<TqSupportMenuAndroid> menu =
      TqSupportMenuAndroid::Create(AndroidBridge::ForThisDevice(), CurrentRuntimePlatform() == RuntimePlatform::Android);
  if (!menu) {
    // Separate from `made`, so a caller that keeps this reference stays on the neutral menu after
    // a later call finds the Android side.
    static TqSupportMenu neutral;
    return neutral;
  }
  made = std::move(menu);
  return *made;
}

// An empty callback is dropped here, since calling an empty std::function throws.
void TqSupportMenu::OpenOnUIThread(std::function<void()> callback) {
  if (!callback) return;
  if (OnUIThread) {
    OnUIThread(std::move(callback));
  } else {
    callback();
  }
}

std::string TqSupportMenu::GetInternalPath() { return DataDirectory::Path(); }
std::string TqSupportMenu::appUrl(const std::string& buildType, bool webFormat) { return {}; }
bool TqSupportMenu::isAppInstalled(const std::string& appId) { return false; }
void TqSupportMenu::showRateApp(const std::string& rateProvider) {}
void TqSupportMenu::OpenStoreUrl(const std::string& packageName, const std::string& provider) {}
void TqSupportMenu::OpenPublisherStoreUrl(const std::string& publisherName, const std::string& provider) {}
void TqSupportMenu::showFacebookLike() {}
bool TqSupportMenu::canConfirmLike() { return false; }
bool TqSupportMenu::isNetworkConnected() { return NetworkState::IsConnected(); }
bool TqSupportMenu::isWifiConnected() { return true; }

std::string TqSupportMenu::GetSystemLocale() { return {}; }
void TqSupportMenu::dissableScreenSleep() {}
void TqSupportMenu::SubmitFeedback(const std::string& playerName, const std::string& appName, const std::string& pid) {}
void TqSupportMenu::SubmitBugReport(const std::string& playerName, const std::string& appName, const std::string& pid) {}

// Percent-encodes byte by byte, leaving letters, digits and - _ . ~ as they are: "a b" becomes
// "a%20b", and a two-byte UTF-8 character becomes two escapes.
std::string TqSupportMenu::EscapeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (const char ch : value) {
    // Where char is signed, a byte above 127 is negative and its shifted value would index outside
    // kHex.
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

// The base goes in unescaped and must have no query of its own, because "?" is added here. Base
// "B", player "A&B", game "G" and an empty pid give "B?player_name=A%26B&game=G".
std::string TqSupportMenu::FeedbackAddress(const std::string& baseUrl, const std::string& playerName,
                                           const std::string& appName, const std::string& pid) {
  std::string address = baseUrl + "?player_name=" + EscapeQueryValue(playerName) + "&game=" + EscapeQueryValue(appName);
  if (!pid.empty()) address += "&player_id=" + EscapeQueryValue(pid);
  return address;
}

}  // namespace netcord

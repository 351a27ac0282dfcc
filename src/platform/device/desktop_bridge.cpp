/*
 * Answers the bridge calls from fixed references and a few local checks. A caller goes from
 * FindClass to the class reference 1, then through the static method "instance" to the object
 * reference 2, which CallBool and CallString require. Unknown names and references fall through to
 * 0, false or an empty string, and the arguments are never read.
 */
#include "platform/device/desktop_bridge.h"

#include "platform/base/log.h"
#include "platform/device/data_directory.h"
#include "platform/device/network_state.h"

namespace netcord {

BridgeRef DesktopBridge::FindClass(std::string_view className) {
  return className == kSupportMenuClass ? kSupportMenuClassRef : 0;
}

BridgeRef DesktopBridge::CallStaticObject(BridgeRef cls, std::string_view method, const BridgeArgs& args) {
  return cls == kSupportMenuClassRef && method == "instance" ? kSupportMenuObject : 0;
}

void DesktopBridge::CallVoid(BridgeRef object, std::string_view method, const BridgeArgs& args) {
  // Store pages, rating, the like page and web pages have no desktop counterpart.
  Log::Debug("Desktop bridge: {} does nothing here", method);
}

bool DesktopBridge::CallBool(BridgeRef object, std::string_view method, const BridgeArgs& args) {
  if (object != kSupportMenuObject) return false;
  if (method == "isNetworkConnected") return NetworkState::IsConnected();
  // Does not consult NetworkState, so it stays true even when isNetworkConnected answers false.
  if (method == "isWifiConnected") return true;
  return false;  // isAppInstalled: nothing from the store is installed on a desktop
}

std::string DesktopBridge::CallString(BridgeRef object, std::string_view method, const BridgeArgs& args) {
  if (object == kSupportMenuObject && method == "getInternalPath") return DataDirectory::Path();
  return {};  // getStoreUrl: no store
}

int64_t DesktopBridge::CallLong(BridgeRef object, std::string_view method, const BridgeArgs& args) { return 0; }

#if !defined(__ANDROID__)
// One bridge, built on first use and shared by all callers; Android builds leave this definition
// out.
AndroidBridge& AndroidBridge::ForThisDevice() {
  static DesktopBridge bridge;
  return bridge;
}
#endif

}  // namespace netcord

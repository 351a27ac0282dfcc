#pragma once
// The Android-side classes answered on a desktop: "com.quillfern.hostutil.SupportMenu" behaves
// like a device without a store (internal path = data directory, a real network check, Wi-Fi
// assumed, no store URL, no app installed, store and web pages not opened). Other classes are
// not found.

#include "platform/device/android_bridge.h"

namespace netcord {

class DesktopBridge : public AndroidBridge {
 public:
  static constexpr std::string_view kSupportMenuClass = "com.quillfern.hostutil.SupportMenu";

  BridgeRef FindClass(std::string_view className) override;
  BridgeRef CallStaticObject(BridgeRef cls, std::string_view method, const BridgeArgs& args) override;
  void CallVoid(BridgeRef object, std::string_view method, const BridgeArgs& args) override;
  bool CallBool(BridgeRef object, std::string_view method, const BridgeArgs& args) override;
  std::string CallString(BridgeRef object, std::string_view method, const BridgeArgs& args) override;
  int64_t CallLong(BridgeRef object, std::string_view method, const BridgeArgs& args) override;
  void Release(BridgeRef ref) override {}

 private:
  static constexpr BridgeRef kSupportMenuClassRef = 1;
  static constexpr BridgeRef kSupportMenuObject = 2;
};

}  // namespace netcord

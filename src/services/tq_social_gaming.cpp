/*
 * Chooses the social-gaming bridge for the process and gives derived forms a shared lookup of
 * their Android-side object.
 */
#include "services/tq_social_gaming.h"

#include <memory>

#include "platform/base/log.h"
#include "platform/device/runtime_platform.h"
#include "services/tq_social_gaming_android.h"

namespace netcord {

TqSocialGaming& TqSocialGaming::instance() {
  static std::unique_ptr<TqSocialGaming> made;
  if (made) return *made;
  // Stored only once the Android side has answered; a failure is tried again on the next use.
  std::unique_ptr<TqSocialGamingAndroid> form = TqSocialGamingAndroid::Create(
      AndroidBridge::ForThisDevice(), CurrentRuntimePlatform() == RuntimePlatform::Android);
  if (!form) {
    // Kept apart from `made`, which stays empty so that the next call retries. A reference taken
    // now keeps pointing at the neutral bridge even after a retry succeeds.
    static TqSocialGaming neutral;
    return neutral;
  }
  made = std::move(form);
  return *made;
}

BridgeRef TqSocialGaming::ObtainBridgeObject(AndroidBridge& bridge, std::string_view className) {
  const BridgeRef cls = bridge.FindClass(className);
  if (cls == 0) {
    Log::Error("Social gaming bridge: class {} not found", className);
    return 0;
  }
  const BridgeRef object = bridge.CallStaticObject(cls, "instance", {});
  // Released before the object is checked, so the class handle is let go on both outcomes.
  bridge.Release(cls);
  if (object == 0) Log::Error("Social gaming bridge: {}.instance() gave no object", className);
  return object;
}

}  // namespace netcord

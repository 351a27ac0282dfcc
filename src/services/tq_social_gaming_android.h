#pragma once
// TqSocialGaming over Google Play Games services: every operation goes to the Android-side
// object returned by the static "instance" of "com.quillfern.hostutil.TqGooglePlayServices".
// Where the game does not run on Android it keeps no bridge object and answers as a device
// without the service (not signed in, not available, nothing shown or submitted).

#include <memory>
#include <string_view>

#include "platform/device/android_bridge.h"
#include "platform/device/runtime_platform.h"
#include "services/tq_social_gaming.h"

namespace netcord {

class TqSocialGamingAndroid : public TqSocialGaming {
 public:
  static constexpr std::string_view kBridgeClass = "com.quillfern.hostutil.TqGooglePlayServices";

  // With `onAndroid`, looks up the bridge object (and lets go of the class handle); none when
  // the Android side does not answer. `bridge` must outlive the form.
  static std::unique_ptr<TqSocialGamingAndroid> Create(AndroidBridge& bridge, bool onAndroid);
  ~TqSocialGamingAndroid() override;

  // The Android-side object, 0 when not on Android.
  BridgeRef bridgeObject = 0;
  // The platform this form serves.
  const RuntimePlatform platform = RuntimePlatform::Android;

  bool isSignedIn() override;
  void unlockAchievement(const std::string& achivement) override;
  void displayAchivements() override;
  void signIn() override;
  void signOut() override;
  bool isAvailable() override;
  void submitScore(const std::string& leaderboard, int64_t score) override;
  void displayAllLeaderboards() override;
  void displayLeaderboards(const std::string& id) override;

 private:
  TqSocialGamingAndroid(AndroidBridge& bridge, BridgeRef object) : bridgeObject(object), bridge_(bridge) {}
  AndroidBridge& bridge_;
};

}  // namespace netcord

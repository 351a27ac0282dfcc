#pragma once
// TqSocialGaming over Amazon GameCircle: the Android-side object returned by the static
// "instance" of "com.quillfern.hostutil.TqAmazonGameCircle". GameCircle signs the player in by
// itself, so there is no sign-in or sign-out call and a player on Android counts as signed in.
// Nothing in the game creates this form; it is offered for an Amazon build.

#include <memory>
#include <string_view>

#include "platform/device/android_bridge.h"
#include "platform/device/runtime_platform.h"
#include "services/tq_social_gaming.h"

namespace netcord {

class TqSocialGamingGameCircle : public TqSocialGaming {
 public:
  static constexpr std::string_view kBridgeClass = "com.quillfern.hostutil.TqAmazonGameCircle";

  // As TqSocialGamingAndroid::Create.
  static std::unique_ptr<TqSocialGamingGameCircle> Create(AndroidBridge& bridge, bool onAndroid);
  ~TqSocialGamingGameCircle() override;

  BridgeRef bridgeObject = 0;
  const RuntimePlatform platform = RuntimePlatform::Android;

  bool isSignedIn() override;
  void unlockAchievement(const std::string& achivement) override;
  void displayAchivements() override;
  bool isAvailable() override;
  void submitScore(const std::string& leaderboard, int64_t score) override;
  void displayAllLeaderboards() override;
  void displayLeaderboards(const std::string& id) override;

 private:
  TqSocialGamingGameCircle(AndroidBridge& bridge, BridgeRef object) : bridgeObject(object), bridge_(bridge) {}
  AndroidBridge& bridge_;
};

}  // namespace netcord

#pragma once
// The social-gaming bridge (leaderboards and achievements). This base class is the neutral form
// of a device without such a service; the Android forms drive an Android-side bridge object:
// TqSocialGamingAndroid (Google Play Games services) and TqSocialGamingGameCircle (Amazon
// GameCircle).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/device/android_bridge.h"

namespace netcord {

class TqSocialGaming {
 public:
  virtual ~TqSocialGaming() = default;

  // The one bridge, created on first use: the Google Play form, which talks to the Android side
  // only when the game runs there. When the Android side does not answer, a neutral bridge
  // stands in and the next use tries again.
  static TqSocialGaming& instance();

  virtual bool isSignedIn() { return false; }
  virtual void unlockAchievement(const std::string& achivement) {}
  virtual void displayAchivements() {}
  virtual void signIn() {}
  virtual void signOut() {}
  virtual bool isAvailable() { return false; }
  virtual void submitScore(const std::string& leaderboard, int64_t score) {}
  virtual void displayAllLeaderboards() {}
  virtual void displayLeaderboards(const std::string& id) {}

 protected:
  // The object returned by the static "instance" of the Android-side class, with the class
  // handle let go of; 0 (logged) when the class or its object is missing.
  static BridgeRef ObtainBridgeObject(AndroidBridge& bridge, std::string_view className);
};

}  // namespace netcord

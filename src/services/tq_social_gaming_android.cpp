/*
 * Forwards social-gaming operations to one Android-side object, calling its methods by name.
 * `Create` decides the state for the form's lifetime: `bridgeObject` is 0 off Android and a live
 * handle on it. Each operation tests that handle first, so off Android actions do nothing and
 * queries answer false.
 */
#include "services/tq_social_gaming_android.h"

namespace netcord {

std::unique_ptr<TqSocialGamingAndroid> TqSocialGamingAndroid::Create(AndroidBridge& bridge, bool onAndroid) {
  // A form without an object is still a success, so the caller can keep it. Plain `new` is used
  // because `std::make_unique` cannot reach the private constructor.
  if (!onAndroid) return std::unique_ptr<TqSocialGamingAndroid>(new TqSocialGamingAndroid(bridge, 0));
  const BridgeRef object = ObtainBridgeObject(bridge, kBridgeClass);
  // Null, unlike a form holding 0, tells `TqSocialGaming::instance()` to try again later.
  if (object == 0) return nullptr;
  return std::unique_ptr<TqSocialGamingAndroid>(new TqSocialGamingAndroid(bridge, object));
}

TqSocialGamingAndroid::~TqSocialGamingAndroid() {
  // The form owns this handle, and `bridge_` must still be alive here.
  if (bridgeObject != 0) bridge_.Release(bridgeObject);
}

bool TqSocialGamingAndroid::isSignedIn() {
  return bridgeObject != 0 && bridge_.CallBool(bridgeObject, "isSignedIn", {});
}

void TqSocialGamingAndroid::unlockAchievement(const std::string& achivement) {
  if (bridgeObject != 0) bridge_.CallVoid(bridgeObject, "HostUnlockAchievement", {achivement});
}

void TqSocialGamingAndroid::displayAchivements() {
  if (bridgeObject != 0) bridge_.CallVoid(bridgeObject, "HostDisplayAchivements", {});
}

void TqSocialGamingAndroid::signIn() {
  if (bridgeObject != 0) bridge_.CallVoid(bridgeObject, "HostBeginUserInitiatedSignIn", {});
}

void TqSocialGamingAndroid::signOut() {
  if (bridgeObject != 0) bridge_.CallVoid(bridgeObject, "HostSignOut", {});
}

bool TqSocialGamingAndroid::isAvailable() {
  return bridgeObject != 0 && bridge_.CallBool(bridgeObject, "HostIsGooglePlayServicesAvailable", {});
}

void TqSocialGamingAndroid::submitScore(const std::string& leaderboard, int64_t score) {
  if (bridgeObject != 0) bridge_.CallVoid(bridgeObject, "HostSubmitScore", {leaderboard, score});
}

void TqSocialGamingAndroid::displayAllLeaderboards() {
  if (bridgeObject != 0) bridge_.CallVoid(bridgeObject, "HostDisplayAllLeaderboards", {});
}

void TqSocialGamingAndroid::displayLeaderboards(const std::string& id) {
  if (bridgeObject != 0) bridge_.CallVoid(bridgeObject, "HostDisplayLeaderboard", {id});
}

}  // namespace netcord

/*
 * Forwards achievements and leaderboards to an Android-side GameCircle object, using the handle
 * obtained in `Create`. `signIn` and `signOut` are not overridden, so the base class's empty
 * versions run.
 */
#include "services/tq_social_gaming_game_circle.h"

namespace netcord {

std::unique_ptr<TqSocialGamingGameCircle> TqSocialGamingGameCircle::Create(AndroidBridge& bridge, bool onAndroid) {
  // Off Android the form exists but holds 0, which turns the forwarding calls below into no-ops. A
  // null result means only that the lookup on Android failed.
  if (!onAndroid) return std::unique_ptr<TqSocialGamingGameCircle>(new TqSocialGamingGameCircle(bridge, 0));
  const BridgeRef object = ObtainBridgeObject(bridge, kBridgeClass);
  if (object == 0) return nullptr;
  return std::unique_ptr<TqSocialGamingGameCircle>(new TqSocialGamingGameCircle(bridge, object));
}

TqSocialGamingGameCircle::~TqSocialGamingGameCircle() {
  // Gives back the handle that `ObtainBridgeObject` passed to this form.
  if (bridgeObject != 0) bridge_.Release(bridgeObject);
}

// Answered from the handle alone, without asking the Android side. Off Android this is false
// although `isAvailable` is true, so the two answers are not interchangeable.
bool TqSocialGamingGameCircle::isSignedIn() { return bridgeObject != 0; }

void TqSocialGamingGameCircle::unlockAchievement(const std::string& achivement) {
  if (bridgeObject != 0) bridge_.CallVoid(bridgeObject, "HostUnlockAchievement", {achivement});
}

void TqSocialGamingGameCircle::displayAchivements() {
  if (bridgeObject != 0) bridge_.CallVoid(bridgeObject, "HostDisplayAchivements", {});
}

bool TqSocialGamingGameCircle::isAvailable() {
  // Off Android the form answers that the service is there.
  if (bridgeObject == 0) return true;
  return bridge_.CallBool(bridgeObject, "isGameCircleAvailable", {});
}

void TqSocialGamingGameCircle::submitScore(const std::string& leaderboard, int64_t score) {
  if (bridgeObject != 0) bridge_.CallVoid(bridgeObject, "HostSubmitScore", {leaderboard, score});
}

void TqSocialGamingGameCircle::displayAllLeaderboards() {
  if (bridgeObject != 0) bridge_.CallVoid(bridgeObject, "HostDisplayAllLeaderboards", {});
}

void TqSocialGamingGameCircle::displayLeaderboards(const std::string& id) {
  if (bridgeObject != 0) bridge_.CallVoid(bridgeObject, "HostDisplayLeaderboard", {id});
}

}  // namespace netcord

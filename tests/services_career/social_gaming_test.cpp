/*
 * Checks the leaderboard and achievement services layer by layer. At the bottom are the forms of
 * TqSocialGaming, which turn operations into calls on a bridge object; TqGameCenter sits on top of
 * a form and passes calls on only for iOS; GameNetwork sits on top of that and fills in the game's
 * leaderboard name. A recording bridge lies underneath, so each test can show which calls got
 * through all layers and with what arguments. The last test uses the process-wide instances as
 * they come up on a desktop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/recording_bridge.h"
#include "services/game_network.h"
#include "services/tq_game_center.h"
#include "services/tq_social_gaming_android.h"
#include "services/tq_social_gaming_game_circle.h"

namespace netcord {
namespace {

using S = std::string;

// An Android side that knows both leaderboard bridge classes.
class AndroidSide : public ::testing::Test {
 protected:
  // Registers each class together with its "instance" factory, as creating a form needs both.
  AndroidSide() {
    for (std::string_view cls : {TqSocialGamingAndroid::kBridgeClass, TqSocialGamingGameCircle::kBridgeClass}) {
      bridge.classes.emplace_back(cls);
      bridge.objectFactories.push_back(std::string(cls) + ".instance");
    }
  }

  // Runs every operation of the form; returns the flags it answered.
  static std::vector<bool> Exercise(TqSocialGaming& form) {
    std::vector<bool> answers;
    answers.push_back(form.isSignedIn());
    form.unlockAchievement("first-win");
    form.displayAchivements();
    form.signIn();
    form.signOut();
    answers.push_back(form.isAvailable());
    form.submitScore("TotalScoreLeaderboard", 1234);
    form.displayAllLeaderboards();
    form.displayLeaderboards("TotalScoreLeaderboard");
    return answers;
  }

  RecordingBridge bridge;
};

TEST_F(AndroidSide, EachFormTakesItsBridgeObjectAndLetsGoOfTheClass) {
  // A generic lambda, as the two Create functions may return different pointer types. The form is
  // taken by value, so the lambda owns it and can destroy it to see its reference go.
  auto check = [&](auto form, std::string_view cls) {
    ASSERT_TRUE(form);
    // Counts from an empty record, which is why the lambda clears the calls at its end for the
    // next form.
    ASSERT_EQ(bridge.calls.size(), 3u);
    EXPECT_EQ(bridge.calls[0], (BridgeCall{"FindClass", 0, S(cls), {}}));
    EXPECT_EQ(bridge.calls[1].kind, "CallStaticObject");
    EXPECT_EQ(bridge.calls[1].name, "instance");
    EXPECT_TRUE(bridge.calls[1].args.empty());
    EXPECT_EQ(bridge.calls[2].kind, "Release");
    EXPECT_EQ(bridge.liveRefs().size(), 1u);
    EXPECT_EQ(bridge.liveRefs().begin()->first, form->bridgeObject);
    EXPECT_EQ(form->platform, RuntimePlatform::Android);
    form.reset();
    EXPECT_TRUE(bridge.liveRefs().empty());
    bridge.calls.clear();
  };
  check(TqSocialGamingAndroid::Create(bridge, true), TqSocialGamingAndroid::kBridgeClass);
  check(TqSocialGamingGameCircle::Create(bridge, true), TqSocialGamingGameCircle::kBridgeClass);
}

TEST_F(AndroidSide, AMissingAndroidSideStoresNothingAndTheNextTryWorks) {
  RecordingBridge empty;
  EXPECT_EQ(TqSocialGamingAndroid::Create(empty, true), nullptr);
  EXPECT_EQ(TqSocialGamingGameCircle::Create(empty, true), nullptr);
  // The classes are still known after this, so creation now fails at the static call, with the
  // class handle already taken and to be released.
  bridge.objectFactories.clear();
  EXPECT_EQ(TqSocialGamingAndroid::Create(bridge, true), nullptr);
  EXPECT_TRUE(bridge.liveRefs().empty());
  bridge.objectFactories = {std::string(TqSocialGamingAndroid::kBridgeClass) + ".instance"};
  EXPECT_NE(TqSocialGamingAndroid::Create(bridge, true), nullptr);
}

TEST_F(AndroidSide, GooglePlayCallsEveryMethodWithItsArgumentsInOrder) {
  // Both answers are scripted as true, unlike the false that the same form gives without a bridge
  // object, so they must have come from the bridge.
  bridge.boolAnswers = {{"isSignedIn", true}, {"HostIsGooglePlayServicesAvailable", true}};
  auto form = TqSocialGamingAndroid::Create(bridge, true);
  ASSERT_TRUE(form);
  const BridgeRef o = form->bridgeObject;
  bridge.calls.clear();
  EXPECT_EQ(Exercise(*form), (std::vector<bool>{true, true}));
  // Nine operations, nine calls. Several names differ between the two sides, for example signIn
  // becomes HostBeginUserInitiatedSignIn, and the spelling HostDisplayAchivements has to stay as
  // it is because methods are found by name. The score is passed as a 64-bit integer.
  const std::vector<BridgeCall> expected = {
      {"CallBool", o, "isSignedIn", {}},
      {"CallVoid", o, "HostUnlockAchievement", {S("first-win")}},
      {"CallVoid", o, "HostDisplayAchivements", {}},
      {"CallVoid", o, "HostBeginUserInitiatedSignIn", {}},
      {"CallVoid", o, "HostSignOut", {}},
      {"CallBool", o, "HostIsGooglePlayServicesAvailable", {}},
      {"CallVoid", o, "HostSubmitScore", {S("TotalScoreLeaderboard"), int64_t{1234}}},
      {"CallVoid", o, "HostDisplayAllLeaderboards", {}},
      {"CallVoid", o, "HostDisplayLeaderboard", {S("TotalScoreLeaderboard")}},
  };
  EXPECT_EQ(bridge.calls, expected);
}

TEST_F(AndroidSide, GameCircleSignsInByItselfAndAsksForItsOwnAvailability) {
  bridge.boolAnswers = {{"isGameCircleAvailable", false}};
  auto form = TqSocialGamingGameCircle::Create(bridge, true);
  ASSERT_TRUE(form);
  const BridgeRef o = form->bridgeObject;
  bridge.calls.clear();
  EXPECT_EQ(Exercise(*form), (std::vector<bool>{true, false}));  // signed in without asking
  // Six calls for nine operations: isSignedIn, signIn and signOut do not reach the bridge in this
  // form.
  const std::vector<BridgeCall> expected = {
      {"CallVoid", o, "HostUnlockAchievement", {S("first-win")}},
      {"CallVoid", o, "HostDisplayAchivements", {}},
      {"CallBool", o, "isGameCircleAvailable", {}},
      {"CallVoid", o, "HostSubmitScore", {S("TotalScoreLeaderboard"), int64_t{1234}}},
      {"CallVoid", o, "HostDisplayAllLeaderboards", {}},
      {"CallVoid", o, "HostDisplayLeaderboard", {S("TotalScoreLeaderboard")}},
  };
  EXPECT_EQ(bridge.calls, expected);
}

TEST_F(AndroidSide, OffAndroidTheFormsCallNothingAndGiveTheirOwnAnswers) {
  auto play = TqSocialGamingAndroid::Create(bridge, false);
  auto circle = TqSocialGamingGameCircle::Create(bridge, false);
  ASSERT_TRUE(play && circle);
  EXPECT_EQ(play->bridgeObject, 0u);
  // The forms differ without a bridge object: both say not signed in, but the Game Circle form
  // reports itself available while Google Play does not. Code that picks a service by isAvailable
  // alone would see that difference.
  EXPECT_EQ(Exercise(*play), (std::vector<bool>{false, false}));
  EXPECT_EQ(Exercise(*circle), (std::vector<bool>{false, true}));
  // The base class can be used on its own, with answers of false and operations that do nothing.
  TqSocialGaming neutral;
  EXPECT_EQ(Exercise(neutral), (std::vector<bool>{false, false}));
  EXPECT_TRUE(bridge.calls.empty());
}

TEST_F(AndroidSide, GameCenterForwardsOnlyOnIOS) {
  // The form underneath is fully working, so the silence in the loop is the doing of the Game
  // Center layer and its platform check.
  auto play = TqSocialGamingAndroid::Create(bridge, true);
  ASSERT_TRUE(play);
  const BridgeRef o = play->bridgeObject;
  for (RuntimePlatform platform : {RuntimePlatform::Android, RuntimePlatform::Other}) {
    bridge.calls.clear();
    // Takes the platform as an argument, so iOS behaviour can be checked on any machine. It gets a
    // plain pointer from play.get(), and the form stays owned by the test.
    TqGameCenter center(platform, play.get());
    center.authenticate();
    center.reportScore(1234, "TotalScoreLeaderboard");
    center.showLeaderboard("TotalScoreLeaderboard");
    EXPECT_TRUE(bridge.calls.empty());
  }
  bridge.calls.clear();
  TqGameCenter ios(RuntimePlatform::IOS, play.get());
  ios.authenticate();
  // The score comes first here and the board second, while the bridge call has them the other way
  // round. The large score still fits a 32-bit int, whose limit is 2147483647, and arrives
  // unchanged in the 64-bit argument.
  ios.reportScore(2000000000, "Board");
  ios.showLeaderboard("Board");
  const std::vector<BridgeCall> expected = {
      {"CallVoid", o, "HostBeginUserInitiatedSignIn", {}},
      {"CallVoid", o, "HostSubmitScore", {S("Board"), int64_t{2000000000}}},
      {"CallVoid", o, "HostDisplayLeaderboard", {S("Board")}},
  };
  EXPECT_EQ(bridge.calls, expected);
}

TEST_F(AndroidSide, GameNetworkReachesNoServiceOnAndroid) {
  auto play = TqSocialGamingAndroid::Create(bridge, true);
  ASSERT_TRUE(play);
  bridge.calls.clear();
  TqGameCenter android(RuntimePlatform::Android, play.get());
  // GameNetwork adds no platform check that shows here; it goes quiet because the Game Center it
  // was given does not forward on Android.
  GameNetwork onAndroid(android);
  onAndroid.authenticate();
  onAndroid.reportScore(1234);
  onAndroid.showLeaderboard();
  EXPECT_TRUE(bridge.calls.empty());

  // Where Game Center forwards, the game's one leaderboard is named.
  TqGameCenter ios(RuntimePlatform::IOS, play.get());
  // The caller passes only a score. The leaderboard name in the recorded arguments is the one held
  // in GameNetwork::category.
  GameNetwork(ios).reportScore(1234);
  ASSERT_EQ(bridge.calls.size(), 1u);
  EXPECT_EQ(bridge.calls[0].args, (BridgeArgs{S("TotalScoreLeaderboard"), int64_t{1234}}));
  EXPECT_EQ(GameNetwork::category, "TotalScoreLeaderboard");
}

TEST(SocialGamingOnThisDesktop, TheSharedInstancesAskNothingOfTheDevice) {
  // Not Android: the Google Play form without a bridge object; not iOS: Game Center silent.
  EXPECT_FALSE(TqSocialGaming::instance().isSignedIn());
  EXPECT_FALSE(TqSocialGaming::instance().isAvailable());
  // Repeated calls return the same object, so state kept in it is shared by all callers.
  EXPECT_EQ(&TqSocialGaming::instance(), &TqSocialGaming::instance());
  // There is no recording bridge here to inspect; the three calls only have to return without
  // failing on a desktop.
  GameNetwork::instance().authenticate();
  GameNetwork::instance().reportScore(10);
  GameNetwork::instance().showLeaderboard();
}

}  // namespace
}  // namespace netcord

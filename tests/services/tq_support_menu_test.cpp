/*
 * Checks the support menu in its two forms, chosen by the second argument of Create: with true its
 * operations turn into calls on an object held through the bridge, with false it answers by
 * itself. RecordingBridge plays the Android side: a test scripts the classes, object factories and
 * answers it knows, drives the menu, then compares the recorded calls in order. The fixture serves
 * the tests that need such a side, while the plain tests bring their own bridge or none. The last
 * test covers the static hook that decides where UI work runs, which is shared state and has to be
 * put back.
 */
#include <gtest/gtest.h>

#include "support/temp_data_dir.h"
#include "platform/device/desktop_bridge.h"
#include "platform/device/network_state.h"
#include "platform/device/recording_bridge.h"
#include "services/config_base.h"
#include "services/tq_support_menu_android.h"

namespace netcord {
namespace {

// Class lookup and object factory are both keyed on this name; the factory key is the class name
// plus ".instance", the static method that creation calls.
constexpr const char* kClass = "com.quillfern.hostutil.SupportMenu";

// An Android side that knows the support menu class.
class AndroidSide : public ::testing::Test {
 protected:
  // Both entries are needed for creation to succeed: the class so that it can be found, and the
  // factory so that its static "instance" call yields an object.
  AndroidSide() {
    bridge.classes = {kClass};
    bridge.objectFactories = {std::string(kClass) + ".instance"};
  }
  RecordingBridge bridge;
};

TEST_F(AndroidSide, CreationTakesTheBridgeObjectAndLetsGoOfTheClass) {
  auto menu = TqSupportMenuAndroid::Create(bridge, true);
  ASSERT_TRUE(menu);
  // Three calls in a fixed order: find the class, ask it for the object, release the class. The
  // count is asserted first because the lines below index into the list.
  ASSERT_EQ(bridge.calls.size(), 3u);
  EXPECT_EQ(bridge.calls[0].kind, "FindClass");
  EXPECT_EQ(bridge.calls[0].name, kClass);
  EXPECT_EQ(bridge.calls[1].kind, "CallStaticObject");
  EXPECT_EQ(bridge.calls[1].name, "instance");
  EXPECT_TRUE(bridge.calls[1].args.empty());
  EXPECT_EQ(bridge.calls[2].kind, "Release");
  // The released reference is the one the static call was made on, so it is the class handle that
  // goes and not the object just obtained.
  EXPECT_EQ(bridge.calls[2].target, bridge.calls[1].target);
  // Only the bridge object is held, and it goes with the menu.
  EXPECT_EQ(bridge.liveRefs().size(), 1u);
  EXPECT_EQ(bridge.liveRefs().begin()->first, menu->bridgeObject);
  menu.reset();
  EXPECT_TRUE(bridge.liveRefs().empty());
}

TEST_F(AndroidSide, AMissingAndroidSideStoresNothingAndTheNextTryWorks) {
  // Creation can fail at two points. This bridge knows no class, so the lookup already fails;
  // below, the class is known but has no factory, so the failure comes one step later, with a
  // class handle to give back.
  RecordingBridge empty;
  EXPECT_EQ(TqSupportMenuAndroid::Create(empty, true), nullptr);
  bridge.objectFactories.clear();
  EXPECT_EQ(TqSupportMenuAndroid::Create(bridge, true), nullptr);
  EXPECT_TRUE(bridge.liveRefs().empty());  // the class handle was released all the same
  // Only the factory is restored, on the same bridge, which shows that the earlier failure left
  // nothing behind that blocks a new attempt.
  bridge.objectFactories = {std::string(kClass) + ".instance"};
  EXPECT_NE(TqSupportMenuAndroid::Create(bridge, true), nullptr);
}

TEST_F(AndroidSide, EveryOperationCallsItsMethodWithArgumentsInOrder) {
  testing::TempDataDir dir;
  // The scripted path ends in a slash and the expected result below does not, so the menu trims it
  // before handing the path out.
  bridge.stringAnswers = {{"getInternalPath", "/data/user/0/com.quillfern.netcord/files/"}, {"getStoreUrl", "market://x"}};
  bridge.boolAnswers = {{"isAppInstalled", true}, {"isNetworkConnected", true}, {"isWifiConnected", false}};
  auto menu = TqSupportMenuAndroid::Create(bridge, true);
  ASSERT_TRUE(menu);
  const BridgeRef object = menu->bridgeObject;
  // Drops the three creation calls so that the expected list starts with the first operation.
  bridge.calls.clear();

  EXPECT_EQ(menu->GetInternalPath(), "/data/user/0/com.quillfern.netcord/files");
  EXPECT_EQ(menu->appUrl("GooglePlay", true), "market://x");
  EXPECT_TRUE(menu->isAppInstalled("com.quillfern.other"));
  menu->showRateApp("GooglePlay");
  menu->OpenStoreUrl("com.quillfern.other", "Amazon");
  menu->OpenPublisherStoreUrl("Quillfern", "GooglePlay");
  menu->showFacebookLike();
  EXPECT_TRUE(menu->isNetworkConnected());
  EXPECT_FALSE(menu->isWifiConnected());
  menu->dissableScreenSleep();

  using S = std::string;
  // Ten operations were run but nine calls are listed: dissableScreenSleep reaches the bridge with
  // nothing. Adding or reordering an operation above means changing this list in the same place.
  const std::vector<BridgeCall> expected = {
      {"CallString", object, "getInternalPath", {}},
      {"CallString", object, "getStoreUrl", {S("GooglePlay"), true}},
      {"CallBool", object, "isAppInstalled", {S("com.quillfern.other")}},
      {"CallVoid", object, "showRateApp", {S("GooglePlay")}},
      {"CallVoid", object, "openStoreUrl", {S("com.quillfern.other"), S("Amazon")}},
      {"CallVoid", object, "openPublisherStoreUrl", {S("Quillfern"), S("GooglePlay")}},
      {"CallVoid", object, "showFacebookLike", {}},
      {"CallBool", object, "isNetworkConnected", {}},
      {"CallBool", object, "isWifiConnected", {}},
  };
  EXPECT_EQ(bridge.calls, expected);

  // The bridge is still scripted to answer true for isNetworkConnected, so the false below can
  // only come from the offline setting, which overrides the device's answer.
  DeviceSettings offline = DeviceSettings::Current();
  offline.offline = true;
  DeviceSettings::Apply(offline);
  EXPECT_FALSE(menu->isNetworkConnected());
}

TEST_F(AndroidSide, FeedbackPagesGetEncodedAddresses) {
  // The base addresses are read from the configuration and not written out here, so the test pins
  // only the query that the menu appends and survives a change of address.
  ConfigBase::Unload();
  const std::string suggestion = ConfigBase::instance().suggestionUrl;
  const std::string bugReport = ConfigBase::instance().bugReportUrl;
  auto menu = TqSupportMenuAndroid::Create(bridge, true);
  bridge.calls.clear();
  menu->SubmitFeedback("Tom & Jerry=1", "Netcord", "");
  menu->SubmitBugReport("Zoë", "Net cord", "p/7?");
  const std::vector<BridgeCall> calls = bridge.MethodCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "showFeedbackWebPage");
  // The reserved characters in the value are percent-encoded: space becomes %20, & becomes %26 and
  // = becomes %3D, so a name cannot split the query. The empty third argument leaves out player_id
  // altogether.
  EXPECT_EQ(calls[0].args, BridgeArgs{suggestion + "?player_name=Tom%20%26%20Jerry%3D1&game=Netcord"});
  // Text is encoded byte by byte in UTF-8, so the one letter ë becomes the two escapes %C3%AB. A
  // player id that is not empty is added last, with / and ? escaped too.
  EXPECT_EQ(calls[1].args, BridgeArgs{bugReport + "?player_name=Zo%C3%AB&game=Net%20cord&player_id=p%2F7%3F"});
}

TEST(TqSupportMenu, OffAndroidTheNeutralAnswersAndNoBridgeCall) {
  testing::TempDataDir dir;
  RecordingBridge bridge;
  // This bridge knows no class, yet a menu comes back: with false, creation does not look for one,
  // and the reference stays 0.
  auto menu = TqSupportMenuAndroid::Create(bridge, false);
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->bridgeObject, 0u);
  EXPECT_EQ(menu->GetInternalPath(), dir.path());
  EXPECT_EQ(menu->appUrl("GooglePlay", false), "");
  EXPECT_FALSE(menu->isAppInstalled("com.x"));
  EXPECT_TRUE(menu->isWifiConnected());
  // The network answer follows NetworkState and not a fixed value, so the test holds on a machine
  // with or without a connection.
  EXPECT_EQ(menu->isNetworkConnected(), NetworkState::IsConnected());
  menu->showRateApp("GooglePlay");
  menu->OpenStoreUrl("com.x", "GooglePlay");
  menu->OpenPublisherStoreUrl("Quillfern", "GooglePlay");
  menu->showFacebookLike();
  menu->SubmitFeedback("a", "b", "c");
  menu->SubmitBugReport("a", "b", "c");
  // Checked once at the end, so it covers creation and every operation above together.
  EXPECT_TRUE(bridge.calls.empty());
  // The shared instance is the same kind of menu on this desktop.
  EXPECT_EQ(TqSupportMenu::instance().GetInternalPath(), dir.path());
}

TEST(TqSupportMenu, TheDesktopAndroidSideAgreesWithTheNeutralAnswers) {
  testing::TempDataDir dir;
  // Here the menu takes the Android path, but over the desktop's own bridge. The answers match
  // those of the form without a bridge object, so callers see no difference between the two on a
  // desktop.
  DesktopBridge desktop;
  auto menu = TqSupportMenuAndroid::Create(desktop, true);
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->GetInternalPath(), dir.path());
  EXPECT_EQ(menu->appUrl("GooglePlay", true), "");
  EXPECT_FALSE(menu->isAppInstalled("com.x"));
  EXPECT_TRUE(menu->isWifiConnected());
}

TEST(TqSupportMenu, OpenOnUIThreadUsesTheHookWhenSet) {
  int ran = 0;
  // With no hook set, the work has already run when the call returns.
  TqSupportMenu::OpenOnUIThread([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  std::vector<std::function<void()>> queued;
  // The hook only stores the work, so the counter stays at 1 until the test runs the queued item
  // itself.
  TqSupportMenu::OnUIThread = [&](std::function<void()> work) { queued.push_back(std::move(work)); };
  TqSupportMenu::OpenOnUIThread([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  ASSERT_EQ(queued.size(), 1u);
  queued[0]();
  EXPECT_EQ(ran, 2);
  // The hook is static and captures the local queue by reference; left in place it would refer to
  // a dead vector once this test returns.
  TqSupportMenu::OnUIThread = nullptr;
  EXPECT_EQ(TqSupportMenu::RateSuccessNotification, "Rate.Success");
  EXPECT_EQ(TqSupportMenu::LikeSuccessNotification, "Like.Success");
}

}  // namespace
}  // namespace netcord

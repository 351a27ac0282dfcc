#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/base/log.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_text_instance.h"
#include "promo/ad_bundle_fixture.h"
#include "promo/bundle_builder.h"
#include "promo/loopback_server.h"
#include "promo/splash_screen.h"

namespace netcord {
namespace {

class SplashScreenTest : public testing::AdBundleFixture {
 protected:
  SplashScreenTest() {
    RegisterSplashScene(engine);
    engine.RegisterScene("MenuScene", [this](Engine& e) {
      ++menuLoads;
      e.CreateObject("Menu");
    });
  }
  // Looks the object up anew at each call, so nothing stale is kept across a scene change; null
  // when there is no such object.
  SplashScreen* splash() {
    GameObject* object = engine.Find("SplashScreen");
    return object ? object->GetComponent<SplashScreen>() : nullptr;
  }
  int menuLoads = 0;
};

// The logo keeps its own size unless that is wider than 0.8 of the screen or taller than 0.75 of
// it; it is centred, with "Loading..." below it.
TEST_F(SplashScreenTest, TheLogoIsCentredAndFitsAndLoadingSitsBelowIt) {
  NetworkState::SetAnswerForTests(false);
  struct Case {
    int width, height;
  };
  for (const Case& c : {Case{720, 1280}, Case{240, 1280}, Case{1280, 150}, Case{2400, 1800}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Engine other;
    other.screen() = {c.width, c.height, 96.0f, std::nullopt};
    other.RegisterScene("MenuScene", [](Engine& e) { e.CreateObject("Menu"); });
    RegisterSplashScene(other);
    other.LoadSceneNow(SplashScreen::kSceneName);
    SplashScreen& screen = *other.Find("SplashScreen")->GetComponent<SplashScreen>();
    screen.exiting = true;  // keeps it on the screen to be measured
    HeadlessBackend otherBackend(other);
    otherBackend.RunFrame();
    const float W = float(c.width), H = float(c.height);
    const UiRect logo = screen.logo()->screenRect();
    const glm::vec2 scale = screen.logo()->localScale();
    const glm::vec2 own(logo.width / scale.x, logo.height / scale.y);
    EXPECT_FLOAT_EQ(scale.x, scale.y);
    EXPECT_NEAR(scale.x, std::min({1.0f, 0.8f * W / own.x, 0.75f * H / own.y}), 1e-4f);
    EXPECT_NEAR(logo.center().x, W / 2.0f, 1.0f);
    EXPECT_NEAR(logo.center().y, H / 2.0f, 1.0f);
    const UiRect text = screen.loadingText()->screenRect();
    EXPECT_NEAR(text.center().x, W / 2.0f, 1.0f);
    EXPECT_GT(text.y, logo.bottom());
    if (c.height > 300) {  // on a strip of a screen it goes below
      EXPECT_LT(text.bottom(), H);
    }
  }
}

// A window shows the scene as it is built before its first frame: the logo and "Loading..." are
// there already, and the start (which may move on at once) lays nothing out a second time.
TEST_F(SplashScreenTest, TheLogoAndLoadingAreThereBeforeTheFirstFrameAndOnlyOnce) {
  NetworkState::SetAnswerForTests(false);
  engine.LoadSceneNow(SplashScreen::kSceneName);
  ASSERT_NE(splash(), nullptr);
  ASSERT_NE(splash()->logo(), nullptr);
  ASSERT_NE(splash()->loadingText(), nullptr);
  EXPECT_NEAR(splash()->logo()->screenRect().center().x, engine.screen().width / 2.0f, 1.0f);
  UiCanvas& canvas = engine.System<UiCanvas>();
  const int w = engine.screen().width, h = engine.screen().height;
  // The vertex count serves as a fingerprint of what is shown: a logo or text laid out a second
  // time in the start would raise it.
  const size_t shown = canvas.BuildDrawList(w, h).vertices.size();
  EXPECT_GT(shown, 0u);
  splash()->exiting = true;  // stays on the screen through its start
  backend.RunFrame();
  EXPECT_EQ(canvas.BuildDrawList(w, h).vertices.size(), shown);
}

// The game's first picture waits only for the atlases the splash names; every sprite and letter
// of that picture comes from one of them.
TEST_F(SplashScreenTest, ThePictureBeforeTheFirstFrameDrawsOnlyFromTheAtlasesItNames) {
  NetworkState::SetAnswerForTests(false);
  engine.LoadSceneNow(SplashScreen::kSceneName);
  UiCanvas& canvas = engine.System<UiCanvas>();
  const UiDrawList& list = canvas.BuildDrawList(engine.screen().width, engine.screen().height);
  ASSERT_FALSE(list.batches.empty());
  std::vector<const UiImage*> named;
  for (const char* atlas : SplashScreen::kAtlases) named.push_back(&canvas.Toolkit(atlas).atlas().image());
  for (const UiBatch& batch : list.batches) {
    EXPECT_NE(std::find(named.begin(), named.end(), batch.texture), named.end())
        << "a batch of the splash draws from an atlas it does not name";
  }
}

TEST_F(SplashScreenTest, WithoutANetworkTheMenuIsAskedForDuringTheStart) {
  NetworkState::SetAnswerForTests(false);
  LogCapture log;
  engine.LoadSceneNow(SplashScreen::kSceneName);
  backend.RunFrame();
  EXPECT_EQ(log.Count("Exit started"), 1);
  EXPECT_EQ(menuLoads, 1);
  EXPECT_EQ(engine.sceneName(), "MenuScene");
  // Runs well past the four seconds a request may take, to show that no timeout fires and no
  // second menu load follows.
  backend.RunGameSeconds(6.0);
  EXPECT_FALSE(log.HasFragment("Request duration exceeded"));
  EXPECT_EQ(menuLoads, 1);
}

// Every trigger of the way to the menu logs "Exit started", also once the scene change has been
// asked for; only that first request changes the scene. Here the screen is already leaving when
// its start (no network) and then a completed refresh send it on.
TEST_F(SplashScreenTest, EveryTriggerLogsTheExitButOnlyTheFirstLoadsTheMenu) {
  NetworkState::SetAnswerForTests(false);
  LogCapture log;
  engine.LoadSceneNow(SplashScreen::kSceneName);
  ASSERT_NE(splash(), nullptr);
  splash()->exiting = true;
  backend.RunFrame();
  EXPECT_EQ(log.Count("Exit started"), 1);
  splash()->OnBundleLoadingComplete();
  EXPECT_EQ(log.Count("Exit started"), 2);
  backend.RunFrames(3);
  EXPECT_EQ(menuLoads, 0);
  EXPECT_EQ(engine.sceneName(), SplashScreen::kSceneName);
}

TEST_F(SplashScreenTest, ARefreshNotYetDueSendsTheGameOnAtOnce) {
  testing::LoopbackServer server([](const httplib::Request&, httplib::Response& r) { r.status = 406; });
  AdBundle::SetPublisherServer(server.address());
  // The last successful poll was a minute ago. The server is there to record a request if one were
  // sent, and its list has to stay empty.
  InAppAdLog::Instance().setLastSuccessfullPollUnixTimestamp(kNowSeconds - 60);
  LogCapture log;
  engine.LoadSceneNow(SplashScreen::kSceneName);
  backend.RunFrame();
  EXPECT_EQ(log.Count("Exit started"), 1);
  EXPECT_EQ(menuLoads, 1);
  EXPECT_TRUE(server.queries().empty());
}

TEST_F(SplashScreenTest, AQuickAnswerSendsTheGameOnWhenTheRefreshCompletes) {
  // Declared before the server, which is therefore destroyed first: its handler holds this string
  // by reference.
  const std::string zip = testing::BundleParts::Good("fresh").Zip();
  testing::LoopbackServer server([&zip](const httplib::Request&, httplib::Response& r) {
    r.set_content(zip, "application/zip");
  });
  AdBundle::SetPublisherServer(server.address());
  LogCapture log;
  engine.LoadSceneNow(SplashScreen::kSceneName);
  ASSERT_TRUE(backend.RunUntil(
      [&] {
        // The server and the client work in real time while frames run as fast as they can, so
        // each check gives them a moment.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        return menuLoads > 0;
      },
      20000));
  EXPECT_TRUE(log.Has("Successfull loading of AdBundle"));
  EXPECT_FALSE(log.HasFragment("Request duration exceeded"));
  EXPECT_EQ(log.Count("Exit started"), 1);
}

TEST_F(SplashScreenTest, ASlowEndpointIsLeftAfterFourSecondsAndItsLateAnswerChangesNoScene) {
  // The handler needs the server it belongs to, which does not exist yet when the lambda is
  // written. The pointer is filled in before the address is made known, so no request finds it
  // null.
  testing::LoopbackServer* held = nullptr;
  const std::string zip = testing::BundleParts::Good("late").Zip();
  testing::LoopbackServer server([&](const httplib::Request&, httplib::Response& r) {
    held->Hold();
    r.set_content(zip, "application/zip");
  });
  held = &server;
  AdBundle::SetPublisherServer(server.address());
  LogCapture log;
  engine.LoadSceneNow(SplashScreen::kSceneName);
  // 3.9 seconds and then 0.2 more put the four-second limit between the two sets of checks.
  backend.RunGameSeconds(3.9);
  EXPECT_EQ(menuLoads, 0);
  ASSERT_NE(splash(), nullptr);
  EXPECT_NE(splash()->request, nullptr);
  backend.RunGameSeconds(0.2);
  EXPECT_EQ(log.Count("Request duration exceeded"), 1);
  EXPECT_EQ(log.Count("Exit started"), 1);
  EXPECT_EQ(menuLoads, 1);
  AdBundle& bundle = ads();
  EXPECT_TRUE(bundle.inRequest);  // the download carries on
  // Only now does the handler answer. The bundle takes the late campaign, while the menu count
  // stays at one. Should a check above end the test early, the server's destructor releases the
  // handler itself.
  server.Release();
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_TRUE(log.Has("Successfull loading of AdBundle"));
  EXPECT_EQ(bundle.GetBundle().model->campaignName, "late");
  EXPECT_EQ(menuLoads, 1);
  EXPECT_EQ(log.Count("Exit started"), 1);
}

}  // namespace
}  // namespace netcord

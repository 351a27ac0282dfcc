/*
 * Follows the analytics reporter from creation through its start in the first frame to pause, quit
 * and destruction, and checks which reports form an event. Results are read from captured log
 * lines, so the fixture lowers the log level to debug for the length of each test. The order of
 * creating the reporter, running a frame and then sending a message matters, because it listens to
 * the notification centre only once started.
 */
#include <gtest/gtest.h>

#include "career/league_controller.h"
#include "career/player_settings.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "services/analytics.h"
#include "services/tq_notification_center.h"
#include "support/temp_data_dir.h"

namespace netcord {
namespace {

// A running engine with the log open down to debug lines, where formed events show.
class AnalyticsTest : public ::testing::Test {
 protected:
  // The backend is built on the engine, so engine must stay declared before it.
  AnalyticsTest() : backend(engine) {
    PlayerSettings::ResetInstance();
    Log::SetLevel(spdlog::level::debug);
  }
  // The log level and the player settings are shared by the whole process; left changed, they
  // would leak into later tests.
  ~AnalyticsTest() override {
    Log::SetLevel(spdlog::level::info);
    PlayerSettings::ResetInstance();
  }

  testing::TempDataDir dir;
  Engine engine;
  HeadlessBackend backend;
  LogCapture log;
};

TEST(AnalyticsEvents, AdEventsNameTheCampaignAndDropThePublishersPackagePrefix) {
  struct Case {
    const char* campaign;
    const char* suffix;
    const char* link;
    AnalyticsEvent expected;
  };
  // The event name is campaign plus suffix, with nothing added for an empty campaign. The prefix
  // is removed wherever it occurs in the link, so the third row loses it twice and gives
  // "pub:a+b", while another publisher's link stays whole.
  const Case cases[] = {
      {"camp", "-click", "com.quillfern.tabletennis", {"camp-click", "tabletennis", {}}},
      {"camp", "-show", "com.quillfern.tabletennis", {"camp-show", "tabletennis", {}}},
      {"winter", "-click", "pub:com.quillfern.a+com.quillfern.b", {"winter-click", "pub:a+b", {}}},
      {"camp", "-show", "com.other.game", {"camp-show", "com.other.game", {}}},
      {"", "-click", "", {"-click", "", {}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Analytics::AdEvent(c.campaign, c.suffix, c.link), c.expected) << c.link;
  EXPECT_EQ(Analytics::MatchStartEvent("HardModeItem").parameters,
            (std::vector<std::pair<std::string, std::string>>{{"difficulty", "HardModeItem"}}));
}

TEST_F(AnalyticsTest, TheReporterLivesOnItsOwnPersistentObject) {
  Analytics& first = Analytics::instance(engine);
  EXPECT_EQ(&first.gameObject(), engine.Find("Analytics"));
  EXPECT_TRUE(first.gameObject().isPersistent());
  EXPECT_EQ(&Analytics::instance(engine), &first);
  EXPECT_FALSE(log.Has("Flurry on start"));  // it starts with the next frame
  backend.RunFrame();
  EXPECT_EQ(log.Count("Flurry on start"), 1);
  backend.RunFrame();
  // The start line belongs to the first frame alone; a second frame does not repeat it.
  EXPECT_EQ(log.Count("Flurry on start"), 1);

  // A destroyed reporter is replaced, not refused.
  engine.Destroy(first.gameObject());
  // Unlike BehaviourSingleton, which gives null after its object is destroyed, this makes a new
  // reporter, and that one starts again with its own line.
  Analytics& second = Analytics::instance(engine);
  EXPECT_FALSE(second.gameObject().isDestroyed());
  backend.RunFrame();
  EXPECT_EQ(log.Count("Flurry on start"), 2);
  EXPECT_TRUE(second.apiKey().empty() || second.apiKey().size() == 20);
}

TEST_F(AnalyticsTest, LifecycleLines) {
  Analytics::instance(engine);
  backend.RunFrame();
  engine.ApplicationPause(true);
  engine.ApplicationPause(false);
  engine.Quit();
  // The quit line is looked for only after one more frame.
  backend.RunFrame();
  EXPECT_TRUE(log.Has("Flurry on pause True"));
  EXPECT_TRUE(log.Has("Flurry on pause False"));
  EXPECT_TRUE(log.Has("Flurry on quit"));
}

TEST_F(AnalyticsTest, ReportsFormTheirEventsAndDropThem) {
  Analytics& analytics = Analytics::instance(engine);  // reports before the start create it and do no more
  analytics.ReportAdClick("camp", "com.quillfern.pingpong");
  analytics.ReportAdShow("camp", "com.quillfern.pingpong");
  analytics.ReportMatchStart("MediumModeItem");
  EXPECT_TRUE(log.Has("Analytics event camp-click value=pingpong"));
  EXPECT_TRUE(log.Has("Analytics event camp-show value=pingpong"));
  EXPECT_TRUE(log.Has("Analytics event MatchStart difficulty=MediumModeItem"));

  // The rest forms nothing; the rank reports only log the ranks they are given.
  log.Clear();
  analytics.ReportScreen("Main");
  analytics.LeagueGameStart(LeagueDAO{});
  analytics.OnRateDialogClosed(true);
  analytics.onAdOpened("com.quillfern.pingpong");
  analytics.PlayerReachedNewRank(3);
  analytics.ReportLeagueFinish(2, LeagueDAO{}, 3);
  EXPECT_FALSE(log.HasFragment("Analytics event"));
  EXPECT_EQ(log.Problems(), 0);
  // spdlog levels rise with severity, so this allows debug and info lines and rejects warnings and
  // errors.
  for (const CapturedLine& line : log.Lines()) EXPECT_LE(line.level, spdlog::level::info) << line.text;
}

TEST_F(AnalyticsTest, ItHearsTheNotificationCentreOnceStarted) {
  Analytics& analytics = Analytics::instance(engine);
  TqNotificationCenter* center = TqNotificationCenter::Instance(engine);
  // Sent before the reporter's first frame, this message is lost rather than kept for later: the
  // count below is 1, from the second broadcast alone. Like.Success adds no "app rated" line.
  center->Broadcast("Rate.Success");
  EXPECT_FALSE(log.Has("Analytics: app rated"));  // not started yet
  backend.RunFrame();
  center->Broadcast("Rate.Success");
  center->Broadcast("Like.Success");
  EXPECT_EQ(log.Count("Analytics: app rated"), 1);

  // Gone: a later message reaches nothing.
  engine.Destroy(analytics.gameObject());
  backend.RunFrame();
  log.Clear();
  center->Broadcast("Rate.Success");
  EXPECT_FALSE(log.Has("Analytics: app rated"));
}

}  // namespace
}  // namespace netcord

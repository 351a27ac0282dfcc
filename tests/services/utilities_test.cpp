/*
 * Exercises small shared services: text formatting, singletons held per game or per engine, the
 * message centre, the stored install id, delayed calls and transform reset. Tests that need a
 * scene build their own Engine, and those that need time to pass step it frame by frame through a
 * HeadlessBackend. The random generator and TqUID::uid outlive a test, so the tests that change
 * them reset them at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "platform/backend/headless/headless_backend.h"
#include "platform/base/game_state.h"
#include "platform/base/log.h"
#include "platform/engine/random.h"
#include "services/reset_transformation.h"
#include "services/singleton.h"
#include "services/tq_format.h"
#include "services/tq_notification_center.h"
#include "services/tq_uid.h"
#include "services/wait_and_execute.h"
#include "support/temp_data_dir.h"

namespace netcord {
namespace {

using namespace std::chrono_literals;

TEST(TqFormat, TimesSpansAndPrices) {
  EXPECT_EQ(TqFormat::FormatTime(0), "00");
  EXPECT_EQ(TqFormat::FormatTime(7), "07");
  EXPECT_EQ(TqFormat::FormatTime(12), "12");

  struct SpanCase {
    TimeSpan span;
    const char* clock;
    const char* human;
  };
  // Hours appear on the clock only when there are some, and whole days are dropped: 25 h 3 min
  // gives 01:03:00. Part of a second is cut off, not rounded up. The human text keeps a trailing
  // space when no seconds follow, as in "2 min ".
  const SpanCase spans[] = {
      {1h + 5s, "01:00:05", "1 h and 5 s"},
      {2min, "02:00", "2 min "},
      {25h + 3min, "01:03:00", "1 h 3 min "},
      {TimeSpan(9'999'999), "00:00", ""},
      {59min + 59s, "59:59", "59 min and 59 s"},
      {42s, "00:42", "42 s"},
  };
  for (const SpanCase& c : spans) {
    EXPECT_EQ(TqFormat::FormatTimeSpan(c.span), c.clock) << c.clock;
    EXPECT_EQ(TqFormat::FormatTimeSpanHuman(c.span, "h", "min", "s", true), c.human) << c.clock;
  }
  // The last argument only controls the "and" before the seconds; the same span with true gives "1
  // h and 5 s".
  EXPECT_EQ(TqFormat::FormatTimeSpanHuman(1h + 5s, "h", "min", "s", false), "1 h 5 s");

  struct PriceCase {
    int price;
    const char* text;
  };
  // Only the last three digits are split off, so a million reads "1000 000" and not "1 000 000".
  // The split part keeps its zeros: 1005 gives "1 005".
  const PriceCase prices[] = {{0, "0"}, {999, "999"}, {1000, "1 000"}, {1005, "1 005"}, {1500, "1 500"}, {1000000, "1000 000"}};
  for (const PriceCase& c : prices) EXPECT_EQ(TqFormat::FormatPrice(c.price), c.text);

  EXPECT_EQ(TqFormat::Implode({}, ", "), "");
  // A separator is added only once the result has text, so leading empty items vanish while later
  // ones count: "a", then "a,", then "a,,b".
  EXPECT_EQ(TqFormat::Implode({"", "", "a", "", "b"}, ","), "a,,b");
}

TEST(TqFormat, RandomFromReachesEveryVariant) {
  // A fixed seed makes the 200 draws the same in each run, so the test cannot fail by chance.
  Random::Seed(3);
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) seen.insert(TqFormat::RandomFrom({"a", "b", "c"}));
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
  Random::Reseed();
}

// The zero default lets a fresh instance be told from the one set to 5.
class Counter {
 public:
  int value = 0;
};

TEST(Singleton, OneInstancePerGame) {
  Singleton<Counter>::Instance().value = 5;
  EXPECT_EQ(Singleton<Counter>::Instance().value, 5);
  EXPECT_EQ(&Singleton<Counter>::Instance(), &Singleton<Counter>::Instance());
  {
    // A second game has its own, made fresh.
    GameState other;
    // Instance() follows the current game, which is `other` until this scope ends. The scope is
    // declared after the state it points to, so it is undone first.
    GameState::Scope in(other);
    EXPECT_EQ(Singleton<Counter>::Instance().value, 0);
    Singleton<Counter>::Instance().value = 9;
  }
  EXPECT_EQ(Singleton<Counter>::Instance().value, 5);
}

// The base class supplies all the behaviour; the class name shows up as the created object's name
// and in the log lines.
class Gadget : public BehaviourSingleton<Gadget> {};

TEST(BehaviourSingleton, CreatedOnceKeptAcrossScenesThenGoneAtQuit) {
  Engine engine;
  engine.RegisterScene("A", [](Engine&) {});
  LogCapture log;
  Gadget* first = Gadget::Instance(engine);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "Gadget");
  EXPECT_TRUE(first->gameObject().isPersistent());
  EXPECT_TRUE(log.Has(
      "[Singleton] An instance of Gadget is needed in the scene, so 'Gadget (GameObject)' was created and kept across "
      "scene loads."));
  EXPECT_EQ(Gadget::instance(engine), first);
  EXPECT_EQ(log.Lines().size(), 1u);  // a held instance is handed out silently

  // Scene "A" builds nothing, so the single object left after the load is the kept Gadget.
  engine.LoadSceneNow("A");
  EXPECT_EQ(Gadget::Instance(engine), first);
  EXPECT_EQ(engine.objects().size(), 1u);

  // Destroying the object counts as the application quitting: from here Instance() gives null on
  // this engine and creates nothing. The mark belongs to the engine, as `next` shows below.
  engine.Destroy(first->gameObject());
  log.Clear();
  EXPECT_EQ(Gadget::Instance(engine), nullptr);
  EXPECT_TRUE(Gadget::applicationIsQuitting(engine));
  EXPECT_TRUE(log.Has("[Singleton] Instance 'Gadget' already destroyed on application quit. Won't create again - "
                      "returning null."));
  EXPECT_TRUE(engine.objects().empty());

  // Another engine is another run of the application.
  Engine next;
  EXPECT_NE(Gadget::Instance(next), nullptr);
}

TEST(BehaviourSingleton, FindsWhatTheSceneHasAndComplainsAboutTwo) {
  Engine engine;
  GameObject& placed = engine.CreateObject("Placed");
  Gadget& own = placed.AddComponent<Gadget>();
  LogCapture log;
  EXPECT_EQ(Gadget::Instance(engine), &own);
  EXPECT_TRUE(log.Has("[Singleton] Using instance already created: Placed"));

  Engine crowded;
  Gadget& a = crowded.CreateObject("A").AddComponent<Gadget>();
  crowded.CreateObject("B").AddComponent<Gadget>();
  log.Clear();
  // With two in the scene the first one created is handed out and an error is logged; the second
  // is left in place, so two objects remain.
  EXPECT_EQ(Gadget::Instance(crowded), &a);
  EXPECT_TRUE(log.Has("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                      "Reopenning the scene might fix it."));
  EXPECT_EQ(crowded.objects().size(), 2u);
}

TEST(TqNotificationCenter, BroadcastLogsAndCallsHandlersInOrder) {
  Engine engine;
  HeadlessBackend backend(engine);
  TqNotificationCenter* center = TqNotificationCenter::Instance(engine);
  ASSERT_NE(center, nullptr);
  EXPECT_EQ(engine.Find("TqNotificationCenter"), &center->gameObject());
  std::vector<std::string> heard;
  center->onMessage.Subscribe([&](const std::string& m) { heard.push_back("first " + m); });
  center->onMessage.Subscribe([&](const std::string& m) { heard.push_back("second " + m); });
  LogCapture log;
  center->Broadcast("Rate.Success");
  EXPECT_EQ(heard, (std::vector<std::string>{"first Rate.Success", "second Rate.Success"}));
  EXPECT_TRUE(log.Has("TqNotificationCenter.Broadcast('Rate.Success')"));

  // From another thread: delivered on the main thread in the next frame.
  heard.clear();
  // join() makes sure the post has happened before the checks, so the empty list shows that
  // delivery waits for the frame. The handlers fill `heard` without a lock, which is sound only
  // because they run on this thread.
  std::thread([] { TqNotificationCenter::Post("Like.Success"); }).join();
  EXPECT_TRUE(heard.empty());
  backend.RunFrame();
  EXPECT_EQ(heard, (std::vector<std::string>{"first Like.Success", "second Like.Success"}));
}

TEST(TqUID, MadeOnceStoredAndReadBack) {
  testing::TempDataDir dir;
  // uid is a static cache: left filled by an earlier test, it would be returned without touching
  // this folder.
  TqUID::uid.clear();
  LogCapture log;
  const std::string id = TqUID::InstallId();
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(dir.Read("tquid.txt"), id);
  EXPECT_TRUE(log.Has("UID: " + id));
  EXPECT_EQ(TqUID::InstallId(), id);

  // Emptying the cache makes the next call go to the file, as in a new run of the program.
  TqUID::uid.clear();
  dir.Write("tquid.txt", "stored-id");
  EXPECT_EQ(TqUID::InstallId(), "stored-id");

  // An empty file is taken as it is, and read again next time because the value is empty.
  TqUID::uid.clear();
  dir.Write("tquid.txt", "");
  EXPECT_EQ(TqUID::InstallId(), "");
  dir.Write("tquid.txt", "later");
  EXPECT_EQ(TqUID::InstallId(), "later");
  TqUID::uid.clear();
}

class Owner : public Component {};

TEST(WaitAndExecute, RunsAtOnceOrAfterGameSecondsAndStopsWithItsOwner) {
  Engine engine;
  HeadlessBackend backend(engine, 0.1f);
  Owner& owner = engine.CreateObject("owner").AddComponent<Owner>();
  std::vector<std::string> ran;
  // A delay of zero or less runs before the call returns, with no frame needed. An empty callback
  // is accepted both here and with a delay.
  WaitAndExecute(owner, 0.0f, [&] { ran.push_back("now"); });
  WaitAndExecute(owner, -1.0f, nullptr);
  EXPECT_EQ(ran, std::vector<std::string>{"now"});
  WaitAndExecute<int>(owner, 0.5f, [&](int n) { ran.push_back("late " + std::to_string(n)); }, 7);
  WaitAndExecute(owner, 0.5f, std::function<void()>());
  // At 0.1 s a frame the 0.5 s delay falls due around the fifth frame. Checking after four and
  // after six leaves room for rounding in the summed time.
  backend.RunFrames(4);
  EXPECT_EQ(ran.size(), 1u);
  backend.RunFrames(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"now", "late 7"}));

  WaitAndExecute(owner, 1.0f, [&] { ran.push_back("never"); });
  engine.Destroy(owner.gameObject());
  // Twenty frames are 2 s, well past the 1 s delay, so the silence comes from the destroyed owner
  // and not from too short a wait.
  backend.RunFrames(20);
  EXPECT_EQ(ran.size(), 2u);
}

TEST(ResetTransformation, OriginIdentityAndUnitScale) {
  Engine engine;
  GameObject& parent = engine.CreateObject("parent");
  parent.transform().SetPosition({1, 2, 3});
  GameObject& child = engine.CreateObject("child");
  child.transform().SetParent(&parent.transform());
  child.transform().SetLocalPosition({4, 5, 6});
  child.transform().SetLocalEulerAngles({10, 20, 30});
  child.transform().SetLocalScale({2, 2, 2});
  ResetTransformation(child.transform());
  // This is the world position: the child ends at the world's origin, not at its parent's (1, 2,
  // 3). Rotation and scale are reset in local terms.
  EXPECT_NEAR(glm::length(child.transform().position()), 0.0f, 1e-5f);
  EXPECT_EQ(child.transform().localRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(child.transform().localScale(), glm::vec3(1.0f));
}

}  // namespace
}  // namespace netcord

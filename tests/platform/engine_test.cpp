/*
 * Drives the engine through a headless backend that feeds it frames of a chosen length, and
 * compares what components, systems and scenes did with the exact sequence expected. Journal and
 * its relatives write their callbacks into a vector of strings; a test changes something, runs a
 * frame and reads that vector. A fixed step is 0.02 game seconds, so frame length times time scale
 * decides how many steps a frame gets. The tests of events, random numbers, transforms, bounds and
 * cameras call those classes directly, without running frames.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/base/log.h"
#include "platform/engine/camera.h"
#include "platform/engine/event.h"
#include "platform/engine/random.h"
#include "platform/engine/renderer.h"

namespace netcord {
namespace {

// Writes every callback it receives into a shared journal.
class Journal : public Component {
 public:
  // Keeps a reference, so the vector has to outlive the component. The tests declare it before the
  // Engine, and locals are destroyed in reverse order.
  explicit Journal(std::vector<std::string>& out) : out_(out) {}
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  void Note(const char* what) { out_.push_back(name() + "." + what); }
  std::vector<std::string>& out_;
};

TEST(GameClock, FixedStepsPerFrameFollowGameTime) {
  struct Case {
    float frameSeconds;
    float timeScale;
    int frames;
    long expectedSteps;
  };
  // Expected steps are frames · frame length · scale / 0.02, for example 10 · 0.1 · 2 / 0.02 =
  // 100. The stalled frames count as 0.25 each, or 12.5 steps, so the two reach 25 only if the
  // half step left by the first carries over to the second.
  const Case cases[] = {
      {0.01f, 1.0f, 100, 50},    // two frames a step
      {0.01f, 2.0f, 100, 100},   // the match's clock: one step a frame
      {0.1f, 2.0f, 10, 100},     // long frames: ten steps each
      {1.0f, 1.0f, 2, 25},       // a stall is cut to a quarter of a second
      {0.001f, 1.0f, 1000, 50},  // many tiny frames
      {0.02f, 0.0f, 50, 0},      // stopped clock: no step at all
  };
  for (const Case& c : cases) {
    Engine engine;
    engine.SetTimeScale(c.timeScale);
    HeadlessBackend backend(engine, c.frameSeconds);
    backend.RunFrames(c.frames);
    EXPECT_EQ(engine.clock().fixedStepCount(), c.expectedSteps)
        << "frame " << c.frameSeconds << " scale " << c.timeScale;
  }
}

TEST(GameClock, DeltaTimeIsScaledAndFixedStepsSeeTheirOwnTime) {
  Engine engine;
  engine.SetTimeScale(2.0f);
  HeadlessBackend backend(engine, 0.05f);
  backend.RunFrame();
  // 0.05 real seconds at scale 2 are 0.1 game seconds, which is five fixed steps of 0.02.
  EXPECT_FLOAT_EQ(engine.deltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(engine.clock().unscaledDeltaTime(), 0.05f);
  EXPECT_NEAR(engine.time(), 0.1, 1e-6);
  EXPECT_EQ(engine.clock().fixedStepCount(), 5);
}

TEST(Engine, CallbacksRunInOrderAndStartOnce) {
  std::vector<std::string> log;
  Engine engine;
  HeadlessBackend backend(engine, 0.02f);
  engine.CreateObject("a").AddComponent<Journal>(log);
  // Awake runs inside AddComponent, before a frame has passed. Start waits for the first frame,
  // where it comes ahead of the first FixedUpdate.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake"}));
  backend.RunFrames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate",
                                           "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  log.clear();
  engine.ApplicationPause(true);
  engine.ApplicationPause(false);
  engine.Quit();
  backend.RunFrame();
  // The pause notices come before the frame's phases, but Quit, although requested before the
  // frame as well, is reported only once LateUpdate has run.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Pause", "a.Resume", "a.FixedUpdate", "a.Update", "a.LateUpdate",
                                           "a.Quit"}));
}

TEST(Engine, DestroyedObjectsLeaveAtTheEndOfTheFrame) {
  std::vector<std::string> log;
  Engine engine;
  HeadlessBackend backend(engine, 0.02f);
  GameObject& parent = engine.CreateObject("parent");
  GameObject& child = engine.CreateObject("child");
  child.transform().SetParent(&parent.transform());
  child.AddComponent<Journal>(log);

  struct Killer : Component {
    void Update() override {
      // Find stops returning the parent as soon as Destroy is called, so a second Update would
      // have nothing to dereference. That is why the test runs this component for one frame only.
      engine().Destroy(*engine().Find("parent"));
      // Still there for the rest of the frame, but no longer found.
      stillAlive = engine().Find("parent") == nullptr && !engine().objects().empty();
    }
    bool stillAlive = false;
  };
  auto& killer = engine.CreateObject("killer").AddComponent<Killer>();
  backend.RunFrame();
  EXPECT_TRUE(killer.stillAlive);
  // Only the parent was destroyed by name. The child goes with it and gets its OnDestroy, which
  // leaves the killer as the one remaining object.
  EXPECT_EQ(engine.Find("child"), nullptr);
  EXPECT_EQ(log.back(), "child.OnDestroy");
  EXPECT_EQ(engine.objects().size(), 1u);
}

TEST(Engine, ScenesLoadByNameAndKeepPersistentObjects) {
  Engine engine;
  HeadlessBackend backend(engine);
  int builtB = 0;
  engine.RegisterScene("A", [](Engine& e) { e.CreateObject("fromA"); });
  engine.RegisterScene("B", [&](Engine& e) {
    ++builtB;
    e.CreateObject("fromB");
  });
  ASSERT_TRUE(engine.LoadSceneNow("A"));
  // The keeper is created while scene A is current, so without this call it would go the way of
  // fromA when B loads.
  engine.DontDestroyOnLoad(engine.CreateObject("keeper"));
  EXPECT_NE(engine.Find("fromA"), nullptr);

  struct Loader : Component {
    void Update() override { engine().LoadScene("B"); }
  };
  // The loader sits on an object of scene A, so the load it asks for removes it too, and B is
  // built once.
  engine.Find("fromA")->AddComponent<Loader>();
  backend.RunFrame();
  EXPECT_EQ(builtB, 1);
  EXPECT_EQ(engine.sceneName(), "B");
  EXPECT_EQ(engine.Find("fromA"), nullptr);
  EXPECT_NE(engine.Find("fromB"), nullptr);
  EXPECT_NE(engine.Find("keeper"), nullptr);

  LogCapture capture;
  std::string unknown;
  engine.onUnknownScene = [&](const std::string& name) { unknown = name; };
  // No fallback scene is set in this test, so a failed load leaves B in place. The name reaches
  // both the callback and a single log entry.
  EXPECT_FALSE(engine.LoadScene("Nowhere"));
  EXPECT_EQ(unknown, "Nowhere");
  EXPECT_EQ(capture.Count("Nowhere"), 1);
  EXPECT_EQ(engine.sceneName(), "B");
}

TEST(Engine, AnUnknownSceneIsOneErrorAndTheFallbackSceneLoads) {
  Engine engine;
  HeadlessBackend backend(engine);
  int homeBuilds = 0;
  engine.RegisterScene("Home", [&](Engine& e) {
    ++homeBuilds;
    e.CreateObject("home");
  });
  engine.RegisterScene("Game", [](Engine& e) { e.CreateObject("game"); });
  engine.fallbackScene = "Home";
  ASSERT_TRUE(engine.LoadSceneNow("Game"));

  struct Asker : Component {
    void Update() override {
      if (!asked) engine().LoadScene("Elsewhere");
      asked = true;
    }
    bool asked = false;
  };
  engine.Find("game")->AddComponent<Asker>();
  LogCapture capture;
  backend.RunFrame();
  // The request came from inside Update, and by the end of the frame the fallback has replaced the
  // scene that held the asker.
  EXPECT_EQ(engine.sceneName(), "Home");
  EXPECT_EQ(homeBuilds, 1);
  EXPECT_EQ(engine.Find("game"), nullptr);
  ASSERT_EQ(capture.Problems(), 1);
  EXPECT_EQ(capture.Count("\"Elsewhere\""), 1);

  // Outside a frame it loads at once; without a registered fallback the scene stays.
  EXPECT_FALSE(engine.LoadSceneNow("Nowhere"));
  // Home was already the current scene and is built again all the same, taking the count from 1 to
  // 2. The call still returns false, because the result speaks of the scene asked for, not of the
  // fallback.
  EXPECT_EQ(homeBuilds, 2);
  engine.fallbackScene = "Missing";
  EXPECT_FALSE(engine.LoadScene("Nowhere"));
  EXPECT_EQ(engine.sceneName(), "Home");
  EXPECT_EQ(homeBuilds, 2);
}

TEST(Engine, InactiveObjectsAreNotFoundAndGetNoCallbacks) {
  std::vector<std::string> log;
  Engine engine;
  HeadlessBackend backend(engine);
  GameObject& a = engine.CreateObject("a");
  a.AddComponent<Journal>(log);
  a.SetActive(false);
  backend.RunFrames(3);
  EXPECT_EQ(engine.Find("a"), nullptr);
  // Awake is there because it ran in AddComponent, before the object was switched off. Three
  // frames later not even Start has been called.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake"}));
}

TEST(Engine, AComponentSwitchedOffBeforeItsFirstFrameStartsOnceSwitchedOn) {
  struct Case {
    const char* what;
    // Captureless lambdas convert to this plain function pointer, so a row gets what it needs
    // through the arguments and not from captured variables.
    void (*set)(GameObject& parent, GameObject& object, bool on);
  };
  const Case cases[] = {
      {"its object", [](GameObject&, GameObject& object, bool on) { object.SetActive(on); }},
      {"itself", [](GameObject&, GameObject& object, bool on) { object.GetComponent<Journal>()->enabled = on; }},
      {"its parent", [](GameObject& parent, GameObject&, bool on) { parent.SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> log;
    Engine engine;
    HeadlessBackend backend(engine, 0.02f);
    GameObject& parent = engine.CreateObject("parent");
    GameObject& object = engine.CreateObject("a");
    object.transform().SetParent(&parent.transform());
    object.AddComponent<Journal>(log);
    c.set(parent, object, false);
    backend.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake"}));
    log.clear();
    c.set(parent, object, true);
    backend.RunFrame();
    // The three idle frames are not made up for: Start comes late, followed by one ordinary round
    // of phases.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  }
}

// Overrides Update alone; the other per-step phases are the base class's.
class UpdateOnly : public Component {
 public:
  explicit UpdateOnly(std::vector<std::string>& out) : out_(out) {}
  void Update() override { out_.push_back(name() + ".Update"); }

 private:
  std::vector<std::string>& out_;
};

TEST(Engine, EachPhaseReachesItsOverridesInObjectOrderAcrossChanges) {
  std::vector<std::string> log;
  Engine engine;
  HeadlessBackend backend(engine, 0.02f);  // one fixed step a frame
  GameObject& a = engine.CreateObject("a");
  a.AddComponent<UpdateOnly>(log);
  GameObject& b = engine.CreateObject("b");
  auto& bJournal = b.AddComponent<Journal>(log);
  GameObject& c = engine.CreateObject("c");
  c.AddComponent<UpdateOnly>(log);
  backend.RunFrames(2);  // the second frame runs with the components' phases known
  log.clear();
  backend.RunFrame();
  // Order goes by phase first and by object second: a, b and c all get Update before b gets
  // LateUpdate. FixedUpdate and LateUpdate reach only b, because UpdateOnly overrides neither.
  EXPECT_EQ(log, (std::vector<std::string>{"b.FixedUpdate", "a.Update", "b.Update", "c.Update", "b.LateUpdate"}));

  // Switched off and on again, moved under an inactive parent and back, joined by a newcomer
  // on an earlier object: each frame calls exactly what a walk over every object would.
  struct Step {
    std::function<void()> change;
    std::vector<std::string> expected;
  };
  GameObject& parent = engine.CreateObject("parent");
  parent.SetActive(false);
  // The steps build on one another, so their order matters: the fourth wakes a only because the
  // third put it under the inactive parent. In the last one a holds two UpdateOnly components and
  // is listed twice, ahead of b although the second was added last.
  const std::vector<Step> steps = {
      {[&] { bJournal.enabled = false; }, {"a.Update", "c.Update"}},
      {[&] { bJournal.enabled = true; }, {"b.FixedUpdate", "a.Update", "b.Update", "c.Update", "b.LateUpdate"}},
      {[&] { a.transform().SetParent(&parent.transform()); }, {"b.FixedUpdate", "b.Update", "c.Update", "b.LateUpdate"}},
      {[&] { parent.SetActive(true); }, {"b.FixedUpdate", "a.Update", "b.Update", "c.Update", "b.LateUpdate"}},
      {[&] { a.AddComponent<UpdateOnly>(log); },
       {"b.FixedUpdate", "a.Update", "a.Update", "b.Update", "c.Update", "b.LateUpdate"}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    log.clear();
    steps[i].change();
    backend.RunFrame();
    EXPECT_EQ(log, steps[i].expected) << "step " << i;
  }
}

// A journal that can rest its FixedUpdate.
class RestingJournal : public Journal {
 public:
  using Journal::Journal;
  using Component::RestFixedUpdate;
};

// Wakes another's FixedUpdate from its own.
class Waker : public Component {
 public:
  // Null until the last step of the test, so up to then the waker does nothing. It writes no
  // entries, which is why the expected lists leave it out.
  RestingJournal* other = nullptr;
  void FixedUpdate() override {
    if (other) other->RestFixedUpdate(false);
  }
};

TEST(Engine, ARestingFixedUpdateIsSkippedUntilWokenWhileTheOtherPhasesGoOn) {
  std::vector<std::string> log;
  Engine engine;
  HeadlessBackend backend(engine, 0.02f);  // one fixed step a frame
  // Has to be created before a. Objects are stepped in creation order, so from a later place the
  // waker would come after a had already been skipped.
  auto& waker = engine.CreateObject("w").AddComponent<Waker>();
  auto& a = engine.CreateObject("a").AddComponent<RestingJournal>(log);
  engine.CreateObject("b").AddComponent<Journal>(log);
  backend.RunFrame();
  const std::vector<std::string> resting = {"b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"};
  const std::vector<std::string> awake = {"a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                          "b.Update",      "a.LateUpdate",  "b.LateUpdate"};
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> expected;
  };
  const Step steps[] = {
      {"resting", [&] { a.RestFixedUpdate(true); }, resting},
      {"still resting", [] {}, resting},
      {"woken", [&] { a.RestFixedUpdate(false); }, awake},
      // Read at its turn: woken earlier in the same step, it is called in that step.
      {"woken by an earlier object's step", [&] {
         a.RestFixedUpdate(true);
         waker.other = &a;
       }, awake},
  };
  for (const Step& step : steps) {
    step.change();
    log.clear();
    backend.RunFrame();
    EXPECT_EQ(log, step.expected) << step.what;
  }
}

// Systems in creation order, each stepped or not: a system without a step of its own is left
// out of the steps, never one that has one, nor one made during a step (it joins that step).
struct SystemLog {
  std::vector<std::string> entries;
};
class Holder : public EngineSystem {  // keeps state for others, steps nothing
 public:
  explicit Holder(Engine&) {}
};
class Stepper : public EngineSystem {
 public:
  explicit Stepper(Engine&) {}
  void FixedStep(float) override {
    log->entries.push_back(name);
    // The callback is taken out of the member before it is called, so it runs once only, even
    // though FixedStep comes back every step. The log entry is written first, which puts \"first\"
    // ahead of a system made here.
    if (onStep) std::exchange(onStep, nullptr)();
  }
  // FixedStep writes through this pointer without a check, so it has to be set before the system's
  // first step.
  SystemLog* log = nullptr;
  std::string name;
  std::function<void()> onStep;
};
// A type of its own, because systems are asked for by type: a further System<Stepper>() could not
// stand for a second system here.
class LateStepper : public Stepper {
 public:
  using Stepper::Stepper;
};
class OtherHolder : public EngineSystem {
 public:
  explicit OtherHolder(Engine&) {}
};

TEST(Engine, SystemsStepInCreationOrderAndThoseWithoutAStepAreLeftOut) {
  Engine engine;
  HeadlessBackend backend(engine, 0.02f);  // one fixed step a frame
  SystemLog log;
  engine.System<Holder>();
  Stepper& first = engine.System<Stepper>();
  first.log = &log;
  first.name = "first";
  engine.System<OtherHolder>();
  // Sets log and name straight away, since the new system is stepped later in this same fixed
  // step.
  first.onStep = [&] {
    LateStepper& late = engine.System<LateStepper>();
    late.log = &log;
    late.name = "late";
  };
  backend.RunFrame();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"first", "late"}));  // made during the step, stepped in it
  log.entries.clear();
  backend.RunFrames(3);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"first", "late", "first", "late", "first", "late"}));
  EXPECT_NE(engine.FindSystem<Holder>(), nullptr);  // left out of the steps, still there
  EXPECT_NE(engine.FindSystem<OtherHolder>(), nullptr);
}

TEST(Event, SubscribersAreCalledUntilTheyUnsubscribe) {
  Event<int> event;
  event.Raise(1);  // nobody listens: nothing happens
  std::vector<int> seen;
  Subscription first = event.Subscribe([&](int v) { seen.push_back(v); });
  // Declared ahead of the call because the handler needs its own id, which Subscribe returns only
  // afterwards. The handler captures the variable by reference, so by the first Raise it holds the
  // real id.
  Subscription self = 0;
  self = event.Subscribe([&](int v) {
    seen.push_back(v * 10);
    event.Unsubscribe(self);  // once only
  });
  event.Raise(2);
  event.Raise(3);
  event.Unsubscribe(first);
  event.Raise(4);
  // Raise(2) gives 2 and 20, after which the second handler has removed itself. Raise(3) reaches
  // only the first, and Raise(4) nobody.
  EXPECT_EQ(seen, (std::vector<int>{2, 20, 3}));
  EXPECT_FALSE(event.HasSubscribers());
}

TEST(Random, RangesAreClosedForFloatsAndHalfOpenForInts) {
  Random::Seed(7);
  bool sawMin = false;
  for (int i = 0; i < 20000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    sawMin = sawMin || v == 0;
  }
  EXPECT_TRUE(sawMin);
  // An empty int range gives back its lower bound. Taking a remainder by the width, here 0, would
  // be undefined, so this case needs care in a change to Range.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_FLOAT_EQ(Random::Range(2.0f, 2.0f), 2.0f);

  Random::Seed(99);
  std::vector<uint32_t> first;
  for (int i = 0; i < 5; ++i) first.push_back(Random::NextU32());
  Random::Seed(99);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::NextU32(), first[i]);
}

TEST(Transform, EulerAnglesForwardAndLookAt) {
  Engine engine;
  GameObject& o = engine.CreateObject("o");
  Transform& t = o.transform();
  t.SetEulerAngles({0, 90, 0});
  // An unturned object looks along +z, and a yaw of 90 degrees swings that to +x.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(t.forward(), glm::vec3(1, 0, 0), 1e-5f)));
  t.SetEulerAngles({90, 0, 0});  // pitch down
  EXPECT_TRUE(glm::all(glm::epsilonEqual(t.forward(), glm::vec3(0, -1, 0), 1e-5f)));

  t.SetPosition({0, 10, -10});
  t.LookAt({0, 0, 0});
  // From (0, 10, -10) to the origin the direction is (0, -10, 10): as far down as ahead, so the
  // pitch is 45 degrees.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(t.forward(), glm::normalize(glm::vec3(0, -1, 1)), 1e-5f)));
  EXPECT_NEAR(t.eulerAngles().x, 45.0f, 1e-3f);
  // Angles read back from a rotation rebuild the same rotation.
  glm::vec3 e = Transform::QuatToEuler(Transform::EulerToQuat({30, 200, 10}));
  glm::quat a = Transform::EulerToQuat({30, 200, 10}), b = Transform::EulerToQuat(e);
  // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1.
  // The angles themselves are not compared, as different triples can give one rotation.
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

// Setting Euler angles one after another, each changing one angle or none, gives exactly the
// rotation EulerToQuat makes of them, bit for bit (signed zeros and NaN included).
TEST(Transform, EulerAnglesSetInTurnGiveTheirExactRotation) {
  Engine engine;
  Transform& t = engine.CreateObject("Paddle").transform();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The sequence catches a shortcut that keeps results from the previous call. 0 and -0 compare
  // equal yet differ in their bits, 180 and -180 are different inputs, and after the NaN the next
  // call must give clean numbers again.
  const glm::vec3 sequence[] = {{0, 180, 0},  {0, 180, 12.5f}, {0, 180, -30},  {0, 180, -30},     {0, 180, -0.0f},
                                {0, 180, 0},  {-0.0f, 180, 0}, {45, 180, 0},   {45, -180, 0},     {45, -180, nan},
                                {45, -180, 7}, {0, 0, 0},      {359.9f, 1, 2}, {359.9f, 1, 2.0f}, {1e-30f, -1e-30f, 90}};
  for (const glm::vec3& e : sequence) {
    t.SetLocalEulerAngles(e);
    const glm::quat want = Transform::EulerToQuat(e);
    for (int i = 0; i < 4; ++i) {
      // Compared as bits because == would accept 0 for -0 and would reject a NaN that matches.
      EXPECT_EQ(std::bit_cast<uint32_t>(t.localRotation()[i]), std::bit_cast<uint32_t>(want[i]))
          << "angles " << e.x << ", " << e.y << ", " << e.z << " component " << i;
    }
  }
}

TEST(Transform, ChildrenFollowTheirParent) {
  Engine engine;
  Transform& parent = engine.CreateObject("p").transform();
  Transform& child = engine.CreateObject("c").transform();
  parent.SetPosition({1, 0, 0});
  child.SetPosition({1, 0, 1});
  child.SetParent(&parent);
  // SetParent keeps the child's place in the world: (1, 0, 1) seen from a parent at (1, 0, 0) is
  // (0, 0, 1).
  EXPECT_TRUE(glm::all(glm::epsilonEqual(child.localPosition(), glm::vec3(0, 0, 1), 1e-5f)));
  parent.SetEulerAngles({0, 90, 0});
  // The parent's yaw turns the child's local +z into +x, so the child lands at 1 + 1 = 2.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(child.position(), glm::vec3(2, 0, 0), 1e-5f)));
}

TEST(Renderer, BoundsFollowTheTransform) {
  Engine engine;
  GameObject& o = engine.CreateObject("table");
  auto& r = o.AddComponent<Renderer>();
  r.localBounds = {{0, 0, 0}, {1, 2, 3}};
  o.transform().SetPosition({5, 0, 0});
  o.transform().SetLocalScale({2, 1, 1});
  Bounds b = r.bounds();
  EXPECT_TRUE(glm::all(glm::epsilonEqual(b.center, glm::vec3(5, 0, 0), 1e-5f)));
  // Extents are half sizes and take the scale, so x goes from 1 to 2. The position moves only the
  // centre.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(b.extents, glm::vec3(2, 2, 3), 1e-5f)));
}

TEST(Camera, ScreenPointRayAndProjectionAgree) {
  Engine engine;
  engine.screen() = {800, 600, 96, std::nullopt};
  GameObject& o = engine.CreateObject("Main Camera");
  auto& cam = o.AddComponent<Camera>();
  o.transform().SetPosition({0, 10, -20});
  o.transform().LookAt({0, 4, 0});
  // The screen centre looks straight ahead.
  Ray centre = cam.ScreenPointToRay({400, 300});
  EXPECT_TRUE(glm::all(glm::epsilonEqual(centre.direction, o.transform().forward(), 1e-5f)));
  // A world point projects to the pixel whose ray passes through it.
  glm::vec3 p(3, 4, 5);
  glm::vec3 s = cam.WorldToScreenPoint(p);
  Ray r = cam.ScreenPointToRay({s.x, s.y});
  glm::vec3 toP = glm::normalize(p - r.origin);
  EXPECT_NEAR(glm::dot(toP, r.direction), 1.0f, 1e-5f);
  // Right of the screen is +x, the top of the screen is +y.
  EXPECT_GT(s.x, 400);
  glm::vec4 clip = cam.projectionMatrix() * cam.viewMatrix() * glm::vec4(p, 1);
  // After the division by w, x runs from -1 to 1 across the 800 pixels, so pixel 400 is 0 and
  // pixel 800 is 1.
  EXPECT_NEAR(clip.x / clip.w, s.x / 400.0f - 1.0f, 1e-4f);
}

TEST(Camera, RaysAndProjectionsFollowEveryMoveAndFieldOfView) {
  // The camera keeps its tangent and view matrix between calls: after each change it must
  // answer as a camera set up that way from the start.
  Engine engine;
  engine.screen().width = 800;
  engine.screen().height = 600;
  GameObject& o = engine.CreateObject("Main Camera");
  auto& cam = o.AddComponent<Camera>();
  struct Pose {
    glm::vec3 position;
    glm::vec3 target;
    float fieldOfView;
    float nearClip = 0.3f;
    int width = 800;
  };
  // In the third pose the target moves along with the camera, which keeps the view direction at
  // (2, -6, 20) and leaves position as the only change. Each such row shows whether that one
  // change alone is noticed.
  const Pose poses[] = {{{0, 10, -20}, {0, 4, 0}, 60.0f},
                        {{0, 10, -20}, {2, 4, 0}, 60.0f},          // turned only
                        {{3, 10, -20}, {5, 4, 0}, 60.0f},          // moved only
                        {{3, 10, -20}, {5, 4, 0}, 35.0f},          // zoomed only
                        {{3, 10, -20}, {5, 4, 0}, 35.0f, 0.5f},    // nearer clip only
                        {{3, 10, -20}, {5, 4, 0}, 35.0f, 0.5f, 1000}};  // a wider screen only
  for (const Pose& pose : poses) {
    // Asked before the change, so that stale figures would be kept.
    cam.ScreenPointToRay({100, 100});
    cam.WorldToScreenPoint({3, 4, 5});
    // The position comes first, because LookAt aims from wherever the object stands at that
    // moment.
    o.transform().SetPosition(pose.position);
    o.transform().LookAt(pose.target);
    cam.fieldOfView = pose.fieldOfView;
    cam.nearClip = pose.nearClip;
    engine.screen().width = pose.width;

    // A new engine and camera hold no figures from earlier poses. Both cameras get the same
    // inputs, so the results are compared exactly, without a tolerance.
    Engine fresh;
    fresh.screen() = engine.screen();
    GameObject& f = fresh.CreateObject("Main Camera");
    auto& reference = f.AddComponent<Camera>();
    f.transform().SetPosition(pose.position);
    f.transform().LookAt(pose.target);
    reference.fieldOfView = pose.fieldOfView;
    reference.nearClip = pose.nearClip;
    EXPECT_EQ(cam.ScreenPointToRay({100, 100}).direction, reference.ScreenPointToRay({100, 100}).direction);
    EXPECT_EQ(cam.ScreenPointToRay({100, 100}).origin, reference.ScreenPointToRay({100, 100}).origin);
    EXPECT_EQ(cam.WorldToScreenPoint({3, 4, 5}), reference.WorldToScreenPoint({3, 4, 5}));
    EXPECT_EQ(cam.viewMatrix(), reference.viewMatrix());
  }
}

TEST(RecordingAudio, RecordsOneShotsWithVolumeAndPitch) {
  Engine engine;
  HeadlessBackend backend(engine);
  auto& source = engine.CreateObject("Ball").AddComponent<AudioSource>();
  source.volume = 0.5f;
  source.pitch = 1.2f;
  source.PlayOneShot(AudioClip{"bounce"});
  source.PlayOneShot(AudioClip{});  // missing clip: nothing
  // Stops the test if the count is wrong, because the lines below index played[0].
  ASSERT_EQ(backend.audio.played.size(), 1u);
  EXPECT_EQ(backend.audio.played[0].source, "Ball");
  EXPECT_FLOAT_EQ(backend.audio.played[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(backend.audio.played[0].pitch, 1.2f);
}

}  // namespace
}  // namespace netcord

namespace netcord {
namespace {

TEST(Input, FixedStepsSeeThePointerBlendedAcrossTheFrame) {
  Engine engine;
  engine.SetTimeScale(2.0f);
  HeadlessBackend backend(engine, 0.02f);  // two fixed steps a frame
  struct Sampler : Component {
    std::vector<glm::vec2> seen;
    void FixedUpdate() override { seen.push_back(engine().input().pointerPositionAtFixedStep()); }
  };
  auto& sampler = engine.CreateObject("s").AddComponent<Sampler>();
  // The first frame gives the blend a known start at (0, 0). Its two samples take up seen[0] and
  // seen[1] and are not checked.
  backend.script = [](Engine&, Input& input) { input.SetPointer({0, 0}, true); };
  backend.RunFrame();
  backend.script = [](Engine&, Input& input) { input.SetPointer({100, 40}, true); };
  backend.RunFrame();
  ASSERT_EQ(sampler.seen.size(), 4u);
  // The first of the frame's two steps lies halfway from (0, 0) to (100, 40), and the second at
  // the end.
  EXPECT_EQ(sampler.seen[2], glm::vec2(50, 20));  // half way through the frame
  EXPECT_EQ(sampler.seen[3], glm::vec2(100, 40));
  EXPECT_EQ(engine.input().pointerPositionAtFixedStep(), glm::vec2(100, 40));  // outside the steps
}

}  // namespace
}  // namespace netcord

#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/headless/headless_backend.h"

namespace netcord {
namespace {

// Records the frame and game time at which each step of its routines runs.
class Stopwatch : public Component {
 public:
  struct Mark {
    long frame;
    double time;
  };
  std::vector<Mark> marks;
  bool* finished = nullptr;

  void Note() { marks.push_back({engine().clock().frameCount(), engine().time()}); }

  Routine FrameThenSeconds(float seconds) {
    Note();
    co_await NextFrame{};
    Note();
    co_await WaitSeconds{seconds};
    Note();
  }

  Routine Forever(bool* flag) {
    finished = flag;
    while (true) co_await NextFrame{};
  }

  Routine Child(float seconds) {
    co_await WaitSeconds{seconds};
    Note();
  }

  Routine Parent() {
    co_await Child(0.5f);
    co_await Child(0.5f);
    Note();
  }

  Routine Fixed() {
    co_await NextFixedStep{};
    Note();
  }
};

// Starts a routine from inside a fixed step, as a stroke's serve does, that waits for fixed
// steps around a frame wait.
class StepWaiter : public Component {
 public:
  long startAt = 3;
  std::vector<long> resumedAfter;  // fixed step counts
  void FixedUpdate() override {
    if (engine().clock().fixedStepCount() == startAt) StartRoutine(StepFrameStep());
  }
  Routine StepFrameStep() {
    co_await NextFixedStep{};
    resumedAfter.push_back(engine().clock().fixedStepCount());
    co_await NextFrame{};
    co_await NextFixedStep{};
    resumedAfter.push_back(engine().clock().fixedStepCount());
  }
};

TEST(Routine, AFixedStepWaitFromInsideAStepResumesAfterTheNextStep) {
  Engine engine;
  HeadlessBackend backend(engine, 0.02f);  // one fixed step a frame
  auto& w = engine.CreateObject("w").AddComponent<StepWaiter>();
  backend.RunFrames(10);
  // Step 3 starts it: it resumes after step 4, waits out frame 4 into frame 5 (whose step, 5,
  // has passed), and resumes after step 6.
  EXPECT_EQ(w.resumedAfter, (std::vector<long>{4, 6}));
}

TEST(Routine, StartsAtOnceAndWaitsAFrameThenGameTime) {
  Engine engine;
  engine.SetTimeScale(2.0f);
  HeadlessBackend backend(engine, 0.01f);  // 0.02 game seconds a frame
  auto& w = engine.CreateObject("w").AddComponent<Stopwatch>();
  backend.RunFrame();
  RoutineId id = w.StartRoutine(w.FrameThenSeconds(1.0f));
  ASSERT_EQ(w.marks.size(), 1u);  // ran up to the first wait already
  EXPECT_NE(id, 0u);
  backend.RunFrame();
  ASSERT_EQ(w.marks.size(), 2u);
  EXPECT_EQ(w.marks[1].frame, w.marks[0].frame + 1);
  backend.RunFrames(49);
  EXPECT_EQ(w.marks.size(), 2u);  // 0.98 s of game time
  backend.RunFrame();
  ASSERT_EQ(w.marks.size(), 3u);  // a second of game time is half a second of real time
  EXPECT_NEAR(w.marks[2].time - w.marks[1].time, 1.0, 1e-6);
  EXPECT_FALSE(engine.routines().IsRunning(id));
}

TEST(Routine, AStoppedClockHoldsGameTimeWaitsButNotFrameWaits) {
  Engine engine;
  HeadlessBackend backend(engine, 0.02f);
  auto& w = engine.CreateObject("w").AddComponent<Stopwatch>();
  engine.SetTimeScale(0.0f);
  w.StartRoutine(w.FrameThenSeconds(0.1f));
  backend.RunFrames(1000);
  EXPECT_EQ(w.marks.size(), 2u);  // the frame wait passed, the game-time wait did not
  w.StartRoutine(w.Fixed());
  backend.RunFrames(100);
  EXPECT_EQ(w.marks.size(), 2u);  // nor did the fixed step
  engine.SetTimeScale(1.0f);
  backend.RunFrames(6);
  EXPECT_EQ(w.marks.size(), 4u);
}

TEST(Routine, EndsWithItsOwnerWithoutTouchingIt) {
  Engine engine;
  HeadlessBackend backend(engine);
  GameObject& o = engine.CreateObject("w");
  auto& w = o.AddComponent<Stopwatch>();
  RoutineId waiting = w.StartRoutine(w.FrameThenSeconds(5.0f));
  RoutineId nested = w.StartRoutine(w.Parent());
  backend.RunFrames(3);
  EXPECT_TRUE(engine.routines().IsRunning(waiting));
  engine.Destroy(o);  // outside a frame: freed at once, its routines with it
  EXPECT_FALSE(engine.routines().IsRunning(waiting));
  EXPECT_FALSE(engine.routines().IsRunning(nested));
  EXPECT_EQ(engine.routines().RunningCount(), 0);
  backend.RunFrames(600);  // with ASan, any resumed routine would touch freed memory here
}

TEST(Routine, ChildRoutinesRunInsideTheirParent) {
  Engine engine;
  HeadlessBackend backend(engine, 0.05f);
  auto& w = engine.CreateObject("w").AddComponent<Stopwatch>();
  w.StartRoutine(w.Parent());
  backend.RunGameSeconds(2.0);
  ASSERT_EQ(w.marks.size(), 3u);
  EXPECT_NEAR(w.marks[0].time, 0.5, 0.051);
  EXPECT_NEAR(w.marks[1].time, 1.0, 0.051);
  EXPECT_EQ(w.marks[2].frame, w.marks[1].frame);
}

TEST(Routine, StopEndsARoutineAndItsOwnerCanStopAll) {
  Engine engine;
  HeadlessBackend backend(engine);
  auto& w = engine.CreateObject("w").AddComponent<Stopwatch>();
  bool flag = false;
  RoutineId a = w.StartRoutine(w.Forever(&flag));
  RoutineId b = w.StartRoutine(w.FrameThenSeconds(100.0f));
  w.StopRoutine(a);
  backend.RunFrame();
  EXPECT_FALSE(engine.routines().IsRunning(a));
  EXPECT_TRUE(engine.routines().IsRunning(b));
  w.StopAllRoutines();
  backend.RunFrame();
  EXPECT_EQ(engine.routines().RunningCount(), 0);
}

}  // namespace
}  // namespace netcord

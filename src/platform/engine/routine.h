#pragma once
// Timed routines as C++20 coroutines.
//
//   Routine Component::Blink() {
//     co_await NextFrame{};          // resumes in the next frame
//     co_await WaitSeconds{1.0f};    // game seconds: stands still while the clock is stopped
//     co_await NextFixedStep{};      // resumes right after the next fixed step
//     co_await OtherRoutine();       // runs a child routine to its end
//   }
//
// A routine is started by its owner (Component::StartRoutine) and runs at once up to its first
// wait. It ends when it returns, when it is stopped, or when its owner is destroyed; a routine
// that has ended is never resumed, so it never touches a destroyed owner.
// Write routines as member functions or as functions taking their arguments by value: a
// lambda's captures die with the lambda object, before the routine has finished.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace netcord {

class GameClock;
class RoutineScheduler;
struct RoutineState;

using RoutineId = uint64_t;

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine from another routine runs it as part of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Resumes in the next frame, after that frame's Update.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes after `seconds` of game time have passed (checked once a frame, after Update).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes right after the next fixed step (after the physics of that step).
struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the first frame (after Update) in which `condition` holds; checked once a frame.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

enum class RoutineWait { None, NextFrame, Seconds, FixedStep, Condition };

struct RoutineState {
  RoutineScheduler* scheduler = nullptr;
  RoutineId id = 0;
  const void* owner = nullptr;
  Routine::Handle root;
  std::coroutine_handle<> resumePoint;
  RoutineWait wait = RoutineWait::None;
  double wakeAt = 0.0;
  long frame = 0;
  long fixedStep = 0;
  std::function<bool()> condition;
  bool done = false;
  bool stopped = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const GameClock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait; returns 0 when it finished right away.
  RoutineId Start(const void* owner, Routine routine);
  void Stop(RoutineId id);
  void StopOwner(const void* owner);
  bool IsRunning(RoutineId id) const;
  int RunningCount() const;

  void ResumeFrameWaiters();
  void ResumeFixedStepWaiters();
  // Frees the frames of routines that ended. Never called while a routine runs.
  void Sweep();

  const GameClock& clock() const { return clock_; }

 private:
  friend struct NextFixedStep;
  void Resume(RoutineState& state);

  const GameClock& clock_;
  // Some routine may be waiting for a fixed step: most steps have none to look for.
  bool fixedStepWaiters_ = false;
  std::vector<std::unique_ptr<RoutineState>> states_;
  RoutineId lastId_ = 0;
  int running_ = 0;
};

}  // namespace netcord

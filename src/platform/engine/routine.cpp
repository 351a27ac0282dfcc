/*
 * Runs coroutines that pause on frames, game time, fixed steps or conditions. Start gives a root
 * routine one RoutineState, which the children it awaits share; each wait records there what it
 * waits for and which coroutine to resume. The two resume passes compare those records with the
 * clock and continue the routines that are due. Ended or stopped routines are only marked, and
 * Sweep frees them later.
 */
#include "platform/engine/routine.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/base/log.h"
#include "platform/engine/game_clock.h"

namespace netcord {

// A finished child hands control straight back to the routine that awaited it. A root has no
// continuation, so it marks the shared state done and returns to whoever resumed it; its frame
// stays suspended here until it is destroyed.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& promise = h.promise();
  if (promise.continuation) return promise.continuation;
  if (promise.state) promise.state->done = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
  Log::Error("A routine threw an exception; the game cannot continue");
  std::abort();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// The child takes over the parent's state before it first runs, so a wait inside it stores the
// child's own handle as the resume point. The scheduler thus continues the innermost routine
// directly, and the parent goes on only when the child ends.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  handle_.promise().state = parent.promise().state;
  handle_.promise().continuation = parent;
  return handle_;
}

namespace {
RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& s = StateOf(h);
  s.resumePoint = h;
  s.wait = RoutineWait::NextFrame;
  // Remembering the current frame keeps a wait begun in this frame from ending in it.
  s.frame = s.scheduler->clock().frameCount();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& s = StateOf(h);
  s.resumePoint = h;
  s.wait = RoutineWait::Seconds;
  s.wakeAt = s.scheduler->clock().time() + seconds;
  s.frame = s.scheduler->clock().frameCount();
}

void NextFixedStep::await_suspend(Routine::Handle h) const noexcept {
  auto& s = StateOf(h);
  s.resumePoint = h;
  s.wait = RoutineWait::FixedStep;
  s.fixedStep = s.scheduler->clock().fixedStepCount();
  s.scheduler->fixedStepWaiters_ = true;
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
  auto& s = StateOf(h);
  s.resumePoint = h;
  s.wait = RoutineWait::Condition;
  s.condition = std::move(condition);
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : states_) {
    if (s->root) s->root.destroy();
  }
}

// The state is linked to the promise before the first resume because every wait reaches the
// scheduler through it. It is held by pointer, so `ref` stays valid when the running routine
// starts others and the list grows.
RoutineId RoutineScheduler::Start(const void* owner, Routine routine) {
  Routine::Handle root = routine.Release();
  if (!root) return 0;
  auto state = std::make_unique<RoutineState>();
  state->scheduler = this;
  state->id = ++lastId_;
  state->owner = owner;
  state->root = root;
  state->resumePoint = root;
  root.promise().state = state.get();
  RoutineState& ref = *state;
  states_.push_back(std::move(state));
  Resume(ref);
  return ref.done ? 0 : ref.id;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& s : states_) {
    // Only marked, as the routine may be the one running now; destroying its frame here would pull
    // it away under its own code.
    if (s->id == id) s->stopped = true;
  }
}

void RoutineScheduler::StopOwner(const void* owner) {
  for (auto& s : states_) {
    if (s->owner == owner) s->stopped = true;
  }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  return std::any_of(states_.begin(), states_.end(),
                     [&](const auto& s) { return s->id == id && !s->done && !s->stopped; });
}

int RoutineScheduler::RunningCount() const {
  return static_cast<int>(
      std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->done && !s->stopped; }));
}

void RoutineScheduler::Resume(RoutineState& state) {
  state.wait = RoutineWait::None;
  ++running_;
  // Cleared before resuming, since the routine stores its next resume point during the call.
  std::coroutine_handle<> point = std::exchange(state.resumePoint, {});
  point.resume();
  --running_;
}

void RoutineScheduler::ResumeFrameWaiters() {
  const long frame = clock_.frameCount();
  const double now = clock_.time();
  // Index loop: routines started while resuming are appended and wait for the next pass.
  const size_t count = states_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineState& s = *states_[i];
    if (s.done || s.stopped) continue;
    bool wake = false;
    switch (s.wait) {
      case RoutineWait::NextFrame: wake = frame > s.frame; break;
      // Even a wait of 0 seconds lasts until a later frame.
      case RoutineWait::Seconds:
        // The tolerance absorbs the rounding of summed frame times (50 x 0.02 s is 1 s).
        wake = frame > s.frame && now >= s.wakeAt - 1e-6;
        break;
      case RoutineWait::Condition: wake = s.condition && s.condition(); break;
      default: break;
    }
    if (wake) {
      // Dropped before resuming: the routine may set a new condition while it runs, which must
      // survive.
      s.condition = nullptr;
      Resume(s);
    }
  }
}

void RoutineScheduler::ResumeFixedStepWaiters() {
  if (!fixedStepWaiters_) return;
  // Set again by any routine still waiting, or waiting anew once resumed.
  fixedStepWaiters_ = false;
  const long step = clock_.fixedStepCount();
  const size_t count = states_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineState& s = *states_[i];
    if (s.done || s.stopped || s.wait != RoutineWait::FixedStep) continue;
    // A wait begun when the count was 7 ends once it reads 8.
    if (step > s.fixedStep) {
      Resume(s);
    } else {
      fixedStepWaiters_ = true;
    }
  }
}

void RoutineScheduler::Sweep() {
  // While a routine runs, its frame must not be destroyed nor the list shifted under a resume
  // pass.
  if (running_ > 0) return;
  std::erase_if(states_, [](const std::unique_ptr<RoutineState>& s) {
    if (!s->done && !s->stopped) return false;
    s->root.destroy();
    return true;
  });
}

}  // namespace netcord

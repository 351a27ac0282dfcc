#include "services/wait_and_execute.h"

#include "platform/engine/routine.h"

namespace netcord {

namespace {

// Arguments by value: the routine outlives the call that started it.
Routine WaitThenRun(float seconds, std::function<void()> action) {
  co_await WaitSeconds{seconds};
  if (action) action();
}

}  // namespace

void WaitAndExecute(Component& owner, float time, std::function<void()> action) {
  if (time <= 0.0f) {
    if (action) action();
    return;
  }
  owner.StartRoutine(WaitThenRun(time, std::move(action)));
}

}  // namespace netcord

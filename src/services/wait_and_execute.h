#pragma once
// Runs an action after a delay of game time on a component's timer (so it stops with the
// component). A delay of 0 or less runs the action at once; an empty action does nothing.

#include <functional>
#include <utility>

#include "platform/engine/component.h"

namespace netcord {

void WaitAndExecute(Component& owner, float time, std::function<void()> action);

template <typename P>
void WaitAndExecute(Component& owner, float time, std::function<void(P)> action, P param) {
  std::function<void()> bound;
  if (action) bound = [action = std::move(action), param = std::move(param)] { action(param); };
  WaitAndExecute(owner, time, std::move(bound));
}

}  // namespace netcord

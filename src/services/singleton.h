#pragma once
// One T per game, created with its parameterless constructor on first use and kept as long as
// the game's state (GameState): in the process's own game, until the process ends.

#include "platform/base/game_state.h"

namespace netcord {

template <typename T>
class Singleton {
 public:
  static T& Instance() { return GameState::Current().Get<T>(); }
};

}  // namespace netcord

#pragma once
// What the referee asks of a player, human or computer.

#include "platform/engine/component.h"

namespace netcord {

class PlayerBase : public Component {
 public:
  // The ball has been placed above this player's end line: serve it.
  virtual void StartServe() = 0;
  // The other player is about to serve.
  virtual void ReceiveServe() = 0;
  // The opponent has just struck the ball; this player must return it.
  virtual void OnBecomeActivePlayer() = 0;
};

}  // namespace netcord

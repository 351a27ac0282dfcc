#pragma once
// Placeholder until the ball arrives: the referee holds and places the ball through this.

#include "platform/engine/component.h"

namespace netcord {

class BallController : public Component {
 public:
  void MakeKinematic(bool isKinematic) { kinematic = isKinematic; }
  bool kinematic = false;
};

}  // namespace netcord

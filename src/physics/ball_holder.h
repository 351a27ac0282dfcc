#pragma once
// The record of the match's ball: its object and its controller, found by name. The players and
// the match hold it (MatchController::BallHolder); it lives with the ball's controller, the one
// layer that knows that type.

namespace netcord {

class BallController;
class Engine;
class GameObject;

struct BallHolder {
  GameObject* ball = nullptr;
  BallController* script = nullptr;
  // The record of the object named "Ball".
  static BallHolder Create(Engine& engine);
};

}  // namespace netcord

#pragma once
// The referee as the ball, the table and the players see it: the events of a rally they report
// (a stroke, a table contact, the ball down) and the few facts of the rally they read. The
// match's controller implements it; nothing below the match needs more of the referee, so the
// ball and the players hold this, never the controller.

namespace netcord {

class Engine;
class GameObject;

class RallyReferee {
 public:
  // The referee on the scene object named "Match", or nullptr.
  static RallyReferee* Find(Engine& engine);

  virtual ~RallyReferee() = default;

  // --- reported; each is ignored while no point is being played
  // A player has just struck the ball (serve or return) with this paddle.
  virtual void OnPlayerHitBall(GameObject& paddle) = 0;
  // The ball started touching the table.
  virtual void OnBallHitTable() = 0;
  // The ball is down (at or below the floor, y <= 0).
  virtual void OnBallOut() = 0;

  // --- read
  virtual bool isBallInGame() const = 0;
  // Since the last stroke the ball has bounced on the side of the player who must return it.
  virtual bool ballHitOpponentSide() const = 0;
  virtual int numShotsInPoint() const = 0;  // the serve included
  virtual bool IsPaused() const = 0;
  // The paddle of the player who must play the ball next; nullptr before the first serve.
  virtual const GameObject* activePaddle() const = 0;
};

}  // namespace netcord

#pragma once
// The computer opponent on the far side. It never swings: it walks its paddle to where the
// ball will rise after its bounce, and when the ball enters the paddle's trigger volume it
// returns it to a random point of its target region, over the net at a random height, with
// topspin and, for short balls, side spin. Its difficulty sets every range it draws from.

#include <glm/glm.hpp>

#include "match/records/player_inventory.h"
#include "physics/math_ex.h"
#include "players/player_base.h"

namespace netcord {

class AIPlayerController : public PlayerBase {
 public:
  struct MinMaxRange {
    float min = 0.0f;
    float max = 0.0f;
    float RandomInRange() const;
  };
  struct MinMaxRegion {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 RandomInRegion() const;  // x, then y, then z
  };
  struct PositionBounds {
    glm::vec3 idlePos{0.0f};
  };

  float playerY = 5.67f;
  float spiny = -6.0f;
  float inactivityTimeout = 0.0f;  // game seconds
  float speed = 7.5f;              // units per game second
  PositionBounds positionBounds;
  glm::vec3 servePosition{0.0f};
  glm::vec3 returnPosition{0.0f};
  glm::vec3 idlePosition{0.0f};
  MinMaxRange xspinRange, heightRange, speedRange, predictSpin;
  MinMaxRegion kickRegion;

  bool isInServe() const { return isInServe_; }
  bool shouldMove() const { return shouldMove_; }

  void SetDifficulty(PlayerInventory::Item difficulty);
  void StartServe() override;
  void ReceiveServe() override;
  void OnBecomeActivePlayer() override;
  void MoveTo(const glm::vec3& destination, float walkSpeed);
  void SetPosition(const glm::vec3& pos);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(GameObject& other) override;

 private:
  Routine ServeRoutine();
  float Side() const;
  // FixedUpdate has work only while there is a walk and no serve: it rests otherwise. Told
  // after every change of either.
  void NoteWalk() { RestFixedUpdate(!shouldMove_ || isInServe_); }

  bool isInServe_ = false;
  bool serveRoutineStarted_ = false;
  glm::vec3 startPos_{0.0f}, endPos_{0.0f};
  MathEx::Arc walk_;  // from startPos_ to endPos_
  float moveTime_ = 0.0f;
  float moveTimeMult_ = 0.0f;
  bool shouldMove_ = false;
  bool initialised_ = false;
};

}  // namespace netcord

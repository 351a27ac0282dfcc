#pragma once
// Moves the match camera along an arc about the world origin, towards the action and back.
// Only its position moves; the scene sets its orientation. Moves run on game time, so they
// stand still while the match is paused.

#include <glm/glm.hpp>

#include "physics/math_ex.h"
#include "platform/engine/component.h"

namespace netcord {

class CameraController : public Component {
 public:
  float minDistanceBeforeMove = 0.01f;

  const glm::vec3& idlePosition() const { return idlePosition_; }
  bool shouldMove() const { return shouldMove_; }

  // Starts a move at `speed` units per second; a move no longer than the minimum distance is
  // not made, and cancels any move under way.
  void MoveTo(const glm::vec3& destination, float speed);
  void MoveTo(const glm::vec3& destination, float speed, float minDistance);

  void Awake() override;
  void Update() override;

 private:
  glm::vec3 idlePosition_{0.0f};
  glm::vec3 startPos_{0.0f};
  glm::vec3 endPos_{0.0f};
  MathEx::Arc move_;  // from startPos_ to endPos_
  float moveTime_ = 0.0f;
  float moveTimeMult_ = 0.0f;
  bool shouldMove_ = false;
};

// Circles a point at a fixed height, looking at it.
class OrbitCamera : public Component {
 public:
  float OrbitRadius = 15.0f;
  float OrbitSpeed = 10.0f;  // degrees per game second
  glm::vec3 OrbitCenter{0.0f};
  float angle = 0.0f;  // radians

  void FixedUpdate() override;
};

}  // namespace netcord

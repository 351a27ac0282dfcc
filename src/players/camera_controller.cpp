/*
 * Drives the camera in two independent ways. CameraController stores an arc in MoveTo and advances
 * along it each frame in Update, a new call replacing the old move from wherever the camera is;
 * OrbitCamera recomputes its place from an angle at each fixed step.
 */
#include "players/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "physics/math_ex.h"
#include "platform/base/same_math.h"
#include "platform/engine/engine.h"

namespace netcord {

void CameraController::Awake() { idlePosition_ = transform().position(); }

void CameraController::MoveTo(const glm::vec3& destination, float speed) {
  MoveTo(destination, speed, minDistanceBeforeMove);
}

void CameraController::MoveTo(const glm::vec3& destination, float speed, float minDistance) {
  shouldMove_ = true;
  moveTime_ = 0.0f;
  endPos_ = destination;
  startPos_ = transform().position();
  const float d = glm::distance(startPos_, endPos_);
  if (d <= minDistance || speed <= 0.0f) {
    shouldMove_ = false;
    return;
  }
  // Share of the move per second: 30 units at speed 15 give 0.5, so it lasts two seconds.
  moveTimeMult_ = speed / d;
  move_ = MathEx::Arc(startPos_, endPos_);
}

void CameraController::Update() {
  if (!shouldMove_) return;
  moveTime_ += engine().deltaTime() * moveTimeMult_;
  if (moveTime_ >= 1.0f) shouldMove_ = false;
  transform().SetPosition(move_.At(moveTime_));
}

void OrbitCamera::FixedUpdate() {
  angle += OrbitSpeed * engine().clock().fixedDeltaTime() * 0.017453292f;
  const float y = transform().position().y;
  transform().SetPosition(
      {SameMath::Cos(angle) * OrbitRadius + OrbitCenter.x, y, SameMath::Sin(angle) * OrbitRadius + OrbitCenter.z});
  // Turned after the position is written, so it faces the centre from its new place.
  transform().LookAt(OrbitCenter);
}

}  // namespace netcord

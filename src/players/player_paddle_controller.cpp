#include "players/player_paddle_controller.h"

#include <algorithm>
#include <cmath>

#include "physics/ball_controller.h"
#include "physics/math_ex.h"
#include "platform/base/log.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/renderer.h"
#include "platform/rigid_body/collider.h"
#include "platform/toolkit/ui_canvas.h"
#include "players/camera_controller.h"

namespace netcord {

namespace {

glm::vec3 Unit(const glm::vec3& v) { return MathEx::UnitVector(v); }

}  // namespace

float PlayerPaddleController::Side() const { return MathEx::SignZeroPositive(transform().position().z); }

void PlayerPaddleController::Start() {
  if (initialised_) return;
  initialised_ = true;
  Init();
  movementQueue_.clear();
  movementQueue_.reserve(static_cast<size_t>(maxMovementQueueSize) + 2);
  maxPaddleRotation = 60.0f;
  const float L = table_.length, W = table_.width;
  targetArea.position = {0.0f, 0.15f * L};
  targetArea.size = {0.0f, 0.35f * L};
  tablePlaneY = transform().position().y;
  tableCenterZ = table_.table ? table_.table->transform().position().z : 0.0f;
  prevMyPosition_ = transform().position();
  prevBallPosition_ = ball_.ball ? ball_.ball->transform().position() : glm::vec3(0.0f);
  collider_ = gameObject().GetComponent<Collider>();
  ballRenderer_ = ball_.ball ? ball_.ball->GetComponent<Renderer>() : nullptr;
  if (GameObject* cam = engine().Find("Main Camera")) {
    camera_ = cam->GetComponent<CameraController>();
    mainCamera_ = cam->GetComponent<Camera>();
  }
  minDistanceForCameraMove = 0.2f * W;
  const glm::vec3 idle = camera_ ? camera_->idlePosition() : glm::vec3(0.0f);
  cameraBounds = {{-0.45f * W, idle.y, idle.z - 0.25f * L}, {0.45f * W, idle.y, idle.z + 0.5f * L}};
}

void PlayerPaddleController::FixedUpdate() {
  if (match_ && match_->IsPaused()) {
    madeFirstTouch_ = false;
    fingerPath_.clear();
    return;
  }
  const Input& input = engine().input();
  // A press that begins on a button (the pause button, say) is the button's, not the paddle's:
  // the paddle stays where it is until that press ends.
  if (input.pointerPressed) {
    const UiCanvas* ui = engine().FindSystem<UiCanvas>();
    pressOnButton_ = ui && ui->ButtonAt(input.pointerPosition) != nullptr;
  } else if (!input.pointerDown) {
    pressOnButton_ = false;
  }
  if (pressOnButton_) return;
  if (input.pointerDown || input.pointerPressed || !input.touches.empty()) {
    madeFirstTouch_ = true;
  } else if (!madeFirstTouch_) {
    return;
  }
  if (!mainCamera_) return;
  const GameClock& clock = engine().clock();
  if (fingerFrame_ != clock.frameCount()) {
    fingerFrame_ = clock.frameCount();
    TakeFingerPoints();
  }
  if (fingerPath_.empty()) return;
  const FingerPoint finger = FingerAt(clock.fixedTime());
  const glm::vec3 position(finger.onPlane.x, transform().position().y, std::min(finger.onPlane.z, tableCenterZ));
  transform().SetPosition(position);
  setRotationFromPosition(position);
  // Written in place: a sample built aside and copied in stalled the step on its own stores.
  Movement& sample = movementQueue_.emplace_back();
  sample.position = position;
  sample.deltaTime = clock.fixedDeltaTime();
  sample.mousePos = glm::vec3(finger.screen, 0.0f);
  while (static_cast<int>(movementQueue_.size()) > maxMovementQueueSize) movementQueue_.erase(movementQueue_.begin());
  CheckIfBallTunneledThrough();
}

void PlayerPaddleController::TakeFingerPoints() {
  // The frame's points are projected through the camera its steps see; a point of an earlier
  // frame stays as it was seen then, so the camera's own moves do not swing the paddle.
  if (fingerPath_.size() > 1) fingerPath_.erase(fingerPath_.begin(), fingerPath_.end() - 1);
  const GameClock& clock = engine().clock();
  const Input& input = engine().input();
  const double end = clock.frameEndTime();
  const double start = end - clock.frameDeltaTime();
  auto add = [&](double time, glm::vec2 screen) {
    const Ray ray = mainCamera_->ScreenPointToRay(screen);
    if (std::abs(ray.direction.y) < 1e-6f) return;
    const float distance = (tablePlaneY - ray.origin.y) / ray.direction.y;
    if (distance < 0.0f) return;
    if (!fingerPath_.empty() && time <= fingerPath_.back().time) fingerPath_.pop_back();
    fingerPath_.push_back({time, ray.GetPoint(distance), screen});
  };
  for (const PointerSample& sample : input.pointerSamples) add(start + (end - start) * sample.at, sample.position);
  add(end, input.pointerPosition);
}

PlayerPaddleController::FingerPoint PlayerPaddleController::FingerAt(double time) const {
  if (time <= fingerPath_.front().time) return fingerPath_.front();
  for (size_t i = 1; i < fingerPath_.size(); ++i) {
    const FingerPoint& b = fingerPath_[i];
    if (time > b.time) continue;
    const FingerPoint& a = fingerPath_[i - 1];
    const float f = static_cast<float>((time - a.time) / (b.time - a.time));
    return {time, glm::mix(a.onPlane, b.onPlane, f), glm::mix(a.screen, b.screen, f)};
  }
  return fingerPath_.back();
}

void PlayerPaddleController::Update() {
  // The clock stands still while paused, so no fixed step sees the pause: the paddle forgets the
  // press here and waits for a new one after the pause, wherever the pointer went meanwhile.
  if (match_ && match_->IsPaused()) {
    madeFirstTouch_ = false;
    fingerPath_.clear();
  }
  if (inactivityTimeout > 0.0f) inactivityTimeout -= engine().deltaTime();
  if (isInServe_) ServeUpdate();
}

bool PlayerPaddleController::RayHitsPaddle(const glm::vec3& origin, const glm::vec3& dir, float maxDistance) const {
  if (!collider_) return false;
  RaycastHit hit;
  return collider_->Raycast(Ray{origin, dir}, hit, maxDistance);
}

void PlayerPaddleController::CheckIfBallTunneledThrough() {
  if (isInServe_ && !canHitServe_) return;
  if (!ball_.ball) return;
  const glm::vec3 B = ball_.ball->transform().position();
  const glm::vec3 P = transform().position();
  const glm::vec3 f = Unit(transform().forward());
  const bool inFront = glm::dot(B, f) > glm::dot(P, f);
  const bool wasInFront = glm::dot(prevBallPosition_, f) > glm::dot(prevMyPosition_, f);
  if (!inFront && wasInFront) {
    const float maxDistance = glm::length(P - prevMyPosition_) + glm::length(B - prevBallPosition_);
    const glm::vec3 paddleMotion = Unit(P - prevMyPosition_);
    glm::vec3 dir = Unit(prevBallPosition_ - B);
    if (dir == glm::vec3(0.0f) || isInServe_) dir = paddleMotion;
    if (dir != glm::vec3(0.0f) && RayHitsPaddle(B, dir, maxDistance)) {
      ColideWithBall();
    } else if (paddleMotion != glm::vec3(0.0f) && RayHitsPaddle(prevBallPosition_, paddleMotion, maxDistance)) {
      ColideWithBall();
    }
  }
  prevMyPosition_ = P;
  prevBallPosition_ = B;
}

void PlayerPaddleController::ColideWithBall() {
  if (inactivityTimeout > 0.0f || !match_) return;
  if (match_->activePaddle() != &gameObject()) return;
  if (!match_->isBallInGame() || !(match_->ballHitOpponentSide() || isInServe_)) return;
  const float ballSide = MathEx::SignZeroPositive(ball_.ball->transform().position().z);
  if (ballSide != Side()) return;
  KickBallFromMovement();
}

glm::vec3 PlayerPaddleController::SpeedFromMovement() const {
  const size_t n = movementQueue_.size();
  if (n < 2) return glm::vec3(0.0f);
  glm::vec3 sum(0.0f);
  for (size_t i = 1; i < n; ++i) {
    const Movement& later = movementQueue_[i];
    if (later.deltaTime > 0.0f) sum += (later.position - movementQueue_[i - 1].position) / later.deltaTime;
  }
  return speedRange.Clamp(sum / static_cast<float>(n - 1));
}

void PlayerPaddleController::KickBallFromMovement() {
  const float L = table_.length, W = table_.width, halfW = W * 0.5f;
  const float side = Side();
  const glm::vec3 B0 = ball_.ball->transform().position();
  const size_t n = movementQueue_.size();
  if (n < 2) {
    DoKickBall({0.0f, 2.2f, -side * 0.25f * L}, 2.2f, glm::vec3(0.0f));
    return;
  }
  glm::vec3 V(0.0f), M(0.0f);
  for (size_t i = 1; i < n; ++i) {
    const Movement& later = movementQueue_[i];
    const Movement& earlier = movementQueue_[i - 1];
    if (later.deltaTime <= 0.0f) continue;
    V += (later.position - earlier.position) / later.deltaTime;
    M += (later.mousePos - earlier.mousePos) / later.deltaTime;
  }
  V /= static_cast<float>(n - 1);
  M /= static_cast<float>(n - 1);
  const glm::vec3 C = speedRange.Clamp(V);

  float D = targetArea.position.y + (C.z / speedRange.max.z) * targetArea.size.y;
  const float unitCx = Unit(C).x;
  float nx = unitCx;
  const float mx = Unit(M).x;
  if (std::abs(mx) < std::abs(nx) && mx < 0.05f) nx = 0.0f;

  const float dist = glm::distance(B0, ball_.script->highestPositionAfterRebound());
  Log::Debug("distance from {}", dist);

  float X = B0.x + std::abs(D - B0.z) * nx;
  float sx = 0.0f, sy = 0.0f;
  if (C.z > 0.55f * speedRange.max.z) {
    D *= 0.75f;
    sy = -std::min(std::abs(1.5f * V.z / 60.0f), 6.5f);
    sx = 0.0f;
  } else {
    X *= 0.3f;
    sx = -3.5f * unitCx;
    sy = 0.0f;
  }
  if (V.z > 60.0f) sy = -std::min(std::abs(3.0f * V.z / 60.0f), 7.0f);

  float F = 0.35f * W;
  if (dist < 6.0f) {
    sx *= 2.5f;
    sy *= 2.5f;
    F *= 1.35f;
  } else if (dist < 7.5f) {
    sx *= 1.5f;
    sy *= 1.5f;
    F *= 1.1f;
  }
  float G = F;
  if (B0.x > halfW) G += B0.x - halfW;
  if (B0.x < -halfW) G += -halfW - B0.x;
  if (X < -halfW) X += std::min(G, std::abs(X + 0.45f * W));
  if (X > halfW) X -= std::min(G, std::abs(X - 0.45f * W));
  if (C.z < 30.0f && ((B0.x < -halfW && X < -halfW) || (B0.x > halfW && X > halfW))) X = 0.0f;

  const float h = D < 0.2f * L ? (0.2f - D / L) / 0.2f * 0.5f + 3.1f - 0.1f : 3.5f;
  glm::vec3 spin(sx, sy, 0.0f);
  if (isInServe_) spin *= 1.2f;
  DoKickBall({X, h, D}, h, spin);
}

void PlayerPaddleController::DoKickBall(const glm::vec3& positionOnTable, float height, const glm::vec3& spin) {
  if (isInServe_) {
    OnTriggerEnterServe(positionOnTable, height, spin);
    return;
  }
  KickBall(positionOnTable, height, spin);
  MoveCameraToIdle();
}

void PlayerPaddleController::OnTriggerEnterServe(const glm::vec3& positionOnTable, float height,
                                                 const glm::vec3& spin) {
  if (!canHitServe_ || serveLaunching_) return;
  serveLaunching_ = true;
  StartRoutine(TakeServe(positionOnTable, height, spin));
}

Routine PlayerPaddleController::TakeServe(glm::vec3 positionOnTable, float height, glm::vec3 spin) {
  if (ball_.script) ball_.script->MakeKinematic(false);
  co_await NextFixedStep{};
  co_await NextFixedStep{};
  ServeBall(positionOnTable, height, spin);
  inactivityTimeout = 0.5f;
  ServeTaken();
}

void PlayerPaddleController::ServeTaken() {
  isInServe_ = false;
  serveLaunching_ = false;
  SetBallAlpha(1.0f);
}

void PlayerPaddleController::StartServe() {
  isInServe_ = true;
  canHitServe_ = false;
  serveLaunching_ = false;
  timeBehindBall = 0.0f;
  SetBallAlpha(0.5f);
  if (ball_.script) ball_.script->MakeKinematic(true);
  MoveCameraToIdle();
}

void PlayerPaddleController::ServeUpdate() {
  if (!ball_.ball) return;
  glm::vec3 b = ball_.ball->transform().position();
  if (transform().position().z < b.z - minServeDistance) {
    timeBehindBall += engine().deltaTime();
  } else {
    timeBehindBall = 0.0f;
  }
  if (timeBehindBall > timeNeededBehindBallToActivate) canHitServe_ = true;
  SetBallAlpha(canHitServe_ ? 1.0f : 0.5f);
  b.x = transform().position().x;
  ball_.ball->transform().SetPosition(b);
}

void PlayerPaddleController::ReceiveServe() { MoveCameraToIdle(); }

void PlayerPaddleController::OnBecomeActivePlayer() {
  if (!camera_ || !ball_.script) return;
  const glm::vec3 A = ball_.script->highestPositionAfterRebound();
  const float z = (A.z - Side() * table_.length * 0.5f) * 0.5f + camera_->idlePosition().z;
  camera_->MoveTo(cameraBounds.Clamp({A.x, A.y, z}), cameraSpeed, minDistanceForCameraMove);
}

void PlayerPaddleController::MoveCameraToIdle() {
  if (camera_) camera_->MoveTo(camera_->idlePosition(), cameraSpeed);
}

void PlayerPaddleController::SetBallAlpha(float alpha) {
  if (ballRenderer_) ballRenderer_->color.a = alpha;
}

}  // namespace netcord

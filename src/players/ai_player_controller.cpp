/*
 * Runs the computer's paddle as two exclusive modes, walking and serving, switched by isInServe_.
 * In a rally, OnBecomeActivePlayer picks an interception point and MoveTo sets up an arc that
 * FixedUpdate follows; OnTriggerEnter then strikes the ball and sends the paddle part of the way
 * home. For a serve, StartServe picks a spot, Update drifts there with the ball alongside, and
 * ServeRoutine launches it. NoteWalk must follow each change of shouldMove_ or isInServe_, or
 * FixedUpdate may stay at rest during a walk.
 */
#include "players/ai_player_controller.h"

#include <algorithm>

#include "match/records/difficulty_profile.h"
#include "physics/ball_controller.h"
#include "physics/math_ex.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"

namespace netcord {

float AIPlayerController::MinMaxRange::RandomInRange() const { return Random::Range(min, max); }

glm::vec3 AIPlayerController::MinMaxRegion::RandomInRegion() const {
  const float x = Random::Range(min.x, max.x);
  const float y = Random::Range(min.y, max.y);
  const float z = Random::Range(min.z, max.z);
  return {x, y, z};
}

float AIPlayerController::Side() const { return MathEx::SignZeroPositive(transform().position().z); }

void AIPlayerController::Awake() {
  // Scene values (playerY and the rest) are set right after the component is added, so the
  // collaborators and the waiting position are taken at Start, before the referee's first serve.
}

void AIPlayerController::Start() {
  if (initialised_) return;
  initialised_ = true;
  Init();
  positionBounds.idlePos = {0.0f, transform().position().y, Side() * table_.length * 0.5f};
  idlePosition = positionBounds.idlePos;
  NoteWalk();
}

void AIPlayerController::SetDifficulty(PlayerInventory::Item difficulty) {
  // The regions below are scaled by the table's size, which Init finds; the guard in Start makes a
  // later call return at once.
  Start();
  const DifficultyProfile& profile = DifficultyProfile::For(difficulty);
  const float W = table_.width, L = table_.length, Y = table_.topY;
  speed = profile.speed;
  maxPaddleRotation = profile.maxPaddleRotation;
  speedRange = {profile.speedRange.min, profile.speedRange.max};
  heightRange = {profile.heightRange.min, profile.heightRange.max};
  xspinRange = {profile.xspinRange.min, profile.xspinRange.max};
  predictSpin = {profile.predictSpin.min, profile.predictSpin.max};
  kickRegion = {{profile.kickRegionX.min * W, Y, profile.kickRegionZ.min * L},
                {profile.kickRegionX.max * W, Y, profile.kickRegionZ.max * L}};
  spiny = profile.spiny;
}

void AIPlayerController::MoveTo(const glm::vec3& destination, float walkSpeed) {
  startPos_ = transform().position();
  endPos_ = destination;
  moveTime_ = 0.0f;
  const float d = glm::distance(startPos_, endPos_);
  // A zero distance would divide by zero below, and a speed of zero would never finish the walk.
  if (d <= 0.0f || walkSpeed <= 0.0f) {
    shouldMove_ = false;  // nothing to walk
    NoteWalk();
    return;
  }
  // Progress runs from 0 to 1, so this is the share of the walk covered per second: 15 units at
  // speed 7.5 give 0.5, a walk of two seconds.
  moveTimeMult_ = walkSpeed / d;
  walk_ = MathEx::Arc(startPos_, endPos_);
  shouldMove_ = true;
  NoteWalk();
}

void AIPlayerController::SetPosition(const glm::vec3& pos) {
  StandAt(glm::vec3(pos.x, playerY, pos.z));
}

void AIPlayerController::FixedUpdate() {
  if (!shouldMove_ || isInServe_) return;
  moveTime_ += engine().clock().fixedDeltaTime() * moveTimeMult_;
  // The walk is marked finished first, yet the paddle is still placed below for this last step.
  if (moveTime_ >= 1.0f) {
    shouldMove_ = false;
    NoteWalk();
  }
  const float t = std::clamp(MathEx::Hermite(moveTime_), 0.0f, 1.0f);
  SetPosition(walk_.At(t));
}

void AIPlayerController::Update() {
  if (inactivityTimeout > 0.0f) inactivityTimeout -= engine().deltaTime();
  if (!isInServe_) return;
  // The fraction is the frame time, so each frame covers a small share of what remains and the
  // paddle slows as it nears. That is why arrival is tested with a 0.1 margin below.
  SetPosition(MathEx::Slerp(transform().position(), servePosition, engine().deltaTime()));
  if (ball_.ball) {
    glm::vec3 b = ball_.ball->transform().position();
    b.x = transform().position().x;
    ball_.ball->transform().SetPosition(b);
  }
  // isInServe_ stays true until the routine ends, so without this flag later frames would start
  // the routine again.
  if (!serveRoutineStarted_ && glm::distance(transform().position(), servePosition) < 0.1f) {
    serveRoutineStarted_ = true;
    StartRoutine(ServeRoutine());
  }
}

void AIPlayerController::StartServe() {
  isInServe_ = true;
  NoteWalk();
  serveRoutineStarted_ = false;
  if (ball_.script) ball_.script->MakeKinematic(true);
  const float W = table_.width, L = table_.length;
  servePosition = {Random::Range(-0.4f * W, 0.4f * W), transform().position().y, Side() * L * 0.5f};
}

Routine AIPlayerController::ServeRoutine() {
  if (ball_.script) ball_.script->MakeKinematic(false);
  // The ball is released from kinematic one fixed step before it is launched.
  co_await NextFixedStep{};
  glm::vec3 target = kickRegion.RandomInRegion();
  // The region is drawn without regard to side; from z > 0 a drawn depth of 5 becomes -5, on the
  // other half.
  target.z *= -Side();
  const float sx = xspinRange.RandomInRange() * (target.x >= 0.0f ? -1.0f : 1.0f) * 0.5f;
  ServeBall(target, 3.0f, {sx, spiny * 0.5f, 0.0f});
  // Keeps the trigger from striking the ball again for half a second after the serve.
  inactivityTimeout = 0.5f;
  isInServe_ = false;
  NoteWalk();
}

void AIPlayerController::ReceiveServe() { MoveTo(idlePosition, speed); }

void AIPlayerController::OnBecomeActivePlayer() {
  if (!ball_.script) return;
  const float k = std::clamp(predictSpin.RandomInRange(), 0.0f, 1.0f);
  const glm::vec3 A = ball_.script->highestPositionAfterRebound();
  const glm::vec3 S = ball_.script->seemingHighestPositionAfterRebound();
  const glm::vec3 P = ball_.script->landingPosition();
  const float f = Random::Range(0.2f, 1.1f);
  // k blends the seeming apex (0) with the real one (1), and f sets how far from the landing point
  // towards that blend to stand. With P.x 2, A.x 6, S.x 4 and k 0.5 the blend is 5; f 0.2 gives
  // 2.6, and f 1.1 overshoots to 5.3.
  returnPosition.x = P.x + (k * A.x + (1.0f - k) * S.x - P.x) * f;
  returnPosition.z = P.z + (k * A.z + (1.0f - k) * S.z - P.z) * f;
  returnPosition.y = transform().position().y;
  MoveTo(returnPosition, speedRange.RandomInRange());
}

void AIPlayerController::OnTriggerEnter(GameObject& other) {
  if (inactivityTimeout > 0.0f || other.name() != "Ball" || isInServe_) return;
  if (!match_ || !match_->isBallInGame() || !match_->ballHitOpponentSide()) return;
  if (match_->activePaddle() != &gameObject()) return;
  const float L = table_.length;
  glm::vec3 target = kickRegion.RandomInRegion();
  target.z *= -Side();
  const float hn = heightRange.RandomInRange();
  float sx = 0.0f;
  // Only targets within a quarter length of the middle get side spin, its sign flipped when the
  // target is at x >= 0.
  if (std::abs(target.z) < 0.25f * L) sx = xspinRange.RandomInRange() * (target.x >= 0.0f ? -1.0f : 1.0f);
  if (KickBall(target, hn, {sx, spiny, 0.0f})) ball_.script->ShowMarker(ball_.script->landingPosition());
  inactivityTimeout = 0.5f;
  const glm::vec3 here = transform().position();
  const glm::vec3 idle = positionBounds.idlePos;
  // Keeps at most 90 % of the offset from the idle spot, drawn separately for x and z: from x 4
  // with idle x 0, a draw of 0.5 waits at 2.
  const float x = idle.x + Random::Range(0.0f, 0.9f) * (here.x - idle.x);
  const float z = idle.z + Random::Range(0.0f, 0.9f) * (here.z - idle.z);
  idlePosition = {x, here.y, z};
  MoveTo(idlePosition, speedRange.max * 0.25f);
}

}  // namespace netcord

#include "players/player_paddle_controller.h"

#include <algorithm>
#include <cmath>

#include "career/player_settings.h"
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

// The shot from a swing. Speeds in units per game second, lengths in table widths (W) or
// lengths (L), spins as the ball takes them.
constexpr float kNoSwingHeight = 2.2f;  // a touch without a swing: a soft ball over the net,
constexpr float kNoSwingDepth = 0.25f;  // a quarter length past it
constexpr float kFingerSteerShare = 0.05f;  // a rightward finger share from which the swing steers
constexpr float kFastSwingShare = 0.55f;    // a fast swing: over this share of the top forward speed,
constexpr float kFastSwingDepth = 0.75f;    // which lands shorter,
constexpr float kFastTopSpin = 1.5f;        // with topspin per kSpinSwingSpeed of forward speed
constexpr float kMaxFastTopSpin = 6.5f;
constexpr float kSpinSwingSpeed = 60.0f;    // forward speed over which a swing is very fast,
constexpr float kVeryFastTopSpin = 3.0f;    // with more topspin
constexpr float kMaxVeryFastTopSpin = 7.0f;
constexpr float kSlowSwingAim = 0.3f;       // a slow swing aims nearer the middle,
constexpr float kSlowSideSpin = 3.5f;       // with side spin against its sideways motion
constexpr float kEdgeMargin = 0.35f;        // W: how far an aim past an edge is pulled back
constexpr float kEdgeLine = 0.45f;          // W: the line it is pulled back towards
constexpr float kCloseToApex = 6.0f;        // the ball this close to its apex: spins and margin
constexpr float kCloseSpin = 2.5f;          // times these,
constexpr float kCloseEdgeMargin = 1.35f;
constexpr float kNearApex = 7.5f;           // this close: times these
constexpr float kNearSpin = 1.5f;
constexpr float kNearEdgeMargin = 1.1f;
constexpr float kSlowEdgeSwing = 30.0f;     // slower than this from beside the table: no aim off it
constexpr float kShortDepth = 0.2f;         // L: a shorter ball goes higher over the net,
constexpr float kShortExtraHeight = 0.5f;   // up to this much over
constexpr float kShortBaseHeight = 3.1f;
constexpr float kShortHeightTrim = 0.1f;
constexpr float kLongHeight = 3.5f;         // the height over the net of a longer ball
constexpr float kServeSpin = 1.2f;          // a serve spins more

}  // namespace

float PlayerPaddleController::Side() const { return MathEx::SignZeroPositive(transform().position().z); }

void PlayerPaddleController::Start() {
  if (initialised_) return;
  initialised_ = true;
  Init();
  // A left-handed player holds the paddle mirrored: drawn so, and leaning the other way.
  leftHanded = PlayerSettings::instance(engine()).model.leftHanded;
  tiltSign = leftHanded ? -1.0f : 1.0f;
  if (Renderer* drawn = gameObject().GetComponent<Renderer>()) drawn->mirrored = leftHanded;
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
  lastInFrontKnown_ = false;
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
  StandAt(position);
  // Written in place: a sample built aside and copied in stalled the step on its own stores.
  // A full queue moves up by one and takes the sample last.
  const bool full = maxMovementQueueSize > 0 && static_cast<int>(movementQueue_.size()) == maxMovementQueueSize;
  if (full) MoveQueueUp();
  Movement& sample = full ? movementQueue_.back() : movementQueue_.emplace_back();
  sample.position = position;
  sample.deltaTime = clock.fixedDeltaTime();
  sample.mousePos = glm::vec3(finger.screen, 0.0f);
  // A full queue kept its length; one still filling may be too long for a limit just lowered.
  if (!full) {
    while (static_cast<int>(movementQueue_.size()) > maxMovementQueueSize) movementQueue_.erase(movementQueue_.begin());
  }
  CheckIfBallTunneledThrough();
}

void PlayerPaddleController::MoveQueueUp() {
  // The usual queue of two moves up by one copy, cheaper than the call to memmove a longer
  // one takes.
  if (movementQueue_.size() == 2) {
    movementQueue_[0] = movementQueue_[1];
    return;
  }
  std::move(movementQueue_.begin() + 1, movementQueue_.end(), movementQueue_.begin());
}

void PlayerPaddleController::TakeFingerPoints() {
  // The frame's points are projected through the camera its steps see; a point of an earlier
  // frame stays as it was seen then, so the camera's own moves do not swing the paddle.
  if (fingerPath_.size() > 1) {
    fingerPath_.front() = fingerPath_.back();
    fingerPath_.resize(1);
  }
  const GameClock& clock = engine().clock();
  const Input& input = engine().input();
  const double end = clock.frameEndTime();
  const double start = end - clock.frameDeltaTime();
  // The frame's samples, then its end, in one loop: the projection is written once, inline.
  const size_t samples = input.pointerSamples.size();
  for (size_t i = 0; i <= samples; ++i) {
    const bool atEnd = i == samples;
    const double time = atEnd ? end : start + (end - start) * input.pointerSamples[i].at;
    const glm::vec2 screen = atEnd ? input.pointerPosition : input.pointerSamples[i].position;
    const Ray ray = mainCamera_->ScreenPointToRay(screen);
    if (std::abs(ray.direction.y) < 1e-6f) continue;
    const float distance = (tablePlaneY - ray.origin.y) / ray.direction.y;
    if (distance < 0.0f) continue;
    if (!fingerPath_.empty() && time <= fingerPath_.back().time) fingerPath_.pop_back();
    fingerPath_.push_back({time, ray.GetPoint(distance), screen});
  }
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
  // The same figures as position(): read from the local values when there is no parent (in a
  // match there is none), the compiler keeps them in registers instead of copying them about.
  const Transform& ball = ball_.ball->transform();
  const glm::vec3 B = ball.parent() ? ball.position() : ball.localPosition();
  const glm::vec3 P = transform().parent() ? transform().position() : transform().localPosition();
  // The paddle's facing, made again only once its transform has been written (or could have
  // moved with a parent).
  if (forwardWrites_ != transform().writeCount() || transform().parent() != nullptr) RefreshForward();
  const glm::vec3 f = forward_;
  const bool inFront = glm::dot(B, f) > glm::dot(P, f);
  // The last step's answer, while it was measured along the same facing (the previous
  // positions are that step's).
  const bool wasInFront =
      lastInFrontKnown_ ? lastInFront_ : glm::dot(prevBallPosition_, f) > glm::dot(prevMyPosition_, f);
  if (!inFront && wasInFront) HitIfSweptThrough(B, P);
  prevMyPosition_ = P;
  prevBallPosition_ = B;
  lastInFront_ = inFront;
  lastInFrontKnown_ = true;
}

// This and RefreshForward are kept out of line: most steps need neither, and without them the
// step keeps its values in registers instead of saving them around these calls.
[[gnu::noinline]] void PlayerPaddleController::RefreshForward() {
  const glm::vec3 forward = Unit(transform().forward());
  if (!SameBits(forward, forward_)) lastInFrontKnown_ = false;
  forward_ = forward;
  forwardWrites_ = transform().writeCount();
}

[[gnu::noinline]] void PlayerPaddleController::HitIfSweptThrough(const glm::vec3& B, const glm::vec3& P) {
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

void PlayerPaddleController::ColideWithBall() {
  if (inactivityTimeout > 0.0f || !match_) return;
  if (match_->activePaddle() != &gameObject()) return;
  if (!match_->isBallInGame() || !(match_->ballHitOpponentSide() || isInServe_)) return;
  // A ball that is already on the other side of the table cannot be struck, even if a ray found
  // the paddle.
  const float ballSide = MathEx::SignZeroPositive(ball_.ball->transform().position().z);
  if (ballSide != Side()) return;
  KickBallFromMovement();
}

PlayerPaddleController::SwingVelocity PlayerPaddleController::AverageSwing() const {
  SwingVelocity swing;
  const size_t n = movementQueue_.size();
  if (n < 2) return swing;
  for (size_t i = 1; i < n; ++i) {
    const Movement& later = movementQueue_[i];
    const Movement& earlier = movementQueue_[i - 1];
    if (later.deltaTime <= 0.0f) continue;
    swing.paddle += (later.position - earlier.position) / later.deltaTime;
    swing.pointer += (later.mousePos - earlier.mousePos) / later.deltaTime;
  }
  swing.paddle /= static_cast<float>(n - 1);
  swing.pointer /= static_cast<float>(n - 1);
  return swing;
}

glm::vec3 PlayerPaddleController::SpeedFromMovement() const {
  if (movementQueue_.size() < 2) return glm::vec3(0.0f);
  return speedRange.Clamp(AverageSwing().paddle);
}

void PlayerPaddleController::KickBallFromMovement() {
  const float L = table_.length, W = table_.width, halfW = W * 0.5f;
  const glm::vec3 ball = ball_.ball->transform().position();
  if (movementQueue_.size() < 2) {
    DoKickBall({0.0f, kNoSwingHeight, -Side() * kNoSwingDepth * L}, kNoSwingHeight, glm::vec3(0.0f));
    return;
  }
  const SwingVelocity swing = AverageSwing();
  const glm::vec3 clamped = speedRange.Clamp(swing.paddle);

  // Depth from the net grows with the forward speed.
  float depth = targetArea.position.y + (clamped.z / speedRange.max.z) * targetArea.size.y;
  // The paddle's sideways motion steers only when the finger moved sideways as much.
  const float swingSideways = Unit(clamped).x;
  float steer = swingSideways;
  const float fingerSideways = Unit(swing.pointer).x;
  if (std::abs(fingerSideways) < std::abs(steer) && fingerSideways < kFingerSteerShare) steer = 0.0f;

  const float ballToApex = glm::distance(ball, ball_.script->highestPositionAfterRebound());
  Log::Debug("distance from {}", ballToApex);

  float aimX = ball.x + std::abs(depth - ball.z) * steer;
  float sideSpin = 0.0f, topSpin = 0.0f;
  if (clamped.z > kFastSwingShare * speedRange.max.z) {
    depth *= kFastSwingDepth;
    topSpin = -std::min(std::abs(kFastTopSpin * swing.paddle.z / kSpinSwingSpeed), kMaxFastTopSpin);
    sideSpin = 0.0f;
  } else {
    aimX *= kSlowSwingAim;
    sideSpin = -kSlowSideSpin * swingSideways;
    topSpin = 0.0f;
  }
  if (swing.paddle.z > kSpinSwingSpeed) {
    topSpin = -std::min(std::abs(kVeryFastTopSpin * swing.paddle.z / kSpinSwingSpeed), kMaxVeryFastTopSpin);
  }

  // A ball met close to its apex is struck harder, and may be aimed nearer the edges.
  float edgeMargin = kEdgeMargin * W;
  if (ballToApex < kCloseToApex) {
    sideSpin *= kCloseSpin;
    topSpin *= kCloseSpin;
    edgeMargin *= kCloseEdgeMargin;
  } else if (ballToApex < kNearApex) {
    sideSpin *= kNearSpin;
    topSpin *= kNearSpin;
    edgeMargin *= kNearEdgeMargin;
  }
  // An aim past a side edge is pulled back towards the edge line, by the margin and by as far as
  // the ball itself is out beside the table.
  float pullBack = edgeMargin;
  if (ball.x > halfW) pullBack += ball.x - halfW;
  if (ball.x < -halfW) pullBack += -halfW - ball.x;
  if (aimX < -halfW) aimX += std::min(pullBack, std::abs(aimX + kEdgeLine * W));
  if (aimX > halfW) aimX -= std::min(pullBack, std::abs(aimX - kEdgeLine * W));
  // A slow swing from beside the table that still aims off it goes to the middle.
  if (clamped.z < kSlowEdgeSwing && ((ball.x < -halfW && aimX < -halfW) || (ball.x > halfW && aimX > halfW))) aimX = 0.0f;

  // Over the net: higher for a short ball.
  const float height = depth < kShortDepth * L
                           ? (kShortDepth - depth / L) / kShortDepth * kShortExtraHeight + kShortBaseHeight - kShortHeightTrim
                           : kLongHeight;
  glm::vec3 spin(sideSpin, topSpin, 0.0f);
  if (isInServe_) spin *= kServeSpin;
  DoKickBall({aimX, height, depth}, height, spin);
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
  // Set before the coroutine starts, so another hit during its two waiting steps cannot launch a
  // second serve.
  serveLaunching_ = true;
  StartRoutine(TakeServe(positionOnTable, height, spin));
}

// Target and spin are taken by value because the coroutine resumes after the caller has returned,
// when references to its locals would dangle.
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
  // The paddle must stay at least minServeDistance behind the ball without a break, since coming
  // closer restarts the count. Once canHitServe_ is set it lasts until the next StartServe, so the
  // forward swing does not cancel it.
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
  // The camera shifts by half the high point's offset from this player's end line. With Side() =
  // -1, L = 20 and A.z = -14, that is (-14 + 10) * 0.5 = -2 from its idle z, before the bounds
  // apply.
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

#include "sim/autopilot.h"

#include <algorithm>
#include <cmath>

#include "match/match_controller.h"
#include "physics/ball_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/rigid_body/physics_world.h"
#include "platform/rigid_body/rigidbody.h"
#include "platform/rigid_body/sphere_collider.h"
#include "players/player_paddle_controller.h"

namespace netcord {

namespace {

constexpr float kLead = 0.12f;          // game seconds of swing before the contact
constexpr float kFollowThrough = 0.1f;  // and after it
constexpr float kReachSpeed = 40.0f;    // how fast the finger gets into position, units per second
constexpr double kFingerRate = 120.0;   // finger samples per game second (a phone's touch rate)
// Game seconds from the opponent's stroke until the finger starts for the ball: longer than a
// frame at 11 fps, so that when it sees the stroke does not change when it moves.
constexpr double kReaction = 0.18;

// Lands exactly on `to` when it is within one step, so it does not overshoot; the tiny-length test
// keeps the division away from zero.
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
  const glm::vec3 d = to - from;
  const float len = glm::length(d);
  if (len <= maxStep || len <= 1e-6f) return to;
  return from + d * (maxStep / len);
}

}  // namespace

Autopilot::Autopilot(float skill, uint64_t seed) : skill_(std::clamp(skill, 0.0f, 1.0f)), rng_(seed) {}

float Autopilot::Uniform(float lo, float hi) {
  // Takes the top 53 bits of the draw and scales them by 2^-53. Standard library distributions may
  // differ between implementations; this arithmetic gives the same sequence for a seed.
  const double u = static_cast<double>(rng_() >> 11) * (1.0 / 9007199254740992.0);
  return lo + static_cast<float>(u) * (hi - lo);
}

float Autopilot::Gaussian(float sigma) {
  // Sum of uniforms: bounded, cheap and deterministic everywhere.
  float s = 0.0f;
  // Each uniform on -1 to 1 has variance 1/3, so four sum to a deviation of about 1.155. The
  // factor 0.866 brings that back to 1, with the result bounded at about 3.46 sigma.
  for (int i = 0; i < 4; ++i) s += Uniform(-1.0f, 1.0f);
  return s * 0.866f * sigma;
}

bool Autopilot::Bind(Engine& engine) {
  // The pointers belong to one scene load. While engine and load count stay the same, the earlier
  // lookup's result stands, whether it succeeded or not.
  if (engine_ == &engine && sceneLoad_ == engine.sceneLoadCount()) return match_ && paddle_ && camera_;
  engine_ = &engine;
  sceneLoad_ = engine.sceneLoadCount();
  GameObject* cameraObject = engine.Find("Main Camera");
  camera_ = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
  match_ = MatchController::Find(engine);
  GameObject* paddle = engine.Find("Paddle");
  paddle_ = paddle ? paddle->GetComponent<PlayerPaddleController>() : nullptr;
  if (paddle_) {
    home_ = {0.0f, paddle->transform().position().y, -9.0f};
    target_ = paddle->transform().position();
  }
  phase_ = Phase::Idle;
  // No shot has this number, so the first one seen in the new scene gets a fresh plan.
  plannedShot_ = -1;
  return match_ && paddle_ && camera_;
}

glm::vec2 Autopilot::ToScreen(const glm::vec3& world) const {
  const glm::vec3 s = camera_->WorldToScreenPoint(world);
  return {s.x, s.y};
}

// Picks a sideways place within 30% of the half width: on a table 6 wide, x lies between -0.9 and
// 0.9. A holdUntil_ of 0 means that the wait has not been drawn yet.
void Autopilot::StartServe(Engine& engine) {
  phase_ = Phase::ServeHold;
  phaseStart_ = engine.time();
  holdUntil_ = 0.0;
  const float halfWidth = paddle_->table().width * 0.5f;
  target_.x = Uniform(-0.3f, 0.3f) * halfWidth;
}

bool Autopilot::PlanReturn(Engine& engine) {
  plan_ = Plan{};
  const auto& ballHolder = paddle_->ball();
  if (!ballHolder.ball || !ballHolder.script) return false;
  const Rigidbody* body = ballHolder.ball->GetComponent<Rigidbody>();
  const SphereCollider* sphere = ballHolder.ball->GetComponent<SphereCollider>();
  if (!body || body->isKinematic) return false;
  const PhysicsWorld* world = engine.FindSystem<PhysicsWorld>();
  const glm::vec3 gravity = world ? world->gravity : glm::vec3(0.0f, -9.81f, 0.0f);
  const float radius = sphere ? sphere->worldRadius() : 0.12f;
  const auto& table = paddle_->table();
  const float bounceY = table.topY + radius;
  const float bounciness = sphere ? sphere->material.bounciness : 0.87f;
  const float paddleY = paddle_->transform().position().y;

  // Fly a copy of the ball forward: constant acceleration between bounces, as the world does.
  glm::vec3 p = ballHolder.ball->transform().position();
  glm::vec3 v = body->velocity;
  glm::vec3 spin = ballHolder.script->spin;
  bool keepSpinOnce = ballHolder.script->isServe() && ballHolder.script->contactsWithTable == 0;
  bool bouncedOnOurSide = match_->ballHitOpponentSide();
  // The ball stands where the last fixed step left it, which can be short of the frame's time.
  const double seenAt = engine.clock().fixedTime();
  const float dt = 0.005f;
  for (float t = dt; t < 4.0f; t += dt) {
    const glm::vec3 a = gravity + spin;
    p += v * dt + 0.5f * a * dt * dt;
    v += a * dt;
    const bool overTable = std::abs(p.x) <= table.width * 0.5f && std::abs(p.z) <= table.length * 0.5f;
    if (v.y < 0.0f && p.y <= bounceY && overTable) {
      p.y = bounceY;
      v.y = -v.y * bounciness;
      if (!keepSpinOnce) spin = glm::vec3(0.0f);
      keepSpinOnce = false;
      if (p.z < 0.0f) bouncedOnOurSide = true;
      continue;
    }
    if (p.y < 0.0f) return false;  // it will not come up to us
    if (!bouncedOnOurSide) continue;
    // Meet it where it comes within reach of the paddle's height: rising through it, at the top
    // of a low bounce, or falling back to it far behind the table.
    const float height = p.y - paddleY;
    const bool reachable = height > -0.6f && height < 1.0f;
    const bool lowApex = v.y <= 0.0f && height <= -0.6f;
    if ((reachable || lowApex) && p.z < -0.4f) {
      plan_.contactTime = seenAt + t;
      plan_.contact = {p.x, paddleY, p.z};
      break;
    }
  }
  if (plan_.contactTime <= engine.time()) return false;

  // Skill: how well the contact is judged and how hard the swing is.
  const float miss = 1.0f - skill_;
  plan_.contactTime += Gaussian(0.02f + 0.06f * miss);
  plan_.contact.x += Gaussian(0.15f + 1.1f * miss);
  const float forward = Uniform(16.0f + 16.0f * skill_, 34.0f + 20.0f * skill_);
  // Better players still angle their shots, but less often past the side lines.
  const float width = 0.6f - 0.25f * skill_;
  const float share = Uniform(-width, width);
  plan_.swing = {share * forward, 0.0f, forward};
  return true;
}

void Autopilot::Drive(Engine& engine, Input& input) {
  if (!Bind(engine) || !paddle_->ball().ball) return;  // the scene has not started yet
  const double now = engine.time();
  const float frame = std::max(engine.clock().deltaTime(), 0.001f);
  const double next = now + frame;  // the steps of the coming frame end about here
  const glm::vec3 paddle = paddle_->transform().position();
  home_.y = paddle.y;

  // What it sees, it sees once a frame; its finger moves on its own clock in between, so the
  // same plan makes the same stroke at any frame rate.
  const bool serving = paddle_->isInServe();
  const bool returning =
      !serving && match_->isBallInGame() && match_->activePlayer() == &match_->player1() && !match_->isServe();
  if (serving) {
    if (phase_ != Phase::ServeHold && phase_ != Phase::ServeSwing) StartServe(engine);
    if (phase_ == Phase::ServeHold && paddle_->canHitServe() && holdUntil_ == 0.0) holdUntil_ = now + Uniform(0.05f, 0.4f);
  } else if (returning) {
    if (plannedShot_ != match_->numShotsInPoint()) {
      plannedShot_ = match_->numShotsInPoint();
      phase_ = PlanReturn(engine) ? Phase::Waiting : Phase::Recover;
      moveFrom_ = paddle_->ball().script->launchTime() + kReaction;
    }
  } else {
    phase_ = Phase::Recover;
    plannedShot_ = -1;
  }

  // The finger's path through the frame: its moves are straight between the moments it turns,
  // and only those moments are handed on as samples (the steps blend the rest).
  const glm::vec3 ball = paddle_->ball().ball->transform().position();
  const double fingerStep = 1.0 / kFingerRate;
  double t = fingerTime_ > now && fingerTime_ < next ? fingerTime_ : now;
  double sampleAt = (std::floor(t / fingerStep) + 1.0) * fingerStep;
  glm::vec3 last = target_;
  double lastAt = t;
  glm::vec3 velocity(0.0f);
  bool first = true;
  while (t < next) {
    const double to = std::min(sampleAt, next);
    MoveFinger(to, static_cast<float>(to - t), ball, paddle.y);
    const glm::vec3 v = (target_ - last) / static_cast<float>(to - lastAt);
    if (!first && glm::length(v - velocity) > 1e-3f) {
      input.pointerSamples.push_back({static_cast<float>((lastAt - now) / frame), ToScreen(last)});
    }
    first = false;
    velocity = v;
    last = target_;
    lastAt = to;
    t = to;
    sampleAt += fingerStep;
  }
  fingerTime_ = next;
  input.SetPointer(ToScreen(target_), true);
}

void Autopilot::MoveFinger(double at, float dt, const glm::vec3& ball, float paddleY) {
  if (phase_ == Phase::ServeHold) {
    target_ = MoveTowards(target_, {target_.x, paddleY, ball.z - 1.4f}, kReachSpeed * dt);
    if (holdUntil_ != 0.0 && at >= holdUntil_) {
      phase_ = Phase::ServeSwing;
      const float forward = Uniform(18.0f, 30.0f);
      plan_.swing = {Uniform(-0.25f, 0.25f) * forward, 0.0f, forward};
    }
  } else if (phase_ == Phase::ServeSwing) {
    target_ += plan_.swing * dt;
    if (target_.z > ball.z + 1.5f) phase_ = Phase::Recover;
  } else if (phase_ == Phase::Waiting && at <= moveFrom_) {
    target_ = MoveTowards(target_, home_, 20.0f * dt);  // not off yet
  } else if (phase_ == Phase::Waiting || phase_ == Phase::Swinging) {
    const double untilContact = plan_.contactTime - at;
    if (untilContact > kLead) {
      phase_ = Phase::Waiting;
      target_ = MoveTowards(target_, plan_.contact - plan_.swing * kLead, kReachSpeed * dt);
    } else if (untilContact > -kFollowThrough) {
      phase_ = Phase::Swinging;
      target_ = plan_.contact - plan_.swing * static_cast<float>(untilContact);
    } else {
      phase_ = Phase::Recover;
    }
  }
  if (phase_ == Phase::Recover) target_ = MoveTowards(target_, home_, 20.0f * dt);
  target_.y = paddleY;
  target_.z = std::min(target_.z, 0.0f);
}

}  // namespace netcord

// What a fixed step of a real game costs beside its floor: a hand-written loop that does the
// same work with nothing around it. Both run in one benchmark, game and floor in turn, so a busy
// machine slows both alike and their ratio holds.
//
// The game: whole easy games of `netcord sim --seed 1`, the autopilot against the computer,
// real match display. The floor, per 0.02 s step: the ball's exact arc under gravity and spin,
// the box around that arc against the five boxes of the match scene (floor, table, net, both
// paddles' triggers, the paddles moving), the exact sphere-box sweep of the world against each
// box the arc comes near, a bounce off the first solid met (spin dropped, as the ball does, except
// across a serve's first bounce), a stroke from the launch solvers when the ball enters the
// receiving paddle's trigger, and both paddles chasing their targets at a clamped speed.
//
// Counters (one run): game_ns_per_step (whole frames of the game loop over its fixed steps),
// floor_ns_per_step, and game_over_floor.
//
// Instructions, which load does not move (release build):
//   valgrind --tool=callgrind --toggle-collect='netcord::Engine::FixedStep()' build/release/bench/sim/step_floor_bench
//   valgrind --tool=callgrind --toggle-collect='netcord::StepFloor::Step()' build/release/bench/sim/step_floor_bench
// each total divided by the steps the benchmark prints (game_steps, floor_steps).

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "match/match_scene.h"
#include "physics/trajectory.h"
#include "platform/base/log.h"
#include "platform/device/device_settings.h"
#include "platform/device/files.h"
#include "platform/rigid_body/box_sweep.h"
#include "sim/match_simulation.h"

namespace netcord {

// The floor loop. Out of the anonymous namespace so that its step has a name to measure by.
class StepFloor {
 public:
  static constexpr float kDt = 0.02f;
  static constexpr float kGravity = -9.81f;

  StepFloor() {
    const MatchSceneTuning& t = DefaultMatchSceneTuning();
    radius_ = t.ballRadius;
    bounciness_ = t.ballBounciness;
    topY_ = t.tableHalfSize.y;
    halfLength_ = t.tableHalfSize.z;
    halfWidth_ = t.tableHalfSize.x;
    boxes_[0] = {{0.0f, t.floorTopY() - 1.0f, 0.0f}, {60.0f, 1.0f, 60.0f}, false};
    boxes_[1] = {{0.0f, topY_ - 0.5f, 0.0f}, {t.tableHalfSize.x, 0.5f, t.tableHalfSize.z}, false};
    boxes_[2] = {{0.0f, topY_ + t.netHeight * 0.5f, 0.0f}, {t.netHalfWidth, t.netHeight * 0.5f, t.netHalfThickness}, false};
    boxes_[kHuman] = {t.humanPaddleStart, t.humanPaddleHalfSize, true};
    boxes_[kComputer] = {{0.0f, t.aiPlayerY, halfLength_}, t.aiReachHalfSize, true};
    for (Box& box : boxes_) box.target = box.center;
    Serve(-1.0f);
  }

  __attribute__((noinline)) void Step();
  long strokes() const { return strokes_; }
  long serves() const { return serves_; }

 private:
  struct Box {
    glm::vec3 center;
    glm::vec3 half;
    bool trigger;
    glm::vec3 velocity{0.0f};
    glm::vec3 target{0.0f};
  };
  static constexpr int kHuman = 3, kComputer = 4;

  float Uniform(float lo, float hi) {
    rng_ = rng_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return lo + static_cast<float>(rng_ >> 40) * (1.0f / 16777216.0f) * (hi - lo);
  }
  Trajectory::Setup SetupHere() const { return {p_, kGravity, bounciness_, topY_ + radius_}; }
  void Serve(float side);
  void Stroke(float side);
  void Aim(float side, const glm::vec3& apex);
  void Chase(Box& paddle, float speed);

  std::array<Box, 5> boxes_{};
  glm::vec3 p_{0.0f}, v_{0.0f}, spin_{0.0f};
  float radius_ = 0.16f, bounciness_ = 0.87f, topY_ = 4.0f, halfLength_ = 7.2f, halfWidth_ = 4.0f;
  bool serve_ = false;
  int tableContacts_ = 0;
  float striker_ = -1.0f;  // the side that struck last
  long strokes_ = 0, serves_ = 0;
  uint64_t rng_ = 1;
};

void StepFloor::Serve(float side) {
  p_ = {Uniform(-0.3f, 0.3f) * halfWidth_, topY_ + 1.67f, side * halfLength_};
  spin_ = {Uniform(-4.0f, 4.0f), Uniform(-3.0f, 0.0f), 0.0f};
  const glm::vec3 target{Uniform(-0.4f, 0.4f) * halfWidth_ * 2.0f, topY_, -side * Uniform(0.2f, 0.45f) * halfLength_ * 2.0f};
  const Trajectory::Launch launch = Trajectory::ServeBall(SetupHere(), target, 3.0f, spin_);
  v_ = launch.velocity;
  serve_ = true;
  tableContacts_ = 0;
  Aim(side, launch.highestPositionAfterRebound);
  ++serves_;
}

void StepFloor::Aim(float side, const glm::vec3& apex) {
  striker_ = side;
  // The receiver goes for the apex after the bounce, the striker back to the middle of its end.
  Box& receiver = boxes_[side < 0.0f ? kComputer : kHuman];
  Box& striker = boxes_[side < 0.0f ? kHuman : kComputer];
  receiver.target = {apex.x, receiver.center.y, receiver.center.z};
  striker.target = {0.0f, striker.center.y, striker.center.z};
}

void StepFloor::Stroke(float side) {
  spin_ = {Uniform(-6.0f, 6.0f), Uniform(-6.0f, 0.0f), 0.0f};
  const glm::vec3 target{Uniform(-0.4f, 0.4f) * halfWidth_ * 2.0f, topY_, -side * Uniform(0.1f, 0.45f) * halfLength_ * 2.0f};
  const Trajectory::Launch launch = Trajectory::KickBallNetHeight(SetupHere(), target, Uniform(2.2f, 3.5f), spin_);
  v_ = launch.velocity;
  serve_ = false;
  tableContacts_ = 0;
  Aim(side, launch.highestPositionAfterRebound);
  ++strokes_;
}

void StepFloor::Chase(Box& paddle, float speed) {
  const glm::vec3 d = paddle.target - paddle.center;
  const float length = glm::length(d);
  const float most = speed * kDt;
  const glm::vec3 move = length <= most ? d : d * (most / length);
  paddle.velocity = move / kDt;
  paddle.center += move;
}

void StepFloor::Step() {
  Chase(boxes_[kHuman], 30.0f);
  Chase(boxes_[kComputer], 12.0f);
  float t = 0.0f;
  for (int contact = 0; contact < 4 && t < kDt; ++contact) {
    const float duration = kDt - t;
    const glm::vec3 a(spin_.x, kGravity + spin_.y, spin_.z);
    // The box around the arc over what is left of the step.
    const glm::vec3 end = p_ + v_ * duration + a * (0.5f * duration * duration);
    glm::vec3 lo = glm::min(p_, end), hi = glm::max(p_, end);
    for (int axis = 0; axis < 3; ++axis) {
      if (a[axis] == 0.0f) continue;
      const float turn = -v_[axis] / a[axis];
      if (turn > 0.0f && turn < duration) {
        const float at = p_[axis] + v_[axis] * turn + 0.5f * a[axis] * turn * turn;
        lo[axis] = std::min(lo[axis], at);
        hi[axis] = std::max(hi[axis], at);
      }
    }
    lo -= glm::vec3(radius_);
    hi += glm::vec3(radius_);
    int best = -1;
    BoxSweep::Result first;
    first.time = duration;
    for (int k = 0; k < 5; ++k) {
      const Box& box = boxes_[k];
      const glm::vec3 boxLo = glm::min(box.center - box.velocity * kDt, box.center) - box.half;
      const glm::vec3 boxHi = glm::max(box.center - box.velocity * kDt, box.center) + box.half;
      if (hi.x < boxLo.x || hi.y < boxLo.y || hi.z < boxLo.z || lo.x > boxHi.x || lo.y > boxHi.y || lo.z > boxHi.z) continue;
      // Only the paddle of the side the ball flies to takes it.
      if (box.trigger && (k == kHuman) != (striker_ > 0.0f)) continue;
      const glm::vec3 boxAt = box.center - box.velocity * duration;
      const BoxSweep::Result r =
          BoxSweep::Sweep(p_ - boxAt, v_ - box.velocity, a, box.half, radius_, duration, box.trigger ? 0.0f : 0.0001f);
      if (r.kind == BoxSweep::Kind::None) continue;
      // Touching a solid it is already leaving: no contact.
      if (r.kind == BoxSweep::Kind::StartsTouching && !box.trigger && glm::dot(v_ - box.velocity, r.normal) >= 0.0f) continue;
      const float time = r.kind == BoxSweep::Kind::StartsTouching ? 0.0f : r.time;
      if (best < 0 || time < first.time) {
        best = k;
        first = r;
        first.time = time;
      }
    }
    if (best < 0) {
      p_ = end;
      v_ += a * duration;
      break;
    }
    const float tc = first.time;
    p_ += v_ * tc + a * (0.5f * tc * tc);
    v_ += a * tc;
    t += tc;
    const Box& box = boxes_[best];
    if (box.trigger) {
      Stroke(best == kHuman ? -1.0f : 1.0f);
      continue;
    }
    if (best == 0) {  // down: the point is over
      Serve(-striker_);
      return;
    }
    const glm::vec3& n = first.normal;
    const float vn = glm::dot(v_, n);
    if (vn < 0.0f) v_ -= (vn < -1.0f ? 1.0f + bounciness_ : 1.0f) * vn * n;
    if (first.kind == BoxSweep::Kind::StartsTouching && first.startDistance < 0.0f) p_ += n * -first.startDistance;
    const bool table = best == 1;
    if (table) ++tableContacts_;
    if (!(serve_ && table && tableContacts_ == 1)) spin_ = glm::vec3(0.0f);
  }
  // A ball gone far astray counts as down too.
  if (std::abs(p_.z) > 3.0f * halfLength_ || std::abs(p_.x) > 4.0f * halfWidth_) Serve(-striker_);
}

namespace {

double Seconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void BM_StepAgainstFloor(benchmark::State& state) {
  Log::SetLevel(spdlog::level::err);
  const std::string dataDir = Files::MakeTemporaryDirectory("netcord-bench");
  DeviceSettings::Apply({dataDir, true});
  SimOptions options;
  options.seed = 1;
  options.difficulty = PlayerInventory::EasyModeItem;
  StepFloor floor;
  double gameSeconds = 0.0, floorSeconds = 0.0;
  long gameSteps = 0, floorSteps = 0;
  int index = 0;
  for (auto _ : state) {
    const double start = Seconds();
    SimGame game = PlaySimGame(options, index++ % 10);
    const double mid = Seconds();
    for (long s = 0; s < game.fixedSteps; ++s) floor.Step();
    const double end = Seconds();
    benchmark::DoNotOptimize(game);
    gameSeconds += mid - start;
    floorSeconds += end - mid;
    gameSteps += game.fixedSteps;
    floorSteps += game.fixedSteps;
  }
  const double gameNs = gameSeconds * 1e9 / static_cast<double>(gameSteps);
  const double floorNs = floorSeconds * 1e9 / static_cast<double>(floorSteps);
  state.counters["game_ns_per_step"] = gameNs;
  state.counters["floor_ns_per_step"] = floorNs;
  state.counters["game_over_floor"] = floorNs > 0.0 ? gameNs / floorNs : 0.0;
  state.counters["game_steps"] = static_cast<double>(gameSteps);
  state.counters["floor_steps"] = static_cast<double>(floorSteps);
  // The floor is a rally too: strokes and serves per thousand steps show it plays.
  state.counters["floor_strokes_per_1k_steps"] = 1000.0 * static_cast<double>(floor.strokes()) / static_cast<double>(floorSteps);
  state.counters["floor_serves_per_1k_steps"] = 1000.0 * static_cast<double>(floor.serves()) / static_cast<double>(floorSteps);
}
// Ten iterations: the ten games of `netcord sim --matches 10 --seed 1`.
BENCHMARK(BM_StepAgainstFloor)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace netcord

// How exactly, and how cheaply, the world flies the ball.
//
// BM_LandingAccuracy launches 12,000 random strokes over the table (serves, net-height kicks with
// side and top spin, apex kicks), flies each in the world at the 0.02 s step and measures how far
// from the solver's landing point the ball touches the table (a serve: at its second bounce).
// The same launches are flown by a plain semi-implicit Euler step (v += a·dt, then p += v·dt,
// the table found between steps and the crossing interpolated linearly) for comparison.
//
// BM_BallFixedStep is one fixed step of the ball among ten boxes (table, net and posts, floor,
// two paddles that move every step, the opponent's reach, two side boards) during endless
// rallies, with and without the visible turn of the ball; it also counts heap allocations inside
// the steps.

// The allocation counter replaces the global operator new with malloc; GCC cannot see that the
// matching delete is replaced too.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <string>

#include "physics/ball_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/renderer.h"
#include "platform/rigid_body/box_collider.h"
#include "platform/rigid_body/physics_world.h"
#include "platform/rigid_body/rigidbody.h"
#include "platform/rigid_body/sphere_collider.h"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace netcord {
namespace {

constexpr float kDt = 0.02f;
constexpr float kTopY = 4.0f;
constexpr float kRadius = 0.12f;
constexpr float kHalfLength = 7.2f;
constexpr float kHalfWidth = 4.0f;

// The ball's table contacts, as the world reports them.
class TableContacts : public Component {
 public:
  int count = 0;
  bool other = false;  // touched something that is not the table
  glm::vec3 points[2]{};
  void Reset() {
    count = 0;
    other = false;
  }
  void OnCollisionEnter(const Collision& c) override {
    if (c.other->name() != "Table") {
      other = true;
      return;
    }
    if (count < 2) points[count] = c.point;
    ++count;
  }
};

struct Scene {
  Engine engine;
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  GameObject* ballObject = nullptr;
  Rigidbody* body = nullptr;
  BallController* ball = nullptr;
  TableContacts* contacts = nullptr;
  GameObject* paddle = nullptr;
  GameObject* aiPaddle = nullptr;

  GameObject& Box(const char* name, glm::vec3 center, glm::vec3 half, bool trigger = false) {
    GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(center);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = half * 2.0f;
    box.isTrigger = trigger;
    return o;
  }

  explicit Scene(bool full) {
    Box("Table", {0.0f, 0.0f, 0.0f}, {kHalfWidth, kTopY, kHalfLength}).AddComponent<Renderer>().localBounds.extents = {
        kHalfWidth, kTopY, kHalfLength};
    Box("Net", {0.0f, kTopY + 0.4f, 0.0f}, {4.5f, 0.4f, 0.03f});
    Box("Floor", {0.0f, -1.15f, 0.0f}, {40.0f, 1.0f, 40.0f});
    if (full) {
      Box("NetPostLeft", {-4.6f, kTopY + 0.4f, 0.0f}, {0.1f, 0.4f, 0.1f});
      Box("NetPostRight", {4.6f, kTopY + 0.4f, 0.0f}, {0.1f, 0.4f, 0.1f});
      paddle = &Box("Paddle", {0.0f, 5.67f, -9.0f}, {1.0f, 1.4f, 0.35f}, true);
      aiPaddle = &Box("AIPaddle", {0.0f, 5.67f, 9.0f}, {0.6f, 0.8f, 0.1f});
      Box("AIReach", {0.0f, 5.67f, 9.0f}, {1.1f, 1.5f, 0.6f}, true);
      Box("BoardLeft", {-14.0f, 1.0f, 0.0f}, {0.2f, 1.0f, 20.0f});
      Box("BoardRight", {14.0f, 1.0f, 0.0f}, {0.2f, 1.0f, 20.0f});
    }
    ballObject = &engine.CreateObject("Ball");
    body = &ballObject->AddComponent<Rigidbody>();
    auto& sphere = ballObject->AddComponent<SphereCollider>();
    sphere.radius = kRadius;
    sphere.material.bounciness = 0.87f;
    sphere.material.bounceCombine = PhysicMaterial::Combine::Maximum;
    contacts = &ballObject->AddComponent<TableContacts>();
    ball = &ballObject->AddComponent<BallController>();
    engine.Frame(0.0f);  // starts the components
  }

  void Place(glm::vec3 position) {
    ballObject->transform().SetPosition(position);
    body->velocity = glm::vec3(0.0f);
    body->isKinematic = false;
    body->useGravity = true;
    contacts->Reset();
  }
};

enum class Stroke { Serve, NetHeight, Apex };

struct LaunchCase {
  Stroke stroke;
  glm::vec3 from, target;
  float height;
  glm::vec3 spin;
};

LaunchCase RandomLaunch(std::mt19937& rng, int i) {
  auto u = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  const float side = (i & 1) ? 1.0f : -1.0f;  // the striker's end
  LaunchCase c;
  c.stroke = static_cast<Stroke>(i % 3);
  switch (c.stroke) {
    case Stroke::Serve:
      c.from = {u(-0.4f, 0.4f) * 2.0f * kHalfWidth, u(5.2f, 6.2f), side * kHalfLength};
      c.target = {u(-0.45f, 0.45f) * 2.0f * kHalfWidth, kTopY, -side * u(0.15f, 0.48f) * 2.0f * kHalfLength};
      c.height = u(2.5f, 3.5f);
      c.spin = {u(-8.0f, 8.0f), u(-6.25f, 0.0f), 0.0f};
      break;
    case Stroke::NetHeight:
      c.from = {u(-5.0f, 5.0f), u(4.6f, 7.0f), side * u(6.0f, 10.0f)};
      c.target = {u(-0.45f, 0.45f) * 2.0f * kHalfWidth, kTopY, -side * u(0.1f, 0.48f) * 2.0f * kHalfLength};
      c.height = u(2.2f, 3.5f);
      c.spin = {u(-16.0f, 16.0f), u(-12.5f, 0.0f), 0.0f};
      break;
    case Stroke::Apex:
      c.from = {u(-5.0f, 5.0f), u(4.6f, 7.0f), side * u(6.0f, 10.0f)};
      c.target = {u(-0.45f, 0.45f) * 2.0f * kHalfWidth, kTopY, -side * u(0.1f, 0.48f) * 2.0f * kHalfLength};
      c.height = u(1.5f, 4.0f);
      c.spin = glm::vec3(0.0f);
      break;
  }
  return c;
}

// The usual game-engine step: velocity first, then position; contacts found after the step.
glm::vec3 EulerLanding(glm::vec3 p, glm::vec3 v, glm::vec3 spin, float g, float b, bool serve) {
  const float contactY = kTopY + kRadius;
  int bounces = 0;
  for (int step = 0; step < 1000; ++step) {
    const glm::vec3 a = spin + glm::vec3(0.0f, g, 0.0f);
    const glm::vec3 before = p;
    v += a * kDt;
    p += v * kDt;
    if (p.y <= contactY && v.y < 0.0f) {
      const float f = (before.y - contactY) / (before.y - p.y);
      const glm::vec3 crossing = before + (p - before) * f;
      if (!serve || bounces == 1) return glm::vec3(crossing.x, kTopY, crossing.z);
      ++bounces;
      p.y = contactY;
      v.y = -v.y * b;
    }
  }
  return p;
}

void BM_LandingAccuracy(benchmark::State& state) {
  constexpr int kLaunches = 12000;
  double worldMax = 0.0, worldSum = 0.0, eulerMax = 0.0, eulerSum = 0.0;
  int measured = 0, skipped = 0;
  for (auto _ : state) {
    Scene scene(false);
    std::mt19937 rng(20240611);
    for (int i = 0; i < kLaunches; ++i) {
      const LaunchCase c = RandomLaunch(rng, i);
      scene.Place(c.from);
      scene.ball->spin = glm::vec3(0.0f);
      scene.body->acceleration = glm::vec3(0.0f);
      switch (c.stroke) {
        case Stroke::Serve: scene.ball->ServeBall(c.target, c.height, c.spin); break;
        case Stroke::NetHeight: scene.ball->KickBallNetHeight(c.target, c.height, c.spin); break;
        case Stroke::Apex: scene.ball->KickBall(c.target, c.height); break;
      }
      const glm::vec3 aim = scene.ball->landingPosition();
      const glm::vec3 p0 = scene.ballObject->transform().position();
      const glm::vec3 v0 = scene.body->velocity;
      const glm::vec3 spin = scene.ball->spin;
      const int wanted = c.stroke == Stroke::Serve ? 2 : 1;
      for (int step = 0; step < 1000 && scene.contacts->count < wanted && !scene.contacts->other; ++step) {
        scene.world.FixedStep(kDt);
      }
      if (scene.contacts->other || scene.contacts->count < wanted) {
        ++skipped;  // met the net (or missed the table) on the way: no landing to compare
        continue;
      }
      const double worldError = glm::distance(scene.contacts->points[wanted - 1], aim);
      const glm::vec3 euler =
          EulerLanding(p0, v0, spin, scene.world.gravity.y, 0.87f, c.stroke == Stroke::Serve);
      const double eulerError = glm::distance(euler, aim);
      worldMax = std::max(worldMax, worldError);
      worldSum += worldError;
      eulerMax = std::max(eulerMax, eulerError);
      eulerSum += eulerError;
      ++measured;
    }
  }
  state.counters["launches"] = measured;
  state.counters["skipped_net_touches"] = skipped;
  state.counters["landing_error_max"] = worldMax;
  state.counters["landing_error_mean"] = measured ? worldSum / measured : 0.0;
  state.counters["euler_landing_error_max"] = eulerMax;
  state.counters["euler_landing_error_mean"] = measured ? eulerSum / measured : 0.0;
}
BENCHMARK(BM_LandingAccuracy)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BallFixedStep(benchmark::State& state) {
  Scene scene(true);
  std::mt19937 rng(7);
  auto u = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  float towards = 1.0f;  // the side the ball is sent to
  auto relaunch = [&] {
    glm::vec3 p = scene.ballObject->transform().position();
    if (p.y < kTopY || std::abs(p.x) > 6.0f) {
      p = {u(-2.0f, 2.0f), 5.67f, -towards * kHalfLength};
      scene.Place(p);
    }
    scene.ball->KickBallNetHeight({u(-3.0f, 3.0f), 0.0f, towards * u(2.0f, 6.5f)}, u(2.2f, 3.5f),
                                  {u(-12.0f, 12.0f), u(-12.5f, 0.0f), 0.0f});
    scene.contacts->Reset();
    towards = -towards;
  };
  scene.Place({0.0f, 5.67f, -kHalfLength});
  relaunch();
  scene.world.turnBodies = state.range(0) != 0;
  long steps = 0, allocations = 0;
  for (auto _ : state) {
    // The paddles follow the ball sideways, as the players' code moves them every step.
    const glm::vec3 b = scene.ballObject->transform().position();
    scene.paddle->transform().SetPosition({b.x, 5.67f, -9.0f});
    scene.aiPaddle->transform().SetPosition({b.x * 0.5f, 5.67f, 9.0f});
    const long before = gAllocations.load(std::memory_order_relaxed);
    scene.world.FixedStep(kDt);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
    ++steps;
    // A landing on the far side, or a ball gone astray: the other player returns it.
    const glm::vec3 after = scene.ballObject->transform().position();
    if (scene.contacts->count > 0 || scene.contacts->other || after.y < 1.0f || std::abs(after.z) > 12.0f) {
      relaunch();
    }
  }
  state.counters["allocations_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
}
BENCHMARK(BM_BallFixedStep)->ArgName("turnBodies")->Arg(1)->Arg(0);

}  // namespace
}  // namespace netcord

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/rigid_body/box_collider.h"
#include "platform/rigid_body/physics_world.h"
#include "platform/rigid_body/rigidbody.h"
#include "platform/rigid_body/sphere_collider.h"

namespace netcord {
namespace {

constexpr float kDt = 0.02f;
constexpr float kRadius = 0.12f;

// Writes down every contact its object is told about, with where the ball was at that moment.
class ContactRecorder : public Component {
 public:
  struct Entry {
    bool trigger;
    std::string other;
    glm::vec3 relativeVelocity;
    glm::vec3 normal;
    glm::vec3 point;
    glm::vec3 ballPosition;
    glm::vec3 ballVelocity;
  };
  std::vector<Entry> entries;
  std::function<void(GameObject& other)> onEnter;  // runs inside the callback

  void OnCollisionEnter(const Collision& c) override {
    entries.push_back({false, c.other->name(), c.relativeVelocity, c.normal, c.point, BallPosition(), BallVelocity()});
    if (onEnter) onEnter(*c.other);
  }
  void OnTriggerEnter(GameObject& other) override {
    entries.push_back({true, other.name(), {}, {}, {}, BallPosition(), BallVelocity()});
    if (onEnter) onEnter(other);
  }

 private:
  glm::vec3 BallPosition() const {
    GameObject* ball = engine().Find("Ball");
    return ball ? ball->transform().position() : glm::vec3(0.0f);
  }
  glm::vec3 BallVelocity() const {
    GameObject* ball = engine().Find("Ball");
    return ball ? ball->GetComponent<Rigidbody>()->velocity : glm::vec3(0.0f);
  }
};

// Moves its object by a fixed amount every fixed step, as a paddle's code does; only from its
// step `from` on and before its step `until`, when given.
class Mover : public Component {
 public:
  glm::vec3 perStep{0.0f};
  int from = 0;
  int until = 1 << 30;
  void FixedUpdate() override {
    if (step_ >= from && step_ < until) transform().SetPosition(transform().position() + perStep);
    ++step_;
  }

 private:
  int step_ = 0;
};

// A ball hanging still in the air at (0, 5, 0), out of gravity's reach, bouncing off what meets it.
GameObject& HangingBall(Engine& engine) {
  GameObject& ball = engine.CreateObject("Ball");
  ball.transform().SetPosition({0.0f, 5.0f, 0.0f});
  ball.AddComponent<Rigidbody>().useGravity = false;
  auto& sphere = ball.AddComponent<SphereCollider>();
  sphere.radius = kRadius;
  sphere.material.bounciness = 0.5f;
  sphere.material.bounceCombine = PhysicMaterial::Combine::Maximum;
  return ball;
}

// A standing trigger gate, 2 x 2 x 0.2 at (0, 5, 0) across the z axis, recording what enters it.
GameObject& TriggerGate(Engine& engine) {
  GameObject& gate = engine.CreateObject("Gate");
  gate.transform().SetPosition({0.0f, 5.0f, 0.0f});
  auto& box = gate.AddComponent<BoxCollider>();
  box.size = {2.0f, 2.0f, 0.2f};
  box.isTrigger = true;
  gate.AddComponent<ContactRecorder>();
  return gate;
}

// A held ball at (0, 5, -3) carried 0.1 along z a step, towards the gate; its sphere at `center`
// on it.
void CarriedBall(Engine& engine, glm::vec3 center = {}) {
  GameObject& ball = engine.CreateObject("Ball");
  ball.transform().SetPosition({0.0f, 5.0f, -3.0f});
  ball.AddComponent<Rigidbody>().isKinematic = true;
  auto& sphere = ball.AddComponent<SphereCollider>();
  sphere.radius = kRadius;
  sphere.center = center;
  ball.AddComponent<Mover>().perStep = {0.0f, 0.0f, 0.1f};
}

class PhysicsWorldTest : public ::testing::Test {
 protected:
  PhysicsWorldTest() : backend(engine, kDt) {}

  GameObject& Box(const std::string& name, glm::vec3 center, glm::vec3 halfSize, bool trigger = false) {
    GameObject& object = engine.CreateObject(name);
    object.transform().SetPosition(center);
    auto& box = object.AddComponent<BoxCollider>();
    box.size = halfSize * 2.0f;
    box.isTrigger = trigger;
    object.AddComponent<ContactRecorder>();
    return object;
  }

  Rigidbody& Ball(glm::vec3 position, glm::vec3 velocity, bool gravity = true) {
    GameObject& object = engine.CreateObject("Ball");
    object.transform().SetPosition(position);
    auto& body = object.AddComponent<Rigidbody>();
    body.velocity = velocity;
    body.useGravity = gravity;
    auto& sphere = object.AddComponent<SphereCollider>();
    sphere.radius = kRadius;
    sphere.material.bounciness = 0.87f;
    sphere.material.bounceCombine = PhysicMaterial::Combine::Maximum;
    object.AddComponent<ContactRecorder>();
    return body;
  }

  GameObject& Table() { return Box("Table", {0.0f, 2.0f, 0.0f}, {4.0f, 2.0f, 7.2f}); }

  static ContactRecorder& Recorder(GameObject& object) { return *object.GetComponent<ContactRecorder>(); }
  ContactRecorder& Recorder(const char* name) { return *engine.Find(name)->GetComponent<ContactRecorder>(); }

  Engine engine;
  HeadlessBackend backend;
};

TEST_F(PhysicsWorldTest, FliesTheExactArcForConstantAcceleration) {
  const glm::vec3 p0(0.0f, 5.0f, -7.0f), v0(1.5f, 6.0f, 14.0f), spin(-3.0f, -6.0f, 0.0f);
  Rigidbody& ball = Ball(p0, v0);
  ball.acceleration = spin;
  const glm::vec3 a = engine.System<PhysicsWorld>().gravity + spin;
  for (int step = 1; step <= 60; ++step) {
    backend.RunFrame();
    const float t = step * kDt;
    const glm::vec3 exact = p0 + v0 * t + a * (0.5f * t * t);
    ASSERT_NEAR(glm::distance(ball.transform().position(), exact), 0.0f, 1e-4f) << "step " << step;
    ASSERT_NEAR(glm::distance(ball.velocity, v0 + a * t), 0.0f, 1e-4f);
  }
}

TEST_F(PhysicsWorldTest, TableBounceKeepsTheHorizontalVelocityAndScalesTheVerticalByTheBounciness) {
  GameObject& table = Table();
  const glm::vec3 p0(0.5f, 6.0f, -3.0f), v0(3.0f, -5.0f, 8.0f);
  Ball(p0, v0);
  backend.RunFrames(30);

  const auto& seen = Recorder("Ball").entries;
  ASSERT_GE(seen.size(), 1u);
  const ContactRecorder::Entry& hit = seen[0];
  EXPECT_FALSE(hit.trigger);
  EXPECT_EQ(hit.other, "Table");
  // Where the arc meets the table top plus the radius.
  const float g = -9.81f, drop = p0.y - (4.0f + kRadius);
  const float t = (-v0.y - std::sqrt(v0.y * v0.y + 2.0f * -g * drop)) / g;
  const glm::vec3 impact = p0 + v0 * t + glm::vec3(0.0f, 0.5f * g * t * t, 0.0f);
  const glm::vec3 impactVelocity = v0 + glm::vec3(0.0f, g * t, 0.0f);
  EXPECT_NEAR(glm::distance(hit.ballPosition, impact), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(hit.relativeVelocity, impactVelocity), 0.0f, 1e-4f);
  EXPECT_NEAR(hit.ballVelocity.x, impactVelocity.x, 1e-5f);
  EXPECT_NEAR(hit.ballVelocity.z, impactVelocity.z, 1e-5f);
  EXPECT_NEAR(hit.ballVelocity.y, -0.87f * impactVelocity.y, 1e-4f);
  EXPECT_NEAR(glm::distance(hit.point, glm::vec3(impact.x, 4.0f, impact.z)), 0.0f, 1e-4f);
  EXPECT_EQ(hit.normal, glm::vec3(0.0f, 1.0f, 0.0f));

  // The table hears of it too, from its own side.
  const auto& told = Recorder(table).entries;
  ASSERT_GE(told.size(), 1u);
  EXPECT_EQ(told[0].other, "Ball");
  EXPECT_EQ(told[0].relativeVelocity, -hit.relativeVelocity);
  EXPECT_EQ(told[0].normal, -hit.normal);
}

TEST_F(PhysicsWorldTest, EachBounceIsOneContactAndARestingBallReportsNoMore) {
  Table();
  Rigidbody& ball = Ball({0.0f, 6.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
  auto& seen = Recorder("Ball").entries;
  int bounces = 0;
  float lastVy = 0.0f;
  for (int step = 0; step < 500; ++step) {
    backend.RunFrame();
    // A bounce turns the vertical speed from falling to rising.
    if (lastVy < 0.0f && ball.velocity.y >= 0.0f) ++bounces;
    lastVy = ball.velocity.y;
    ASSERT_GE(ball.transform().position().y, 4.0f + kRadius - 1e-3f) << "sank into the table at step " << step;
  }
  EXPECT_GT(bounces, 5);
  EXPECT_EQ(static_cast<int>(seen.size()), bounces);
  const size_t afterSettling = seen.size();
  EXPECT_NEAR(ball.velocity.y, 0.0f, 1e-3f);
  backend.RunFrames(200);
  EXPECT_EQ(seen.size(), afterSettling) << "a ball resting on the table reports no further contacts";
  EXPECT_NEAR(ball.transform().position().y, 4.0f + kRadius, 1e-3f);
}

TEST_F(PhysicsWorldTest, FastBallDoesNotPassThroughAThinTrigger) {
  struct Case {
    float speed;          // units per second
    float halfThickness;  // of the trigger
  };
  const Case cases[] = {{100.0f, 0.01f}, {300.0f, 0.0005f}, {30.0f, 0.5f}, {100.0f, 0.0f}};
  for (const Case& c : cases) {
    Engine local;
    HeadlessBackend run(local, kDt);
    GameObject& gate = local.CreateObject("Gate");
    gate.transform().SetPosition({0.0f, 5.0f, 0.0f});
    auto& box = gate.AddComponent<BoxCollider>();
    box.size = {2.0f, 2.0f, c.halfThickness * 2.0f};
    box.isTrigger = true;
    auto& gateSeen = gate.AddComponent<ContactRecorder>().entries;
    GameObject& ballObject = local.CreateObject("Ball");
    ballObject.transform().SetPosition({0.3f, 5.0f, -4.0f});
    auto& body = ballObject.AddComponent<Rigidbody>();
    body.velocity = {0.0f, 0.0f, c.speed};
    body.useGravity = false;
    ballObject.AddComponent<SphereCollider>().radius = kRadius;
    auto& ballSeen = ballObject.AddComponent<ContactRecorder>().entries;

    run.RunFrames(20);
    ASSERT_EQ(ballSeen.size(), 1u) << c.speed;
    ASSERT_EQ(gateSeen.size(), 1u);
    EXPECT_TRUE(ballSeen[0].trigger);
    EXPECT_EQ(ballSeen[0].other, "Gate");
    EXPECT_EQ(gateSeen[0].other, "Ball");
    // Told at the moment it touched the gate's face, and flying on unchanged.
    EXPECT_NEAR(ballSeen[0].ballPosition.z, -c.halfThickness - kRadius, 1e-4f) << c.speed;
    EXPECT_EQ(body.velocity, glm::vec3(0.0f, 0.0f, c.speed));
  }
}

TEST_F(PhysicsWorldTest, PaddlesMovedByCodeStillMeetTheBall) {
  // A held ball and a trigger swung right through it within one step.
  {
    Engine local;
    HeadlessBackend run(local, kDt);
    GameObject& ball = local.CreateObject("Ball");
    ball.transform().SetPosition({0.0f, 5.0f, 0.0f});
    ball.AddComponent<Rigidbody>().isKinematic = true;
    ball.AddComponent<SphereCollider>().radius = kRadius;
    GameObject& paddle = local.CreateObject("AIPaddle");
    // The world first sees it at z = −0.9, then at 0.3: it passed the ball between two steps.
    paddle.transform().SetPosition({0.0f, 5.0f, -2.1f});
    auto& box = paddle.AddComponent<BoxCollider>();
    box.size = {1.0f, 1.0f, 0.1f};
    box.isTrigger = true;
    paddle.AddComponent<Mover>().perStep = {0.0f, 0.0f, 1.2f};  // 60 units per second
    auto& seen = paddle.AddComponent<ContactRecorder>().entries;
    run.RunFrames(5);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].other, "Ball");
    EXPECT_EQ(ball.transform().position(), glm::vec3(0.0f, 5.0f, 0.0f)) << "a kinematic ball is not pushed";
  }
  // A solid paddle swung at a ball hanging in the air sends it off ahead of itself.
  {
    Engine local;
    HeadlessBackend run(local, kDt);
    GameObject& ball = HangingBall(local);
    auto& body = *ball.GetComponent<Rigidbody>();
    GameObject& paddle = local.CreateObject("Paddle");
    paddle.transform().SetPosition({0.0f, 5.0f, -0.9f});
    paddle.AddComponent<BoxCollider>().size = {1.0f, 1.0f, 0.1f};
    paddle.AddComponent<Mover>().perStep = {0.0f, 0.0f, 0.6f};  // 30 units per second
    run.RunFrames(6);
    EXPECT_NEAR(body.velocity.z, 30.0f * 1.5f, 1e-3f);
    EXPECT_GT(ball.transform().position().z, paddle.transform().position().z + 0.05f + kRadius - 1e-4f);
  }
}

// A paddle stands, swings, stands again: the world must see each change of its pose at once,
// its bounds where it is and its speed zero once it has stopped.
TEST_F(PhysicsWorldTest, APaddleThatStopsOrStartsMeetsTheBallAsItNowMoves) {
  struct Case {
    const char* what;
    int moveFrom, moveUntil;  // the paddle's steps of 0.6 along z (30 units per second)
    glm::vec3 ballAt;
    float ballSpeed;  // along z
    float after;      // the ball's speed along z after it has met the paddle
  };
  const Case cases[] = {
      {"stood, then swung into a still ball", 4, 1 << 30, {0.0f, 5.0f, 0.0f}, 0.0f, 30.0f * 1.5f},
      {"swung, then stood for a ball coming at it", 0, 3, {0.0f, 5.0f, 4.0f}, -10.0f, 10.0f * 0.5f},
  };
  for (const Case& c : cases) {
    Engine local;
    HeadlessBackend run(local, kDt);
    GameObject& ball = HangingBall(local);
    ball.transform().SetPosition(c.ballAt);
    auto& body = *ball.GetComponent<Rigidbody>();
    body.velocity = {0.0f, 0.0f, c.ballSpeed};
    GameObject& paddle = local.CreateObject("Paddle");
    paddle.transform().SetPosition({0.0f, 5.0f, -3.0f});
    paddle.AddComponent<BoxCollider>().size = {1.0f, 1.0f, 0.1f};
    auto& mover = paddle.AddComponent<Mover>();
    mover.perStep = {0.0f, 0.0f, 0.6f};
    mover.from = c.moveFrom;
    mover.until = c.moveUntil;
    run.RunFrames(40);
    EXPECT_NEAR(body.velocity.z, c.after, 1e-3f) << c.what;
    EXPECT_GT(ball.transform().position().z, paddle.transform().position().z + 0.05f + kRadius - 1e-4f) << c.what;
  }
}

// Runs a script each fixed step, before the world's, as a game's code would: places, hides and
// reparents other objects.
class Director : public Component {
 public:
  std::function<void(int step)> script;
  void FixedUpdate() override { script(step_++); }

 private:
  int step_ = 0;
};

// A paddle far from the ball (the world leaves such a box's pose unknown until something
// comes near it) is then brought to the ball in one of the ways a game's code may: its speed
// at the ball must be the one it had then, from where the step before left it.
TEST_F(PhysicsWorldTest, APaddleBroughtToTheBallFromAfarMeetsItAtTheSpeedItThenHas) {
  struct Case {
    const char* what;
    float startZ;  // far enough for its first steps to be unknown to the world
    std::function<void(int step, GameObject& paddle, GameObject& holder)> script;
    float after;  // the ball's speed along z at the end
  };
  const auto swing = [](GameObject& paddle) {
    paddle.transform().SetPosition(paddle.transform().position() + glm::vec3(0.0f, 0.0f, 0.6f));
  };
  const Case cases[] = {
      {"placed onto the ball from 30 units away: it stands there", -30.0f,
       [](int step, GameObject& paddle, GameObject&) {
         if (step == 5) paddle.transform().SetPosition({0.0f, 5.0f, -0.1f});
       },
       0.0f},
      {"swung, hidden, placed onto the ball and shown: it starts there afresh", -6.0f,
       [&](int step, GameObject& paddle, GameObject&) {
         if (step < 3) swing(paddle);
         if (step == 3) paddle.SetActive(false);
         if (step == 5) {
           paddle.transform().SetPosition({0.0f, 5.0f, -0.1f});
           paddle.SetActive(true);
         }
       },
       0.0f},
      {"swung, its box switched off, placed onto the ball, switched on: afresh too", -6.0f,
       [&](int step, GameObject& paddle, GameObject&) {
         if (step < 3) swing(paddle);
         if (step == 3) paddle.GetComponent<BoxCollider>()->enabled = false;
         if (step == 5) {
           paddle.transform().SetPosition({0.0f, 5.0f, -0.1f});
           paddle.GetComponent<BoxCollider>()->enabled = true;
         }
       },
       0.0f},
      {"swung into the ball, put under a holder on the way (world place kept)", -3.5f,
       [&](int step, GameObject& paddle, GameObject& holder) {
         if (step >= 30) swing(paddle);
         if (step == 33) paddle.transform().SetParent(&holder.transform());
       },
       30.0f * 1.5f},
      {"swung into the ball under a holder, taken from it on the way", -3.5f,
       [&](int step, GameObject& paddle, GameObject& holder) {
         if (step == 0) paddle.transform().SetParent(&holder.transform());
         if (step >= 30) swing(paddle);
         if (step == 33) paddle.transform().SetParent(nullptr);
       },
       30.0f * 1.5f},
      {"swung through the ball within one step, from 1.5 units short of it", -7.5f,
       [](int step, GameObject& paddle, GameObject&) {
         if (step < 4) paddle.transform().SetPosition(paddle.transform().position() + glm::vec3(0.0f, 0.0f, 3.0f));
       },
       150.0f * 1.5f},
      {"swung into the ball by its holder", -3.5f,
       [&](int step, GameObject& paddle, GameObject& holder) {
         if (step == 0) paddle.transform().SetParent(&holder.transform());
         if (step >= 30) swing(holder);
       },
       30.0f * 1.5f},
  };
  for (const Case& c : cases) {
    Engine local;
    HeadlessBackend run(local, kDt);
    GameObject& ball = HangingBall(local);
    auto& body = *ball.GetComponent<Rigidbody>();
    GameObject& holder = local.CreateObject("Holder");
    holder.transform().SetPosition({0.0f, -2.0f, -5.0f});
    GameObject& paddle = local.CreateObject("Paddle");
    paddle.transform().SetPosition({0.0f, 5.0f, c.startZ});
    paddle.AddComponent<BoxCollider>().size = {1.0f, 1.0f, 0.1f};
    local.CreateObject("Director").AddComponent<Director>().script = [&](int step) { c.script(step, paddle, holder); };
    run.RunFrames(c.after > 0.0f ? 40 : 12);
    EXPECT_NEAR(body.velocity.z, c.after, 1e-3f) << c.what;
  }
}

// A box that has stood for a while (the world then checks it cheaply each step) is changed
// without being moved: the falling ball must meet it as it now is, or not at all.
TEST_F(PhysicsWorldTest, AStandingBoxChangedWithoutMovingIsMetAsItNowIs) {
  struct Case {
    const char* what;
    std::function<void(GameObject& ledge, HeadlessBackend& run)> change;
    float contactY;  // where the ball's centre is at its first contact; below zero: none
  };
  const Case cases[] = {
      {"as it stood", [](GameObject&, HeadlessBackend&) {}, 0.5f + kRadius},
      {"made taller", [](GameObject& ledge, HeadlessBackend&) { ledge.GetComponent<BoxCollider>()->size.y = 3.0f; },
       1.5f + kRadius},
      {"its centre raised",
       [](GameObject& ledge, HeadlessBackend&) { ledge.GetComponent<BoxCollider>()->center.y = 2.0f; },
       2.5f + kRadius},
      {"its box switched off",
       [](GameObject& ledge, HeadlessBackend&) { ledge.GetComponent<BoxCollider>()->enabled = false; }, -1.0f},
      {"hidden", [](GameObject& ledge, HeadlessBackend&) { ledge.SetActive(false); }, -1.0f},
      {"hidden for a while",
       [](GameObject& ledge, HeadlessBackend& run) {
         ledge.SetActive(false);
         run.RunFrames(5);
         ledge.SetActive(true);
       },
       0.5f + kRadius},
  };
  for (const Case& c : cases) {
    Engine local;
    HeadlessBackend run(local, kDt);
    GameObject& ball = local.CreateObject("Ball");
    ball.transform().SetPosition({0.0f, 5.0f, 0.0f});
    ball.AddComponent<Rigidbody>();
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.radius = kRadius;
    sphere.material.bounciness = 0.5f;
    auto& seen = ball.AddComponent<ContactRecorder>().entries;
    GameObject& ledge = local.CreateObject("Ledge");
    ledge.AddComponent<BoxCollider>().size = {4.0f, 1.0f, 4.0f};  // its top at 0.5
    run.RunFrames(10);
    c.change(ledge, run);
    run.RunFrames(100);
    if (c.contactY < 0.0f) {
      EXPECT_TRUE(seen.empty()) << c.what;
      EXPECT_LT(ball.transform().position().y, 0.0f) << c.what;
    } else {
      ASSERT_FALSE(seen.empty()) << c.what;
      EXPECT_NEAR(seen[0].ballPosition.y, c.contactY, 1e-3f) << c.what;
    }
  }
}

// A body's shape is the usable sphere on its own object, as it is at each step: one added after
// the body, switched off or on, or one on another object, which is never the body's.
TEST_F(PhysicsWorldTest, ABodyMeetsTheTableOnlyWithAUsableSphereOfItsOwn) {
  struct Case {
    const char* what;
    std::function<void(Engine& local, HeadlessBackend& run, GameObject& ball)> before;  // the ball still in the air
    bool onTable;
  };
  auto addSphere = [](GameObject& object) {
    auto& sphere = object.AddComponent<SphereCollider>();
    sphere.radius = kRadius;
    return &sphere;
  };
  const Case cases[] = {
      {"added after the body", [&](Engine&, HeadlessBackend&, GameObject& ball) { addSphere(ball); }, true},
      {"on another object",
       [&](Engine& local, HeadlessBackend&, GameObject&) { addSphere(local.CreateObject("Other")); }, false},
      {"switched off", [&](Engine&, HeadlessBackend&, GameObject& ball) { addSphere(ball)->enabled = false; }, false},
      {"switched off and on again",
       [&](Engine&, HeadlessBackend& run, GameObject& ball) {
         SphereCollider* sphere = addSphere(ball);
         sphere->enabled = false;
         run.RunFrames(3);
         sphere->enabled = true;
       },
       true},
  };
  for (const Case& c : cases) {
    Engine local;
    HeadlessBackend run(local, kDt);
    GameObject& table = local.CreateObject("Table");
    table.transform().SetPosition({0.0f, 2.0f, 0.0f});
    table.AddComponent<BoxCollider>().size = {8.0f, 4.0f, 14.4f};
    GameObject& ball = local.CreateObject("Ball");
    ball.transform().SetPosition({0.0f, 6.0f, 0.0f});
    ball.AddComponent<Rigidbody>();
    run.RunFrames(5);  // flying without a shape
    c.before(local, run, ball);
    run.RunFrames(60);
    if (c.onTable) {
      EXPECT_NEAR(ball.transform().position().y, 4.0f + kRadius, 0.5f) << c.what;
    } else {
      EXPECT_LT(ball.transform().position().y, 0.0f) << c.what;
    }
  }
}

// The same for a held ball carried through a standing trigger: it enters only a usable one.
TEST_F(PhysicsWorldTest, AHeldBallEntersAStandingTriggerOnlyWhileItIsUsable) {
  struct Case {
    const char* what;
    std::function<void(GameObject& gate)> change;
    size_t entered;
  };
  const Case cases[] = {
      {"as it stood", [](GameObject&) {}, 1},
      {"its box switched off", [](GameObject& gate) { gate.GetComponent<BoxCollider>()->enabled = false; }, 0},
      {"hidden", [](GameObject& gate) { gate.SetActive(false); }, 0},
  };
  for (const Case& c : cases) {
    Engine local;
    HeadlessBackend run(local, kDt);
    GameObject& gate = TriggerGate(local);
    auto& entered = gate.GetComponent<ContactRecorder>()->entries;
    CarriedBall(local);  // through the gate in the 28th step
    run.RunFrames(10);
    c.change(gate);
    run.RunFrames(50);
    EXPECT_EQ(entered.size(), c.entered) << c.what;
  }
}

// A held ball is its sphere, wherever that sits on its object: one a unit ahead of the object's
// origin enters the gate ten steps before the origin would.
TEST_F(PhysicsWorldTest, AHeldBallEntersATriggerWhereItsSphereIs) {
  for (const float ahead : {0.0f, 1.0f}) {
    Engine local;
    HeadlessBackend run(local, kDt);
    auto& entered = TriggerGate(local).GetComponent<ContactRecorder>()->entries;
    CarriedBall(local, {0.0f, 0.0f, ahead});
    run.RunFrames(40);
    ASSERT_EQ(entered.size(), 1u) << ahead;
    // The first step that carries the sphere's front past the gate's face at z = -0.1.
    const float origin = -0.1f - kRadius - ahead;
    EXPECT_GE(entered[0].ballPosition.z, origin) << ahead;
    EXPECT_LT(entered[0].ballPosition.z, origin + 0.1f + 1e-4f) << ahead;
  }
}

TEST_F(PhysicsWorldTest, ThinNetSendsAFastBallBack) {
  GameObject& net = Box("Net", {0.0f, 4.4f, 0.0f}, {4.5f, 0.4f, 0.03f});
  Rigidbody& ball = Ball({0.0f, 4.4f, -5.0f}, {0.0f, 0.0f, 100.0f}, false);
  float farthest = -1e9f;
  for (int i = 0; i < 20; ++i) {
    backend.RunFrame();
    farthest = std::max(farthest, ball.transform().position().z);
  }
  ASSERT_EQ(Recorder(net).entries.size(), 1u);
  EXPECT_LT(ball.velocity.z, 0.0f);
  EXPECT_LE(farthest, -0.03f - kRadius + 1e-4f);
}

TEST_F(PhysicsWorldTest, WhatACallbackChangesCountsForTheRestOfTheStep) {
  GameObject& reach = Box("AIPaddle", {0.0f, 5.0f, 6.0f}, {1.0f, 1.0f, 0.5f}, true);
  Rigidbody& ball = Ball({0.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 100.0f}, false);
  glm::vec3 kickedAt(0.0f);
  Recorder(reach).onEnter = [&](GameObject& other) {
    kickedAt = other.transform().position();
    other.GetComponent<Rigidbody>()->velocity = {0.0f, 0.0f, -20.0f};
  };
  // 100 units per second: the face at z = 5.5 − r is met 0.05388 s in, in the third step.
  backend.RunFrames(3);
  const float tEnter = (5.5f - kRadius) / 100.0f;
  EXPECT_NEAR(kickedAt.z, 5.5f - kRadius, 1e-4f);
  EXPECT_NEAR(ball.transform().position().z, kickedAt.z - 20.0f * (3 * kDt - tEnter), 1e-4f);
}

TEST_F(PhysicsWorldTest, RayCastAgainstOneCollider) {
  GameObject& paddle = Box("Paddle", {1.0f, 5.0f, 0.0f}, {1.0f, 1.0f, 0.1f});
  paddle.transform().SetEulerAngles({0.0f, 0.0f, 45.0f});
  const auto& box = *paddle.GetComponent<BoxCollider>();
  RaycastHit hit;
  // Straight along z at the box's centre: the face at z = −0.1.
  ASSERT_TRUE(box.Raycast({{1.0f, 5.0f, -3.0f}, {0.0f, 0.0f, 1.0f}}, hit, 10.0f));
  EXPECT_NEAR(hit.distance, 2.9f, 1e-5f);
  EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0.0f, 0.0f, -1.0f)), 0.0f, 1e-5f);
  EXPECT_EQ(hit.collider, &box);
  // Too short to reach it.
  EXPECT_FALSE(box.Raycast({{1.0f, 5.0f, -3.0f}, {0.0f, 0.0f, 1.0f}}, hit, 2.0f));
  // Along x through the turned box: its corner at x = 1 − √2 is met first.
  ASSERT_TRUE(box.Raycast({{-3.0f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, hit, 10.0f));
  EXPECT_NEAR(hit.point.x, 1.0f - std::sqrt(2.0f), 1e-4f);
  // Pointing away, or passing by.
  EXPECT_FALSE(box.Raycast({{1.0f, 5.0f, -3.0f}, {0.0f, 0.0f, -1.0f}}, hit, 10.0f));
  EXPECT_FALSE(box.Raycast({{1.0f, 8.0f, -3.0f}, {0.0f, 0.0f, 1.0f}}, hit, 10.0f));
  // From inside: a hit at once.
  ASSERT_TRUE(box.Raycast({{1.0f, 5.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, hit, 10.0f));
  EXPECT_EQ(hit.distance, 0.0f);

  Rigidbody& ball = Ball({0.0f, 2.0f, 0.0f}, {}, false);
  const auto& sphere = *ball.gameObject().GetComponent<SphereCollider>();
  ASSERT_TRUE(sphere.Raycast({{0.0f, 2.0f, -5.0f}, {0.0f, 0.0f, 1.0f}}, hit, 10.0f));
  EXPECT_NEAR(hit.distance, 5.0f - kRadius, 1e-5f);
  EXPECT_FALSE(sphere.Raycast({{0.0f, 2.5f, -5.0f}, {0.0f, 0.0f, 1.0f}}, hit, 10.0f));
}

TEST_F(PhysicsWorldTest, RendererGetsTheLastTwoStepsAndObjectsPlacedByCodeWhereTheyStand) {
  Rigidbody& ball = Ball({0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, false);
  backend.RunFrames(2);
  EXPECT_NEAR(ball.previousPosition().z, 0.2f, 1e-5f);
  EXPECT_NEAR(ball.currentPosition().z, 0.4f, 1e-5f);
  EXPECT_NEAR(ball.InterpolatedPosition(0.5f).z, 0.3f, 1e-5f);
  ball.transform().SetPosition({1.0f, 2.0f, 3.0f});
  EXPECT_EQ(ball.InterpolatedPosition(0.5f), glm::vec3(1.0f, 2.0f, 3.0f));
  backend.RunFrame();
  // Placed by code: it starts afresh from there, no streak across the table.
  EXPECT_EQ(ball.previousPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(PhysicsWorldTest, CollidersComeAndGoBetweenSteps) {
  Rigidbody& ball = Ball({0.0f, 6.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
  GameObject& table = Table();
  // A box added from inside a contact joins after that step, and the world keeps going.
  Recorder(table).onEnter = [&](GameObject&) {
    if (!engine.Find("Wall")) Box("Wall", {0.0f, 5.0f, 2.0f}, {4.0f, 1.0f, 0.05f});
  };
  backend.RunFrames(100);
  ASSERT_NE(engine.Find("Wall"), nullptr);
  // Without the table the ball falls through where it stood.
  engine.Destroy(table);
  backend.RunFrames(150);
  EXPECT_LT(ball.transform().position().y, 0.0f);
}

// A ball that slides over the top of a box towards one of its edges or corners, in a world of
// its own. Returns the seconds it took to fall below the box's top, or a negative value when
// it was still up there after `limit` seconds.
struct EdgeSlide {
  glm::vec3 boxHalfSize;
  float angleDegrees;  // direction of the slide, about the vertical
  float speed;         // units per second along the top
  float drop;          // starting height of the ball's underside above the top
  float radius;
};

float SecondsToSlideOff(const EdgeSlide& c, float limit) {
  Engine engine;
  HeadlessBackend backend(engine, kDt);
  GameObject& boxObject = engine.CreateObject("Ledge");
  boxObject.transform().SetPosition({0.0f, -c.boxHalfSize.y, 0.0f});  // its top at y = 0
  boxObject.AddComponent<BoxCollider>().size = c.boxHalfSize * 2.0f;
  const float angle = glm::radians(c.angleDegrees);
  const glm::vec3 direction(std::sin(angle), 0.0f, std::cos(angle));
  // Start one unit short of where the slide leaves the top.
  const float exitX = std::abs(direction.x) > 1e-6f ? c.boxHalfSize.x / std::abs(direction.x) : 1e30f;
  const float exitZ = std::abs(direction.z) > 1e-6f ? c.boxHalfSize.z / std::abs(direction.z) : 1e30f;
  const glm::vec3 start = direction * (std::min(exitX, exitZ) - 1.0f);
  GameObject& ballObject = engine.CreateObject("Ball");
  ballObject.transform().SetPosition({start.x, c.radius + c.drop, start.z});
  auto& body = ballObject.AddComponent<Rigidbody>();
  body.velocity = direction * c.speed;
  auto& sphere = ballObject.AddComponent<SphereCollider>();
  sphere.radius = c.radius;
  sphere.material.bounciness = 0.87f;
  sphere.material.bounceCombine = PhysicMaterial::Combine::Maximum;
  for (int step = 1; step * kDt <= limit; ++step) {
    backend.RunFrame();
    if (ballObject.transform().position().y < -c.radius) return step * kDt;
  }
  return -1.0f;
}

TEST(PhysicsWorldEdges, ABallSlidingOverAnEdgeFallsOffFromEveryStart) {
  // Every direction (edges, corners and the angles between), slow and fast slides, resting on
  // the top or settling onto it from a small drop, the game's ball and other sizes, on a box
  // the size of the floor and one the size of the table.
  std::vector<std::string> stuck;
  int cases = 0;
  for (const glm::vec3 half : {glm::vec3(60.0f, 1.0f, 60.0f), glm::vec3(4.0f, 2.0f, 7.2f)}) {
    for (float radius : {0.12f, 0.16f, 0.4f}) {
      for (float drop : {0.0f, 0.0005f, 0.05f}) {
        for (float speed : {0.15f, 1.5f, 4.6f, 9.0f}) {
          for (float angle = 0.0f; angle < 360.0f; angle += 15.0f) {
            const EdgeSlide c{half, angle, speed, drop, radius};
            ++cases;
            // One unit to go at the given speed, then at most two seconds to drop off.
            if (SecondsToSlideOff(c, 1.0f / speed + 4.0f) < 0.0f) {
              stuck.push_back("box " + std::to_string(half.x) + " radius " + std::to_string(radius) + " drop " +
                              std::to_string(drop) + " speed " + std::to_string(speed) + " angle " +
                              std::to_string(angle));
            }
          }
        }
      }
    }
  }
  std::string list;
  for (size_t i = 0; i < stuck.size() && i < 12; ++i) list += "\n  " + stuck[i];
  EXPECT_TRUE(stuck.empty()) << stuck.size() << " of " << cases << " balls stayed on the edge, among them:" << list;
}

uint64_t RunScene(int seed) {
  Engine engine;
  HeadlessBackend backend(engine, kDt);
  auto box = [&](const char* name, glm::vec3 c, glm::vec3 h, bool trigger) -> GameObject& {
    GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(c);
    auto& b = o.AddComponent<BoxCollider>();
    b.size = h * 2.0f;
    b.isTrigger = trigger;
    return o;
  };
  box("Table", {0.0f, 2.0f, 0.0f}, {4.0f, 2.0f, 7.2f}, false);
  box("Net", {0.0f, 4.4f, 0.0f}, {4.5f, 0.4f, 0.03f}, false);
  box("Floor", {0.0f, -1.15f, 0.0f}, {40.0f, 1.0f, 40.0f}, false);
  GameObject& paddle = box("AIPaddle", {0.0f, 5.67f, 8.0f}, {1.1f, 1.5f, 0.6f}, true);
  paddle.AddComponent<Mover>().perStep = {0.013f * seed, 0.0f, -0.01f};
  paddle.transform().SetEulerAngles({0.0f, 0.0f, 20.0f});
  GameObject& ballObject = engine.CreateObject("Ball");
  ballObject.transform().SetPosition({0.3f, 5.67f, -7.0f});
  auto& body = ballObject.AddComponent<Rigidbody>();
  body.velocity = {1.0f + 0.1f * seed, 4.0f, 13.0f};
  body.acceleration = {-2.0f, -5.0f, 0.0f};
  body.angularVelocity = {10.0f, 0.0f, 3.0f};
  auto& sphere = ballObject.AddComponent<SphereCollider>();
  sphere.radius = kRadius;
  sphere.material.bounciness = 0.87f;
  sphere.material.bounceCombine = PhysicMaterial::Combine::Maximum;
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    hash = (hash ^ bits) * 1099511628211ull;
  };
  for (int i = 0; i < 600; ++i) {
    backend.RunFrame();
    const glm::vec3 p = ballObject.transform().position();
    mix(p.x), mix(p.y), mix(p.z), mix(body.velocity.y);
  }
  return hash;
}

TEST(PhysicsWorldDeterminism, TheSameSceneGivesTheSameStepsBitForBit) {
  EXPECT_EQ(RunScene(3), RunScene(3));
  EXPECT_NE(RunScene(3), RunScene(4));
}

}  // namespace
}  // namespace netcord

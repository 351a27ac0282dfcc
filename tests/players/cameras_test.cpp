#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "match_scene_fixture.h"
#include "physics/math_ex.h"
#include "platform/engine/renderer.h"
#include "players/camera_controller.h"
#include "players/position_follower.h"

namespace netcord::testing {
namespace {

TEST(CameraController, AMoveEndsAtItsDestinationAfterDistanceOverSpeed) {
  Engine engine;
  engine.SetTimeScale(2.0f);
  HeadlessBackend backend(engine, 0.005f);  // 0.01 game seconds a frame
  GameObject& cam = engine.CreateObject("Main Camera");
  cam.transform().SetPosition({0, 10, -18});
  auto& mover = cam.AddComponent<CameraController>();
  const glm::vec3 destination(3, 10, -14);
  const float d = glm::distance(cam.transform().position(), destination);
  mover.MoveTo(destination, 4.0f);
  const double start = engine.time();
  ASSERT_TRUE(backend.RunUntil([&] { return !mover.shouldMove(); }, 100000));
  EXPECT_NEAR(engine.time() - start, d / 4.0f, 0.011);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(cam.transform().position(), destination, 1e-4f)));
  // The path is an arc about the origin, at an even pace: half way through its time it stands
  // midway across, at the blended distance from the origin (the chord's midpoint lies 0.26 nearer).
  const glm::vec3 from = cam.transform().position(), to(-3, 10, -14);
  mover.MoveTo(to, 4.0f);
  backend.RunFrames(30);  // 0.3 of the 1.5 s that 6 units take at 4 a second: a fifth of the arc
  EXPECT_LT(glm::distance(cam.transform().position(), MathEx::Slerp(from, to, 0.2f)), 1e-3f);
  backend.RunFrames(45);
  EXPECT_TRUE(mover.shouldMove());
  EXPECT_NEAR(cam.transform().position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(cam.transform().position()), glm::length(glm::vec3(3, 10, -14)), 1e-3f);
  backend.RunUntil([&] { return !mover.shouldMove(); }, 100000);
  EXPECT_NEAR(cam.transform().position().x, -3.0f, 1e-3f);

  // A move shorter than the minimum cancels the move under way.
  mover.MoveTo({10, 10, -10}, 4.0f);
  backend.RunFrames(5);
  const glm::vec3 here = cam.transform().position();
  mover.MoveTo(here + glm::vec3(0.005f, 0, 0), 4.0f);
  backend.RunFrames(20);
  EXPECT_FALSE(mover.shouldMove());
  EXPECT_EQ(cam.transform().position(), here);
  // The clock stopped: the camera stands still.
  mover.MoveTo({10, 10, -10}, 4.0f);
  engine.SetTimeScale(0.0f);
  backend.RunFrames(20);
  EXPECT_EQ(cam.transform().position(), here);
}

// A move no longer than its minimum distance (the camera's own, 0.01, unless the caller gives
// one) is not made; a longer one ends at its destination. A fresh camera per row.
TEST(CameraController, MovesNoLongerThanTheMinimumDistanceAreNotMade) {
  struct Case {
    const char* what;
    float length;
    float minimum;  // < 0: the camera's own
    bool moves;
  };
  const Case cases[] = {
      {"just under the camera's own minimum", 0.008f, -1, false},
      {"just over the camera's own minimum", 0.012f, -1, true},
      {"exactly the given minimum", 1.0f, 1.0f, false},
      {"over the given minimum", 1.25f, 1.0f, true},
      {"under the given minimum, far over the camera's own", 0.75f, 1.0f, false},
      {"a given minimum of zero", 0.004f, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    engine.SetTimeScale(2.0f);
    HeadlessBackend backend(engine, 0.005f);
    GameObject& cam = engine.CreateObject("Main Camera");
    const glm::vec3 start(0, 10, -18);
    cam.transform().SetPosition(start);
    auto& mover = cam.AddComponent<CameraController>();
    const glm::vec3 destination = start + glm::vec3(c.length, 0, 0);
    if (c.minimum < 0.0f) {
      mover.MoveTo(destination, 4.0f);
    } else {
      mover.MoveTo(destination, 4.0f, c.minimum);
    }
    backend.RunFrames(200);
    EXPECT_LT(glm::distance(cam.transform().position(), c.moves ? destination : start), 1e-4f);
  }
}

TEST(OrbitCamera, CirclesOnceEveryThirtySixGameSeconds) {
  Engine engine;
  HeadlessBackend backend(engine, 0.02f);
  GameObject& cam = engine.CreateObject("cam");
  cam.transform().SetPosition({15, 6, 0});
  auto& orbit = cam.AddComponent<OrbitCamera>();
  backend.RunFrames(450);  // 9 game seconds: a quarter turn
  EXPECT_NEAR(orbit.angle, 3.14159265f * 0.5f, 1e-4f);
  EXPECT_NEAR(cam.transform().position().x, std::cos(orbit.angle) * 15.0f, 1e-4f);
  EXPECT_NEAR(cam.transform().position().z, std::sin(orbit.angle) * 15.0f, 1e-4f);
  EXPECT_FLOAT_EQ(cam.transform().position().y, 6.0f);
  backend.RunFrames(1350);
  EXPECT_NEAR(orbit.angle, 2.0f * 3.14159265f, 1e-3f);
  EXPECT_NEAR(glm::dot(cam.transform().forward(), glm::normalize(-cam.transform().position() * glm::vec3(1, 0, 1))),
              glm::cos(std::atan2(6.0f, 15.0f)), 1e-3f);
}

using Followers = MatchSceneFixture;

TEST_F(Followers, TheTrailHidesBetweenPointsAndReturnsWithItsLength) {
  GameObject* trailObject = engine.Find("BallTrail");
  auto* trail = trailObject->GetComponent<TrailRenderer>();
  auto* follower = trailObject->GetComponent<PositionFollower>();
  const float length = trail->time;
  ASSERT_GT(length, 0.0f);
  backend.RunFrames(2);
  EXPECT_FALSE(trail->enabled);  // no point yet
  EXPECT_FLOAT_EQ(trail->time, 0.0f);
  EXPECT_FLOAT_EQ(follower->trailTime, length);
  WaitForServe();
  backend.RunFrames(5);
  EXPECT_FALSE(trail->enabled);  // the serve is held: still off
  match->OnPlayerHitBall(*engine.Find("Paddle"));
  backend.RunFrame();
  EXPECT_TRUE(trail->enabled);
  EXPECT_FLOAT_EQ(trail->time, length);
  EXPECT_EQ(trailObject->transform().position(), ballObject->transform().position());
}

TEST_F(Followers, OnlyTheBallIsReportedByTheTable) {
  WaitForServe();
  GameObject* table = engine.Find("Table");
  GameObject& other = engine.CreateObject("Stray");
  Collision hit;
  hit.other = &other;
  for (const auto& c : table->components()) c->OnCollisionEnter(hit);
  EXPECT_EQ(match->numBallContactsWithTableInShot(), 0);
  hit.other = ballObject;
  for (const auto& c : table->components()) c->OnCollisionEnter(hit);
  EXPECT_EQ(match->numBallContactsWithTableInShot(), 1);
}

}  // namespace
}  // namespace netcord::testing

/*
 * Flies a ball over a small table and net in a headless engine and compares its contacts with what
 * the kick promised. The fixture builds the scene and runs one frame so the components start; a
 * test then puts the ball in place, kicks it and steps frames until a contact or a condition.
 * BallController holds the prediction, the spin and the table count, the Rigidbody shows what the
 * physics was given, and Contacts records what was really touched. Sounds are read from the
 * backend's audio log, and the marker from its renderer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match/match_controller.h"
#include "physics/ball_controller.h"
#include "physics/trajectory.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/base/log.h"
#include "platform/engine/renderer.h"
#include "platform/rigid_body/box_collider.h"
#include "platform/rigid_body/physics_world.h"
#include "platform/rigid_body/rigidbody.h"
#include "platform/rigid_body/sphere_collider.h"

namespace netcord {
namespace {

// Serves as the table's half height and, as its centre is at 0, also as the height at which
// landings are expected.
constexpr float kTopY = 4.0f;
constexpr float kRadius = 0.12f;

// Remembers the ball's contacts: what it touched and where.
class Contacts : public Component {
 public:
  struct Entry {
    std::string other;
    glm::vec3 point;
  };
  std::vector<Entry> entries;
  // Appends in order of contact, so entry 0 is the first thing touched since the list was last
  // cleared.
  void OnCollisionEnter(const Collision& c) override { entries.push_back({c.other->name(), c.point}); }
};

// The ball's surroundings: a table whose rendered bounds are centred at height 0 (so its top is
// at 4), the net across it, a floor below y = 0 and a landing marker.
class BallTest : public ::testing::Test {
 protected:
  BallTest() : backend(engine, 0.02f) {
    Box("Table", {0.0f, 0.0f, 0.0f}, {4.0f, kTopY, 7.2f}).AddComponent<Renderer>().localBounds.extents = {4.0f, kTopY,
                                                                                                            7.2f};
    // Spans heights 4.0 to 4.8 and is 0.06 thick, standing right on the table top.
    Box("Net", {0.0f, kTopY + 0.4f, 0.0f}, {4.5f, 0.4f, 0.03f});
    Box("Floor", {0.0f, -1.15f, 0.0f}, {40.0f, 1.0f, 40.0f});
    markerObject = &engine.CreateObject("Marker");
    markerRenderer = &markerObject->AddComponent<Renderer>();

    GameObject& ballObject = engine.CreateObject("Ball");
    ballObject.transform().SetPosition({0.0f, 5.67f, -7.2f});
    body = &ballObject.AddComponent<Rigidbody>();
    auto& sphere = ballObject.AddComponent<SphereCollider>();
    sphere.radius = kRadius;
    sphere.material.bounciness = 0.87f;
    sphere.material.bounceCombine = PhysicMaterial::Combine::Maximum;
    ballObject.AddComponent<AudioSource>();
    contacts = &ballObject.AddComponent<Contacts>();
    ball = &ballObject.AddComponent<BallController>();
    ball->marker = markerObject;
    // Held before the first frame, so gravity does not move the ball while the scene starts. The
    // marker is assigned earlier, because the ball hides it on starting.
    ball->MakeKinematic(true);
    backend.RunFrame();  // starts everything
  }

  // Takes half sizes, as the renderer's extents do, and doubles them because the collider wants
  // full ones.
  GameObject& Box(const char* name, glm::vec3 center, glm::vec3 halfSize) {
    GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(center);
    o.AddComponent<BoxCollider>().size = halfSize * 2.0f;
    return o;
  }

  // Holding the ball also clears its velocity, so nothing carries over from the case before. One
  // frame passes at the new position before the ball is released.
  void Place(glm::vec3 position) {
    ball->MakeKinematic(true);
    ball->transform().SetPosition(position);
    backend.RunFrame();
    ball->MakeKinematic(false);
  }

  // The limit makes a ball that never meets the condition return false and fail the test instead
  // of running forever.
  bool RunUntil(const std::function<bool()>& condition) { return backend.RunUntil(condition, 1000); }

  // Must stay above backend: members are built in declaration order and destroyed in reverse, and
  // the backend is constructed with the engine.
  Engine engine;
  HeadlessBackend backend;
  GameObject* markerObject = nullptr;
  Renderer* markerRenderer = nullptr;
  Rigidbody* body = nullptr;
  Contacts* contacts = nullptr;
  BallController* ball = nullptr;
};

TEST_F(BallTest, AServeKeepsItsSpinAcrossItsFirstBounceOnlyAndLandsOnItsTarget) {
  Place({0.8f, 5.67f, -7.2f});
  const glm::vec3 spin(-4.0f, -6.25f, 0.0f);
  const glm::vec3 target(1.5f, kTopY, 4.5f);
  // The ball starts at z = -7.2 and the target is at z = 4.5, beyond the net, so a correct serve
  // touches the table once on each side.
  ball->ServeBall(target, 3.0f, spin);
  EXPECT_TRUE(ball->isServe());
  EXPECT_EQ(ball->landingPosition(), target);
  EXPECT_NE(body->angularVelocity, glm::vec3(0.0f));

  ASSERT_TRUE(RunUntil([&] { return ball->contactsWithTable >= 1.0f; }));
  EXPECT_LT(ball->transform().position().z, 0.0f) << "first bounce on the server's side";
  EXPECT_EQ(ball->spin, spin) << "the spin acts on the arc after the first bounce";
  // Spin acts as an extra acceleration on the body. It must still be there after the first bounce
  // and gone after the second.
  EXPECT_EQ(body->acceleration, spin);

  ASSERT_TRUE(RunUntil([&] { return ball->contactsWithTable >= 2.0f; }));
  EXPECT_EQ(ball->spin, glm::vec3(0.0f));
  EXPECT_EQ(body->acceleration, glm::vec3(0.0f));
  // Exactly two contacts in total means that the ball did not brush the net on its way.
  ASSERT_EQ(contacts->entries.size(), 2u);
  const glm::vec3 landed = contacts->entries[1].point;
  EXPECT_NEAR(glm::distance(landed, target), 0.0f, 1e-3f) << "the world flies the ball as the solver assumed";
  EXPECT_EQ(backend.audio.Count("bounce"), 2);
}

TEST_F(BallTest, NetHeightKicksTouchTheTableWhereTheyWereAimed) {
  struct Case {
    glm::vec3 from, target;
    float hn;
    glm::vec3 spin;
  };
  // The targets have height 0 on purpose: the kick uses their x and z and puts the landing on the
  // table top. The cases fly in both directions along z.
  const Case cases[] = {
      {{0.5f, 5.67f, 7.0f}, {-2.0f, 0.0f, -4.0f}, 2.5f, {0.0f, -8.0f, 0.0f}},
      {{-1.0f, 5.0f, -6.5f}, {2.5f, 0.0f, 5.5f}, 3.5f, {-13.0f, -12.5f, 0.0f}},
      {{2.0f, 4.6f, -8.5f}, {-3.0f, 0.0f, 2.0f}, 2.2f, {9.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    Place(c.from);
    // Contacts pile up across cases, so without this the wait below would end at once on an old
    // entry.
    contacts->entries.clear();
    ball->KickBallNetHeight(c.target, c.hn, c.spin);
    EXPECT_FALSE(ball->isServe());
    EXPECT_EQ(ball->landingPosition(), glm::vec3(c.target.x, kTopY, c.target.z));
    // Waits for a contact with anything, so that a ball caught by the net fails on the name check
    // rather than flying on to the table.
    ASSERT_TRUE(RunUntil([&] { return !contacts->entries.empty(); }));
    EXPECT_EQ(contacts->entries[0].other, "Table");
    EXPECT_NEAR(glm::distance(contacts->entries[0].point, ball->landingPosition()), 0.0f, 1e-3f) << c.hn;
    EXPECT_EQ(ball->spin, glm::vec3(0.0f)) << "the landing stops the spin";
  }
}

TEST_F(BallTest, ABallThatTouchesTheNetFliesOnWithoutSpinAndKeepsItsPrediction) {
  Place({0.0f, 4.5f, -3.0f});
  ball->KickBallNetHeight({0.0f, 0.0f, 3.0f}, 0.2f, {2.0f, -3.0f, 0.0f});  // far too low to clear the net
  // Saved before the contact and compared exactly afterwards, since touching the net must not
  // recompute the prediction.
  const glm::vec3 landing = ball->landingPosition();
  const glm::vec3 apex = ball->highestPositionAfterRebound();
  ASSERT_TRUE(RunUntil([&] { return !contacts->entries.empty(); }));
  EXPECT_EQ(contacts->entries[0].other, "Net");
  EXPECT_EQ(ball->spin, glm::vec3(0.0f));
  EXPECT_EQ(ball->contactsWithTable, 0.0f);
  EXPECT_EQ(ball->landingPosition(), landing);
  EXPECT_EQ(ball->highestPositionAfterRebound(), apex);
  EXPECT_EQ(backend.audio.Count("bounce"), 0) << "only the table sounds";
}

TEST_F(BallTest, AFallBackToTheApexKickStillStoresTheNewSpin) {
  Place({0.5f, 9.0f, -6.0f});
  // A rotation set by hand before the kick, so that a change to it would show.
  body->angularVelocity = {1.0f, 2.0f, 3.0f};
  const glm::vec3 spin(3.0f, -6.0f, 0.0f);
  ball->KickBallNetHeight({1.0f, 0.0f, 4.0f}, 2.2f, spin);
  EXPECT_EQ(ball->spin, spin);
  EXPECT_EQ(body->acceleration, spin);
  EXPECT_LT(body->velocity.y, 0.0f) << "the apex kick below the ball sends it down";
  EXPECT_EQ(body->angularVelocity, glm::vec3(1.0f, 2.0f, 3.0f)) << "the apex kick leaves the rotation alone";
  EXPECT_EQ(ball->highestPositionAfterRebound(), ball->seemingHighestPositionAfterRebound());
  // The spin keeps pulling although the apex kick did not allow for it: the ball curves away.
  ASSERT_TRUE(RunUntil([&] { return !contacts->entries.empty(); }));
  // The target's x is 1 and the spin pulls towards positive x, so the landing must be beyond it by
  // more than 0.05.
  EXPECT_GT(contacts->entries[0].point.x, 1.0f + 0.05f);
}

TEST_F(BallTest, ApexKickKeepsTheSpinAndSetsOnlyTheVelocity) {
  Place({0.0f, 5.67f, 7.0f});
  ball->spin = {0.0f, -2.0f, 0.0f};
  body->angularVelocity = {0.5f, 0.0f, 0.0f};
  ball->KickBall({1.0f, kTopY, -4.0f}, 2.5f);
  EXPECT_EQ(ball->spin, glm::vec3(0.0f, -2.0f, 0.0f));
  EXPECT_EQ(body->angularVelocity, glm::vec3(0.5f, 0.0f, 0.0f));
  EXPECT_EQ(ball->contactsWithTable, 0.0f);
  EXPECT_EQ(ball->landingPosition(), glm::vec3(1.0f, kTopY, -4.0f));
  EXPECT_EQ(ball->highestPositionAfterRebound(), ball->seemingHighestPositionAfterRebound());
}

TEST_F(BallTest, TheBounceSoundFollowsTheSpeedOfTheContact) {
  struct Case {
    glm::vec3 velocity;
    float volume;
  };
  // The volume is the speed divided by 30 and capped at 1: (12, -9) has length 15 and gives 0.5, 6
  // gives 0.2, and 45 stays at 1.
  const Case cases[] = {
      {{24.0f, -18.0f, 0.0f}, 1.0f},  // the whole relative velocity counts: |v| = 30
      {{0.0f, -45.0f, 0.0f}, 1.0f},
      {{12.0f, -9.0f, 0.0f}, 0.5f},
      {{0.0f, -6.0f, 0.0f}, 0.2f},
  };
  for (const Case& c : cases) {
    // Leaves a gap of 0.01 under the ball, small enough for a single frame to bring it into
    // contact at these speeds.
    Place({0.0f, kTopY + kRadius + 0.01f, -3.0f});
    // Gravity would add to the speed before the contact and push the volume outside the tolerance.
    body->useGravity = false;
    body->velocity = c.velocity;
    backend.audio.played.clear();
    backend.RunFrame();
    ASSERT_EQ(backend.audio.played.size(), 1u);
    EXPECT_EQ(backend.audio.played[0].clip, "bounce");
    EXPECT_EQ(backend.audio.played[0].source, "Ball");
    EXPECT_NEAR(backend.audio.played[0].volume, c.volume, 1e-4f);
  }
  ball->ballHitTableSound = AudioClip{};
  Place({0.0f, kTopY + kRadius + 0.01f, -3.0f});
  body->velocity = {0.0f, -5.0f, 0.0f};
  backend.audio.played.clear();
  backend.RunFrame();
  EXPECT_TRUE(backend.audio.played.empty()) << "a missing clip plays nothing";
}

TEST_F(BallTest, TheMarkerGoesAtTheFirstContact) {
  EXPECT_FALSE(markerRenderer->enabled) << "hidden when the ball starts";
  Place({0.0f, 5.67f, -7.0f});
  ball->KickBallNetHeight({1.0f, 0.0f, 4.0f}, 3.0f);
  ball->ShowMarker(ball->landingPosition());
  EXPECT_TRUE(markerRenderer->enabled);
  EXPECT_EQ(markerObject->transform().position(), ball->landingPosition());
  backend.RunFrames(5);
  EXPECT_TRUE(markerRenderer->enabled) << "no match here, so nobody says the point is over";
  ASSERT_TRUE(RunUntil([&] { return !contacts->entries.empty(); }));
  EXPECT_FALSE(markerRenderer->enabled);
}

TEST_F(BallTest, TheMarkerGoesWheneverNoPointIsBeingPlayed) {
  GameObject& matchObject = engine.CreateObject("Match");
  LogCapture quiet;  // the bare referee complains that it has no players
  matchObject.AddComponent<MatchController>();
  // A ball created now finds the referee when it starts.
  GameObject& other = engine.CreateObject("Ball2");
  // Kinematic, so the second ball stays where it is while frames run for the marker.
  other.AddComponent<Rigidbody>().isKinematic = true;
  other.AddComponent<SphereCollider>().radius = kRadius;
  auto& controller = other.AddComponent<BallController>();
  GameObject& secondMarker = engine.CreateObject("Marker2");
  auto& secondRenderer = secondMarker.AddComponent<Renderer>();
  GameObject& bareMarker = engine.CreateObject("Marker3");
  // Assigned before the frame that starts the controller, which is also when it looks for the
  // match.
  controller.marker = &secondMarker;
  backend.RunFrame();
  ASSERT_NE(controller.match, nullptr);
  ASSERT_FALSE(controller.match->isBallInGame());
  controller.ShowMarker({0.0f, kTopY, 3.0f});
  EXPECT_TRUE(secondRenderer.enabled);
  backend.RunFrame();
  EXPECT_FALSE(secondRenderer.enabled);

  // Another marker, one without a renderer: it is switched off instead, the old one left alone.
  controller.marker = &bareMarker;
  // Switched on by hand, so that staying on proves the controller no longer touches a marker it
  // has given up.
  secondRenderer.enabled = true;
  backend.RunFrame();
  EXPECT_TRUE(secondRenderer.enabled);
  EXPECT_FALSE(bareMarker.activeSelf());
  // Given a renderer, it is that which hides it.
  bareMarker.SetActive(true);
  // Added after the marker was assigned, and still found on the next frame.
  auto& bareRenderer = bareMarker.AddComponent<Renderer>();
  backend.RunFrame();
  EXPECT_FALSE(bareRenderer.enabled);
  EXPECT_TRUE(bareMarker.activeSelf());
}

TEST_F(BallTest, HeldWhileKinematicAndFallingWhenReleased) {
  Place({0.0f, 7.0f, -7.2f});
  // Place leaves the ball released, so it has to be held again.
  ball->MakeKinematic(true);
  EXPECT_TRUE(ball->kinematic);
  body->velocity = {5.0f, 0.0f, 0.0f};
  // The ball is already held, yet the repeated call must still clear the velocity given in
  // between.
  ball->MakeKinematic(true);
  EXPECT_EQ(body->velocity, glm::vec3(0.0f));
  backend.RunFrames(10);
  EXPECT_EQ(ball->transform().position(), glm::vec3(0.0f, 7.0f, -7.2f));
  ball->MakeKinematic(false);
  EXPECT_FALSE(ball->kinematic);
  backend.RunFrames(10);
  EXPECT_LT(ball->transform().position().y, 7.0f);
}

TEST_F(BallTest, AMissingMarkerIsToleratedAndShowingOneSaysSoOnce) {
  ball->marker = nullptr;
  // Must do nothing without a marker. It comes before the log capture, so the count below covers
  // the two ShowMarker calls alone.
  ball->HideMarker();
  LogCapture log;
  ball->ShowMarker({0.0f, kTopY, 0.0f});
  ball->ShowMarker({0.0f, kTopY, 0.0f});
  EXPECT_EQ(log.Count("no landing marker"), 1);
}

}  // namespace
}  // namespace netcord

// What the renderer will draw, read from the scene without any GL: which objects, where,
// blended or not, the ball's shadow, trails, and motion between fixed steps.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/sdl/mesh_library.h"
#include "platform/backend/sdl/motion_history.h"
#include "platform/backend/sdl/scene_draw_list.h"
#include "platform/backend/sdl/trail_tracker.h"
#include "platform/base/log.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/renderer.h"

namespace netcord {
namespace {

TEST(SceneDrawListFit, MapsTheMeshBoxOntoTheDeclaredBoxExceptOnFlatAxes) {
  struct Case {
    Bounds mesh, declared;
    glm::vec3 meshPoint, expected;
  };
  const Case cases[] = {
      // Same box: unchanged.
      {{{0, 0, 0}, {4, 4, 7.2f}}, {{0, 0, 0}, {4, 4, 7.2f}}, {4, 4, -7.2f}, {4, 4, -7.2f}},
      // Half as wide, moved up: the corner follows.
      {{{0, 0, 0}, {1, 1, 1}}, {{0, 2, 0}, {0.5f, 1, 1}}, {1, 1, 1}, {0.5f, 3, 1}},
      // A flat marker keeps its small lift above the object.
      {{{0, 0.012f, 0}, {0.38f, 0, 0.38f}}, {{0, 0, 0}, {0.3f, 0, 0.3f}}, {0.38f, 0.012f, 0}, {0.3f, 0.012f, 0}},
  };
  for (const Case& c : cases) {
    const glm::vec3 got(SceneDrawList::Fit(c.mesh, c.declared) * glm::vec4(c.meshPoint, 1.0f));
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(got.z, c.expected.z, 1e-5f);
  }
}

// A small scene: camera behind the near end, the table, the floor, a ball.
class DrawListTest : public ::testing::Test {
 protected:
  DrawListTest() : list(meshes) {
    GameObject& camera = engine.CreateObject("Main Camera");
    camera.transform().SetPosition({0, 10, -18});
    camera.transform().LookAt({0, 3, 2});
    camera.AddComponent<Camera>();
    table = &Add("Table", "table", {4, 4, 7.2f});
    floor = &Add("Floor", "floor", {40, 0, 40});
    ball = &Add("Ball", "ball", glm::vec3(0.12f));
    ball->transform().SetPosition({1, 6, -2});
  }

  GameObject& Add(const char* name, const char* mesh, glm::vec3 half) {
    GameObject& o = engine.CreateObject(name);
    auto& r = o.AddComponent<Renderer>();
    r.mesh = mesh;
    r.localBounds = {glm::vec3(0.0f), half};
    return o;
  }

  int Count(const std::vector<DrawItem>& items, const char* mesh) const {
    const int index = meshes.Find(mesh);
    return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const DrawItem& i) { return i.mesh == index; }));
  }

  void Build() { list.Build(engine, nullptr, trails); }

  Engine engine;
  MeshLibrary meshes;
  SceneDrawList list;
  TrailTracker trails;
  GameObject* table = nullptr;
  GameObject* floor = nullptr;
  GameObject* ball = nullptr;
};

TEST_F(DrawListTest, DrawsWhatTheRenderersDeclare) {
  LogCapture log;
  GameObject& net = Add("Net", "net", {4.5f, 0.4f, 0.03f});
  net.transform().SetPosition({0, 4.4f, 0});
  Add("Hidden", "paddle", {0.5f, 0.5f, 0.05f}).GetComponent<Renderer>()->enabled = false;
  Add("Away", "paddle", {0.5f, 0.5f, 0.05f}).SetActive(false);
  Add("Odd", "teapot", {1, 1, 1});
  ball->GetComponent<Renderer>()->color.a = 0.5f;  // a serve not yet armed

  Build();
  Build();
  ASSERT_TRUE(list.hasCamera);
  EXPECT_EQ(Count(list.opaque, "table"), 1);
  EXPECT_EQ(Count(list.opaque, "floor"), 1);
  EXPECT_EQ(Count(list.opaque, "paddle") + Count(list.blended, "paddle"), 0);
  // The half-transparent ball and the net's gauze are blended, far ones first.
  ASSERT_EQ(list.blended.size(), 2u);
  EXPECT_EQ(list.blended[0].mesh, meshes.Find("net"));
  EXPECT_EQ(list.blended[1].mesh, meshes.Find("ball"));
  EXPECT_FLOAT_EQ(list.blended[1].color.a, 0.5f);
  EXPECT_EQ(log.Count("No mesh named \"teapot\""), 1);

  // The table mesh fills its declared box: its playing surface lies at y = +4.
  const DrawItem& t = list.opaque[0];
  const glm::vec3 top(t.model * glm::vec4(meshes.mesh(t.mesh).bounds.max(), 1.0f));
  EXPECT_NEAR(top.y, 4.0f, 0.01f);
}

// What the list keeps about the scene between frames follows every change to it: objects made,
// renamed and freed, components added, meshes renamed, cameras switched.
TEST_F(DrawListTest, FollowsTheSceneAsItChangesBetweenFrames) {
  Build();
  const size_t before = list.opaque.size();
  GameObject& paddle = Add("Paddle", "paddle", {0.5f, 0.5f, 0.05f});
  Build();
  EXPECT_EQ(Count(list.opaque, "paddle"), 1);
  paddle.AddComponent<Renderer>().mesh = "ball";  // a second renderer on a known object
  Build();
  EXPECT_EQ(Count(list.opaque, "ball"), 2);
  paddle.GetComponent<Renderer>()->mesh = "floor";
  Build();
  EXPECT_EQ(Count(list.opaque, "paddle"), 0);
  EXPECT_EQ(Count(list.opaque, "floor"), 2);
  engine.Destroy(paddle);
  Build();
  EXPECT_EQ(list.opaque.size(), before);

  // A second camera takes over when the main one is switched off, and the main one when another
  // object is named for it.
  GameObject& side = engine.CreateObject("Side Camera");
  side.transform().SetPosition({20, 5, 0});
  side.transform().LookAt({0, 4, 0});
  side.AddComponent<Camera>();
  Build();
  EXPECT_NEAR(list.eye.z, -18.0f, 1e-4f);
  engine.Find("Main Camera")->GetComponent<Camera>()->enabled = false;
  Build();
  EXPECT_NEAR(list.eye.x, 20.0f, 1e-4f);
  engine.Find("Main Camera")->SetName("Old Camera");
  engine.Find("Old Camera")->GetComponent<Camera>()->enabled = true;
  side.SetName("Main Camera");
  Build();
  EXPECT_NEAR(list.eye.x, 20.0f, 1e-4f);
  side.GetComponent<Camera>()->enabled = false;
  Build();
  EXPECT_NEAR(list.eye.z, -18.0f, 1e-4f);
}

TEST_F(DrawListTest, BallShadowLiesUnderItOnTheTableOrTheFloorAndFadesWithHeight) {
  struct Case {
    glm::vec3 ball;
    float surfaceY;
  };
  float lastSize = 0.0f, lastAlpha = 1.0f;
  for (const Case& c : {Case{{1, 4.5f, -2}, 4.0f}, Case{{1, 7.0f, -2}, 4.0f}, Case{{6, 2.0f, -9}, 0.0f}}) {
    ball->transform().SetPosition(c.ball);
    Build();
    ASSERT_EQ(list.shadows.size(), 1u);
    const DrawItem& s = list.shadows[0];
    EXPECT_NEAR(s.model[3].x, c.ball.x, 1e-5f);
    EXPECT_NEAR(s.model[3].z, c.ball.z, 1e-5f);
    EXPECT_NEAR(s.model[3].y, c.surfaceY, 0.02f);
    if (c.surfaceY > 0.0f) {
      EXPECT_GE(s.model[0][0], lastSize);
      EXPECT_LE(s.color.a, lastAlpha);
      lastSize = s.model[0][0];
      lastAlpha = s.color.a;
    }
  }
  ball->GetComponent<Renderer>()->enabled = false;
  Build();
  EXPECT_TRUE(list.shadows.empty());
}

TEST_F(DrawListTest, TrailFollowsItsObjectForItsTimeAndClearsWhenAsked) {
  GameObject& follower = engine.CreateObject("BallTrail");
  auto& trail = follower.AddComponent<TrailRenderer>();
  trail.time = 0.5f;
  // Frames of 0.05 game seconds, the trail's object moving one unit a frame.
  for (int i = 0; i < 20; ++i) {
    follower.transform().SetPosition({0, 6, -6.0f + i});
    engine.Frame(0.05f);
    Build();
  }
  // Only the last half second is drawn: about ten points, nine segments of two triangles.
  EXPECT_GE(list.trailVertices.size(), 8u * 6u);
  EXPECT_LE(list.trailVertices.size(), 10u * 6u);
  // The newest end is opaque-ish, the tail has faded out.
  EXPECT_GT(list.trailVertices.back().color.a, list.trailVertices.front().color.a);

  trail.Clear();
  Build();
  EXPECT_TRUE(list.trailVertices.empty());
  trail.time = 0.0f;  // switched off by its follower between points
  for (int i = 0; i < 3; ++i) {
    follower.transform().SetPosition({0, 6, 1.0f + i});
    engine.Frame(0.05f);
    Build();
  }
  EXPECT_TRUE(list.trailVertices.empty());
}

// Moves its object one unit along x every fixed step.
class Mover : public Component {
 public:
  void FixedUpdate() override { transform().SetPosition(transform().position() + glm::vec3(1, 0, 0)); }
};

TEST(MotionHistory, DrawsAnObjectMovedByTheFixedStepsBetweenItsLastTwoStates) {
  Engine engine;
  MotionHistory& history = engine.System<MotionHistory>();
  GameObject& paddle = engine.CreateObject("Paddle");
  paddle.AddComponent<Renderer>().mesh = "paddle";
  paddle.AddComponent<Mover>();
  engine.Frame(0.02f);  // one step: at x = 1
  engine.Frame(0.03f);  // one more step and half a step's time: at x = 2, drawn at 1.5
  ASSERT_FLOAT_EQ(paddle.transform().position().x, 2.0f);
  EXPECT_NEAR(engine.clock().interpolation(), 0.5f, 1e-4f);
  EXPECT_NEAR(history.Interpolated(paddle, engine.clock().interpolation()).x, 1.5f, 1e-4f);

  // Put somewhere else by the game: drawn where it stands, not dragged across the table.
  paddle.transform().SetPosition({-20, 0, 0});
  EXPECT_FLOAT_EQ(history.Interpolated(paddle, 0.5f).x, -20.0f);
}

}  // namespace
}  // namespace netcord

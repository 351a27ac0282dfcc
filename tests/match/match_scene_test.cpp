#include <gtest/gtest.h>

#include <vector>

#include "match/match_controller.h"
#include "match/match_scene.h"
#include "physics/ball_controller.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/camera.h"
#include "platform/engine/random.h"
#include "platform/rigid_body/box_collider.h"
#include "players/player_paddle_controller.h"
#include "support/temp_data_dir.h"

namespace netcord::testing {
namespace {

// The real match scene built with the given ball, its first serve pending.
class ServedScene {
 public:
  explicit ServedScene(float ballRadius) {
    Random::Seed(99);
    MatchController::ClearInitParameters();
    MatchSceneTuning tuning;
    tuning.ballRadius = ballRadius;
    engine.RegisterScene("MatchScene", [tuning](Engine& e) { BuildMatchScene(e, tuning); });
    engine.LoadSceneNow("MatchScene");
    match = MatchController::Find(engine);
    human = engine.Find("Paddle")->GetComponent<PlayerPaddleController>();
    ball = engine.Find("Ball");
    match->onPointAwarded.Subscribe([this](const MatchController::PointAwarded& p) {
      points.push_back(p);
      ballYAtPoint.push_back(ball->transform().position().y);
    });
  }

  // Holds the finger where the paddle should stand, for the given number of frames.
  void HoldPaddleAt(const glm::vec3& world, int frames) {
    const Camera* camera = engine.Find("Main Camera")->GetComponent<Camera>();
    const glm::vec3 s = camera->WorldToScreenPoint({world.x, human->tablePlaneY, world.z});
    backend.script = [s](Engine&, Input& input) { input.SetPointer({s.x, s.y}, true); };
    backend.RunFrames(frames);
  }

  TempDataDir dataDir{true};
  Engine engine;
  HeadlessBackend backend{engine};
  MatchController* match = nullptr;
  PlayerPaddleController* human = nullptr;
  GameObject* ball = nullptr;
  std::vector<MatchController::PointAwarded> points;
  std::vector<float> ballYAtPoint;
};

TEST(MatchScene, ABallThatDropsOntoTheFloorIsDownWhateverItsSize) {
  for (float radius : {0.05f, 0.16f, 0.5f, 1.2f}) {
    SCOPED_TRACE(radius);
    ServedScene scene(radius);
    ASSERT_TRUE(scene.backend.RunUntil([&] { return scene.match->isBallInGame() && scene.match->isServe(); }, 100000));
    // The server carries the held ball out beside the table and lets it fall there.
    scene.HoldPaddleAt({7.0f, 0.0f, -9.0f}, 30);
    ASSERT_GT(scene.ball->transform().position().x, 4.0f + radius);
    scene.ball->GetComponent<BallController>()->MakeKinematic(false);
    // A fall of 5.67 units takes about 1.1 game seconds; the first touch of the floor ends it.
    scene.backend.RunGameSeconds(1.5);
    ASSERT_EQ(scene.points.size(), 1u) << "the ball lay on the floor and was never down";
    EXPECT_FALSE(scene.points[0].humanWon) << "a serve dropped before it is struck is the receiver's point";
    EXPECT_LE(scene.ballYAtPoint[0], 0.0f);
    // Lying on the floor, the ball's centre is below 0.
    const GameObject* floor = scene.engine.Find("Floor");
    const auto* box = floor->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    const float top = floor->transform().position().y + box->center.y + box->size.y * 0.5f;
    EXPECT_LT(top + radius, 0.0f);
  }
}

}  // namespace
}  // namespace netcord::testing

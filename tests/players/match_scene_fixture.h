#pragma once
// The real match scene (the game's tuning unless a fixture changes it) on the headless backend,
// seeded, with helpers to reach its parts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "match/match_controller.h"
#include "match/match_scene.h"
#include "physics/ball_controller.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/camera.h"
#include "platform/engine/random.h"
#include "platform/rigid_body/physics_world.h"
#include "platform/rigid_body/rigidbody.h"
#include "platform/rigid_body/sphere_collider.h"
#include "players/ai_player_controller.h"
#include "players/camera_controller.h"
#include "players/player_paddle_controller.h"
#include "support/temp_data_dir.h"

namespace netcord::testing {

class MatchSceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::Seed(1234);
    MatchController::ClearInitParameters();
    engine.RegisterScene("MatchScene", [this](Engine& e) { BuildMatchScene(e, tuning); });
    engine.LoadSceneNow("MatchScene");
    match = MatchController::Find(engine);
    ASSERT_NE(match, nullptr);
    human = engine.Find("Paddle")->GetComponent<PlayerPaddleController>();
    ai = engine.Find("AIPaddle")->GetComponent<AIPlayerController>();
    ballObject = engine.Find("Ball");
    ball = ballObject->GetComponent<BallController>();
    body = ballObject->GetComponent<Rigidbody>();
    camera = engine.Find("Main Camera")->GetComponent<Camera>();
    cameraController = engine.Find("Main Camera")->GetComponent<CameraController>();
  }

  // The screen point whose ray meets the paddle's plane at `world` (x, z).
  glm::vec2 PointerFor(const glm::vec3& world) const {
    glm::vec3 s = camera->WorldToScreenPoint({world.x, human->tablePlaneY, world.z});
    return {s.x, s.y};
  }

  // How high the ball, as just launched, passes the net, as the launch solver counts it: the
  // height of the ball's bottom over the table top once it has flown the share |z0| / D of its
  // flight, D being the straight distance to where it lands.
  float HeightOverNet() {
    const float radius = ballObject->GetComponent<SphereCollider>()->worldRadius();
    const glm::vec3 p = ballObject->transform().position();
    const glm::vec3 v = body->velocity;
    const glm::vec3 landing = ball->landingPosition() + glm::vec3(0.0f, radius, 0.0f);
    const float T = (landing.z - p.z) / v.z;
    const float t = std::abs(p.z) / glm::distance(p, landing) * T;
    const float a = engine.System<PhysicsWorld>().gravity.y + ball->spin.y;
    return p.y + v.y * t + 0.5f * a * t * t - landing.y;
  }

  // How high the ball's bottom rises over the table top between the table contacts `after` and
  // `after` + 1 of its flight, measured as it flies (it stops once that contact has come).
  float RiseBetweenBounces(int after) {
    const float radius = ballObject->GetComponent<SphereCollider>()->worldRadius();
    const float top = ball->table.topY;
    float highest = -1e9f;
    backend.RunUntil(
        [&] {
          if (ball->contactsWithTable == float(after)) highest = std::max(highest, ballObject->transform().position().y);
          return ball->contactsWithTable > float(after) || ballObject->transform().position().y < 0.0f;
        },
        2000);
    return highest - top - radius;
  }

  void WaitForServe() {
    ASSERT_TRUE(backend.RunUntil([this] { return match->isBallInGame() && match->isServe(); }, 100000));
  }

  MatchSceneTuning tuning = DefaultMatchSceneTuning();  // a fixture may change it before SetUp
  TempDataDir dataDir{true};  // offline: no test depends on the machine's network
  Engine engine;
  HeadlessBackend backend{engine};
  MatchController* match = nullptr;
  PlayerPaddleController* human = nullptr;
  AIPlayerController* ai = nullptr;
  GameObject* ballObject = nullptr;
  BallController* ball = nullptr;
  Rigidbody* body = nullptr;
  Camera* camera = nullptr;
  CameraController* cameraController = nullptr;
};

}  // namespace netcord::testing

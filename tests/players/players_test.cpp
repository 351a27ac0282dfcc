#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "match_scene_fixture.h"
#include "platform/engine/renderer.h"

namespace netcord::testing {
namespace {

class HumanPaddle : public MatchSceneFixture {
 protected:
  // One fixed step a frame: the match clock runs at 2, so 0.01 real seconds a frame.
  void SetUp() override {
    MatchSceneFixture::SetUp();
    backend.frameSeconds = 0.01f;
  }

  // Puts the finger where the paddle should go and runs one frame (one fixed step).
  void StepPaddleTo(const glm::vec3& world) {
    backend.script = [this, world](Engine&, Input& input) { input.SetPointer(PointerFor(world), true); };
    backend.RunFrame();
  }

  float BallAlpha() const { return ballObject->GetComponent<Renderer>()->color.a; }

  // Swings the paddle from behind the held ball forward through it.
  void SwingThroughServe(float speed) {
    const glm::vec3 b = ballObject->transform().position();
    glm::vec3 p = human->transform().position();
    for (int i = 0; i < 40 && human->isInServe(); ++i) {
      p.z += speed * 0.02f;
      StepPaddleTo({b.x, p.y, std::min(p.z, b.z + 2.0f)});
    }
  }

  // Serves properly: holds the paddle behind the ball until armed, then swings.
  void ServeArmed(float speed) {
    const glm::vec3 b = ballObject->transform().position();
    for (int i = 0; i < 60; ++i) StepPaddleTo({b.x, 0, b.z - 1.5f});  // 1.2 game seconds
    ASSERT_TRUE(human->canHitServe());
    SwingThroughServe(speed);
    backend.script = nullptr;
  }
};

TEST_F(HumanPaddle, TheServeCannotBeStruckBeforeItIsArmed) {
  WaitForServe();
  ASSERT_TRUE(human->isInServe());
  EXPECT_FLOAT_EQ(BallAlpha(), 0.5f);
  // Straight through the ball: nothing happens, the ball stays held.
  const glm::vec3 held = ballObject->transform().position();
  StepPaddleTo({held.x, 0, held.z - 1.0f});
  SwingThroughServe(30.0f);
  EXPECT_EQ(match->numShotsInPoint(), 0);
  EXPECT_TRUE(human->isInServe());
  EXPECT_FALSE(human->canHitServe());
  EXPECT_FLOAT_EQ(BallAlpha(), 0.5f);

  // Behind it for more than half a second arms it; the ball turns opaque.
  const glm::vec3 b = ballObject->transform().position();
  for (int i = 0; i < 20; ++i) StepPaddleTo({b.x, 0, b.z - 1.5f});  // 0.4 s
  EXPECT_FALSE(human->canHitServe());
  for (int i = 0; i < 10; ++i) StepPaddleTo({b.x, 0, b.z - 1.5f});
  EXPECT_TRUE(human->canHitServe());
  EXPECT_FLOAT_EQ(BallAlpha(), 1.0f);

  SwingThroughServe(30.0f);
  backend.script = nullptr;
  backend.RunFrames(3);
  EXPECT_EQ(match->numShotsInPoint(), 1);
  EXPECT_FALSE(human->isInServe());
  EXPECT_GT(body->velocity.z, 0.0f);
  // The stroke sound: volume from the ball's speed over 40, pitch rising with it.
  const auto& played = backend.audio.played;
  auto stroke = std::find_if(played.begin(), played.end(), [](const PlayedSound& s) { return s.source == "Paddle"; });
  ASSERT_NE(stroke, played.end());
  EXPECT_EQ(stroke->clip, "stroke");
  EXPECT_GT(stroke->volume, 0.0f);
  EXPECT_LE(stroke->volume, 1.0f);
  EXPECT_GE(stroke->pitch, human->minPitch);
  EXPECT_LE(stroke->pitch, human->maxPitch);
}

TEST_F(HumanPaddle, TheOpponentsReturnLandsInItsRegion) {
  WaitForServe();
  ServeArmed(26.0f);
  const float W = ai->table().width, L = ai->table().length;
  // Wait for the computer's stroke.
  ASSERT_TRUE(backend.RunUntil([this] { return match->numShotsInPoint() >= 2 || !match->isBallInGame(); }, 2000));
  ASSERT_EQ(match->numShotsInPoint(), 2) << "the computer missed an easy serve";
  const glm::vec3 target = ball->landingPosition();
  EXPECT_GE(target.x, -0.35f * W - 1e-4f);
  EXPECT_LE(target.x, 0.35f * W + 1e-4f);
  EXPECT_LE(target.z, -0.1f * L + 1e-4f);
  EXPECT_GE(target.z, -0.25f * L - 1e-4f);
  // And the ball really comes down there.
  ASSERT_TRUE(backend.RunUntil([this] { return match->ballHitOpponentSide() || !match->isBallInGame(); }, 2000));
  const glm::vec3 landed = ballObject->transform().position();
  EXPECT_NEAR(landed.x, target.x, 0.3f);
  EXPECT_NEAR(landed.z, target.z, 0.3f);
}

TEST_F(HumanPaddle, AFastSwingThatPassesTheBallBetweenStepsStillConnects) {
  WaitForServe();
  ServeArmed(26.0f);
  // Take the computer out of the rally and put the ball, after its bounce, on a straight line
  // towards the human.
  ai->inactivityTimeout = 1e6f;
  ASSERT_TRUE(backend.RunUntil([this] { return match->ballHitOpponentSide(); }, 2000));
  match->OnPlayerHitBall(*engine.Find("AIPaddle"));
  ASSERT_EQ(match->activePlayer(), &match->player1());
  body->useGravity = false;
  ballObject->transform().SetPosition({0.3f, 4.2f, -2.0f});
  match->OnBallHitTable();  // its bounce on the human's side
  ballObject->transform().SetPosition({0.3f, 5.6f, -2.5f});
  body->velocity = {0.0f, 0.0f, -12.0f};
  ASSERT_TRUE(match->ballHitOpponentSide());

  // The paddle waits, then swings at 55 units a second: 1.1 units a step, closing on the ball
  // by 1.34 a step — more than the paddle and the ball are thick together.
  float z = -8.0f;
  for (int i = 0; i < 5; ++i) StepPaddleTo({0.3f, 0, z});
  const int shots = match->numShotsInPoint();
  for (int i = 0; i < 12 && match->numShotsInPoint() == shots; ++i) {
    z += 1.1f;
    StepPaddleTo({0.3f, 0, z});
  }
  EXPECT_EQ(match->numShotsInPoint(), shots + 1);
  EXPECT_GT(body->velocity.z, 0.0f);
}

TEST_F(HumanPaddle, ASwingThatPassesBesideTheBallMisses) {
  WaitForServe();
  ServeArmed(26.0f);
  ai->inactivityTimeout = 1e6f;
  ASSERT_TRUE(backend.RunUntil([this] { return match->ballHitOpponentSide(); }, 2000));
  match->OnPlayerHitBall(*engine.Find("AIPaddle"));
  body->useGravity = false;
  ballObject->transform().SetPosition({0.3f, 4.2f, -2.0f});
  match->OnBallHitTable();
  ballObject->transform().SetPosition({0.3f, 5.6f, -2.5f});
  body->velocity = {0.0f, 0.0f, -12.0f};
  float z = -8.0f;
  const float wide = 0.3f + 2.0f;
  for (int i = 0; i < 5; ++i) StepPaddleTo({wide, 0, z});
  const int shots = match->numShotsInPoint();
  for (int i = 0; i < 12; ++i) StepPaddleTo({wide, 0, z += 1.1f});
  EXPECT_EQ(match->numShotsInPoint(), shots);
}

TEST_F(HumanPaddle, NeverCrossesTheMiddleOfTheTable) {
  for (float z : {2.0f, 6.0f, 12.0f}) {
    StepPaddleTo({1.0f, 0, z});
    EXPECT_LE(human->transform().position().z, 0.0f);
  }
}

TEST_F(HumanPaddle, TiltsFullyAtTheSideEdges) {
  backend.RunFrame();
  const float W = human->table().width;
  struct Case {
    float x;
    float tiltDegrees;  // about z, facing +z: negative to the right
  };
  for (const Case& c : {Case{0.0f, 0.0f}, Case{W * 0.5f, -60.0f}, Case{-W * 0.5f, 60.0f}, Case{W, -60.0f},
                        Case{W * 0.25f, -30.0f}}) {
    StepPaddleTo({c.x, 0, -9.0f});
    const glm::vec3 up = human->transform().up();
    EXPECT_NEAR(glm::degrees(std::atan2(-up.x, up.y)), c.tiltDegrees, 0.05f) << "x = " << c.x;
  }
}

}  // namespace
}  // namespace netcord::testing

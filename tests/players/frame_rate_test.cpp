#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "match_scene_fixture.h"

namespace netcord::testing {
namespace {

// One rally stroke, played at a chosen frame rate: the finger waits behind the ball's line, then
// swings forward at 40 units a second, as a function of game time since the rally was set up.
// The ball flies straight at the paddle. The same finger over the same time must give the same
// stroke however many frames the time is cut into.
class Court : public MatchSceneFixture {
 public:
  void TestBody() override {}
  void Open() { SetUp(); }

  struct Stroke {
    bool struck = false;
    glm::vec2 target{0.0f};  // x, z
    glm::vec3 spin{0.0f};
  };

  static constexpr double kSwingFrom = 0.35;  // game seconds after the set-up
  static constexpr float kSwing = 40.0f;      // forward, units per second
  static constexpr double kTouchRate = 120.0;  // a touch screen's samples per game second

  glm::vec3 Finger(double t) const {
    const float z = -9.0f + kSwing * static_cast<float>(std::max(0.0, t - kSwingFrom));
    return {0.3f, 0.0f, std::min(z, 0.0f)};
  }

  Stroke Play(int fps, bool touchSamples) {
    // Everything before the rally at one fixed step a frame, so each court reaches the same
    // state with its clock on a step.
    backend.frameSeconds = 0.01f;
    WaitForServe();
    const glm::vec3 b = ballObject->transform().position();
    auto hold = [this](glm::vec3 at) {
      backend.script = [this, at](Engine&, Input& input) { input.SetPointer(PointerFor(at), true); };
      backend.RunFrame();
    };
    for (int i = 0; i < 60; ++i) hold({b.x, 0, b.z - 1.5f});
    for (int i = 0; i < 40 && human->isInServe(); ++i) hold({b.x, 0, b.z - 1.5f + 0.52f * static_cast<float>(i + 1)});
    ai->inactivityTimeout = 1e6f;
    EXPECT_TRUE(backend.RunUntil([this] { return match->ballHitOpponentSide(); }, 2000));
    match->OnPlayerHitBall(*engine.Find("AIPaddle"));
    // A still camera well back: the finger is the only thing that moves the paddle.
    GameObject* cam = engine.Find("Main Camera");
    cam->transform().SetPosition({0.0f, 14.0f, -30.0f});
    cam->transform().LookAt({0.0f, 4.0f, 0.0f});
    cameraController->MoveTo(cam->transform().position(), 1.0f);
    hold(Finger(0.0));
    hold(Finger(0.0));
    body->useGravity = false;
    ballObject->transform().SetPosition({0.3f, 4.2f, -2.0f});
    match->OnBallHitTable();
    ballObject->transform().SetPosition({0.3f, human->transform().position().y, -2.5f});
    body->velocity = {0.0f, 0.0f, -12.0f};
    human->inactivityTimeout = 0.0f;

    const double start = engine.time();
    const int shots = match->numShotsInPoint();
    backend.frameSeconds = 1.0f / static_cast<float>(fps);
    Stroke stroke;
    backend.script = [&](Engine& e, Input& input) {
      const double now = e.time() - start;
      const double end = now + 2.0 * backend.frameSeconds;
      if (touchSamples) {
        for (double t = (std::floor(now * kTouchRate) + 1.0) / kTouchRate; t < end - 1e-9; t += 1.0 / kTouchRate) {
          input.pointerSamples.push_back({static_cast<float>((t - now) / (end - now)), PointerFor(Finger(t))});
        }
      }
      input.SetPointer(PointerFor(Finger(end)), true);
    };
    for (int i = 0; i < 10 * fps && match->numShotsInPoint() == shots; ++i) backend.RunFrame();
    backend.script = nullptr;
    stroke.struck = match->numShotsInPoint() == shots + 1;
    stroke.target = {ball->landingPosition().x, ball->landingPosition().z};
    stroke.spin = ball->spin;
    return stroke;
  }
};

TEST(FrameRate, TheSameSwingOverTheSameTimeMakesTheSameStroke) {
  Court reference;
  reference.Open();
  const Court::Stroke expected = reference.Play(60, true);
  ASSERT_TRUE(expected.struck);
  ASSERT_GT(expected.spin.y * -1.0f, 0.0f) << "a fast swing, with topspin";

  struct Case {
    int fps;
    bool touchSamples;  // the finger sampled between frames, as a touch screen does
    bool same;
  };
  // With only the frames' ends, a frame that holds both the start of the swing and the stroke
  // sees a slower, straight line between them: 20 and 30 fps cannot tell the swing from it.
  const Case cases[] = {
      {20, true, true},   {30, true, true},  {60, false, true},  {120, true, true},
      {120, false, true}, {144, true, true}, {144, false, true}, {20, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fps << " fps" << (c.touchSamples ? " with touch samples" : ""));
    Court court;
    court.Open();
    const Court::Stroke got = court.Play(c.fps, c.touchSamples);
    ASSERT_TRUE(got.struck);
    if (!c.same) {
      EXPECT_GT(std::abs(got.target.y - expected.target.y), 0.1f);
      continue;
    }
    EXPECT_NEAR(got.target.x, expected.target.x, 1e-3f);
    EXPECT_NEAR(got.target.y, expected.target.y, 1e-3f);
    EXPECT_NEAR(got.spin.x, expected.spin.x, 1e-3f);
    EXPECT_NEAR(got.spin.y, expected.spin.y, 1e-3f);
  }
}

}  // namespace
}  // namespace netcord::testing

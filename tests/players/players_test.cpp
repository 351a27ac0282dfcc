#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/epsilon.hpp>

#include "match/headless_match_display.h"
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

  enum class Apex { Near, Mid, Far };  // the ball under 6 from its predicted apex, under 7.5, beyond
  struct Outcome {
    bool struck = false;
    glm::vec2 target{0.0f};  // x, z
    float height = 0.0f;     // over the net
    glm::vec3 spin{0.0f};
  };

  // The computer has just returned a ball that bounced on the human's side: it waits, still, at
  // `ballXZ` and the paddle's height, `apex` away from where it was predicted to rise.
  glm::vec3 ArrangeReturn(glm::vec2 ballXZ, Apex apex) {
    const float y = human->transform().position().y;
    // The computer returns a ball; it bounces on the human's side.
    if (match->activePlayer() != &match->player2()) {
      ADD_FAILURE() << "the human is not waiting for a return";
      return glm::vec3(0.0f);
    }
    ballObject->transform().SetPosition({0.0f, y, 6.0f});
    if (!match->ballHitOpponentSide()) match->OnBallHitTable();
    ball->MakeKinematic(true);
    ball->KickBallNetHeight({0.0f, 0.0f, -4.0f}, 2.5f, glm::vec3(0.0f));
    match->OnPlayerHitBall(*engine.Find("AIPaddle"));
    // A camera standing well back and still, so that every swing here is within its view.
    GameObject* cam = engine.Find("Main Camera");
    cam->transform().SetPosition({0.0f, 14.0f, -30.0f});
    cam->transform().LookAt({0.0f, 4.0f, 0.0f});
    cameraController->MoveTo(cam->transform().position(), 1.0f);
    const glm::vec3 B0(ballXZ.x, y, ballXZ.y);
    ballObject->transform().SetPosition(B0);
    match->OnBallHitTable();
    const float dist = glm::distance(B0, ball->highestPositionAfterRebound());
    switch (apex) {
      case Apex::Near:
        EXPECT_LT(dist, 6.0f);
        break;
      case Apex::Mid:
        EXPECT_TRUE(dist >= 6.0f && dist < 7.5f) << dist;
        break;
      case Apex::Far:
        EXPECT_GE(dist, 7.5f);
        break;
    }
    return B0;
  }

  // Behind the ball, then through it in one step at `swing`; what the stroke did.
  Outcome SwingThrough(const glm::vec3& B0, const glm::vec3& swing) {
    const glm::vec3 half = swing * 0.01f;
    const int shots = match->numShotsInPoint();
    StepPaddleTo(B0 - half);
    StepPaddleTo(B0 - half);
    StepPaddleTo(B0 + half);
    backend.script = nullptr;
    Outcome out;
    out.struck = match->numShotsInPoint() == shots + 1;
    if (!out.struck) return out;
    out.target = {ball->landingPosition().x, ball->landingPosition().z};
    out.spin = ball->spin;
    // The stroke is heard at a volume of its speed over 40, higher the harder it is.
    const auto& played = backend.audio.played;
    EXPECT_FALSE(played.empty());
    if (!played.empty()) {
      const PlayedSound& sound = played.back();
      const float volume = std::min(glm::length(body->velocity) / 40.0f, 1.0f);
      EXPECT_EQ(sound.source, "Paddle");
      EXPECT_NEAR(sound.volume, volume, 1e-4f);
      EXPECT_NEAR(sound.pitch, human->minPitch + (human->maxPitch - human->minPitch) * volume, 1e-4f);
    }
    out.height = HeightOverNet();
    return out;
  }
};

// The swing is read from the latest maxMovementQueueSize positions, oldest first, however the
// limit changes on the way.
TEST_F(HumanPaddle, TheSwingQueueKeepsTheLatestPositionsUpToItsLimit) {
  backend.RunFrame();
  float x = -1.0f;
  for (const int limit : {2, 4, 3, 1}) {
    human->maxMovementQueueSize = limit;
    for (int frame = 0; frame < 8; ++frame) StepPaddleTo({x += 0.1f, 0, -9.0f});
    const auto& queue = human->movementQueue();
    ASSERT_EQ(queue.size(), static_cast<size_t>(limit)) << "limit " << limit;
    EXPECT_EQ(queue.back().position.x, human->transform().position().x) << "limit " << limit;
    for (size_t i = 1; i < queue.size(); ++i) EXPECT_LT(queue[i - 1].position.x, queue[i].position.x) << "limit " << limit;
  }
}

TEST_F(HumanPaddle, TheServeCannotBeStruckBeforeItIsArmed) {
  WaitForServe();
  ASSERT_TRUE(human->isInServe());
  EXPECT_FLOAT_EQ(BallAlpha(), 0.5f);
  // The held ball moves sideways with the paddle.
  const glm::vec3 held = ballObject->transform().position();
  StepPaddleTo({held.x + 1.0f, 0, held.z - 1.0f});
  EXPECT_NEAR(ballObject->transform().position().x, held.x + 1.0f, 1e-4f);
  // Straight through the ball: nothing happens, the ball stays held.
  StepPaddleTo({held.x, 0, held.z - 1.0f});
  SwingThroughServe(30.0f);
  EXPECT_EQ(match->numShotsInPoint(), 0);
  EXPECT_TRUE(human->isInServe());
  EXPECT_FALSE(human->canHitServe());
  EXPECT_FLOAT_EQ(BallAlpha(), 0.5f);

  // Held less than minServeDistance (0.5) behind the ball it stays unarmed, however long.
  const glm::vec3 b = ballObject->transform().position();
  for (int i = 0; i < 60; ++i) StepPaddleTo({b.x, 0, b.z - 0.45f});  // 1.2 s
  EXPECT_FALSE(human->canHitServe());
  EXPECT_FLOAT_EQ(BallAlpha(), 0.5f);
  // Just beyond that distance for more than half a second arms it; the ball turns opaque.
  for (int i = 0; i < 20; ++i) StepPaddleTo({b.x, 0, b.z - 0.55f});  // 0.4 s
  EXPECT_FALSE(human->canHitServe());
  for (int i = 0; i < 10; ++i) StepPaddleTo({b.x, 0, b.z - 0.55f});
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

// The serve is the swing of a return with its spin x 1.2; a first touch that meets the ball at once
// (one sample, no swing to read) sends it to the middle of the far side, a quarter deep. Each
// row serves the first ball of a fresh match.
struct ServeCase {
  const char* what;
  float swing;  // forward speed through the ball; 0: the first touch jumps the paddle through it
  float depth;  // where it lands, in table lengths beyond the net, on the middle line
  float rise;   // over the table top between its bounces
  float topSpin;
};
void PrintTo(const ServeCase& c, std::ostream* os) { *os << c.what; }

class HumanServe : public HumanPaddle, public ::testing::WithParamInterface<ServeCase> {};

TEST_P(HumanServe, LandsRisesAndSpinsAsTheSwingSays) {
  const ServeCase& c = GetParam();
  ai->inactivityTimeout = 1e6f;  // the computer lets the serve go by
  WaitForServe();
  const float L = human->table().length;
  const glm::vec3 b = ballObject->transform().position();
  // The first ball's predicted apex is far away: no nearness multiplier on the spin.
  ASSERT_GE(glm::distance(b, ball->highestPositionAfterRebound()), 7.5f);
  if (c.swing == 0.0f) {
    // Untouched, the paddle rests where the match put it, far enough behind the ball to arm it.
    backend.RunGameSeconds(0.6);
    ASSERT_TRUE(human->canHitServe());
    ASSERT_TRUE(human->movementQueue().empty());
    StepPaddleTo({b.x, 0, b.z + 1.0f});
    backend.script = nullptr;
  } else {
    ServeArmed(c.swing);
  }
  ASSERT_TRUE(backend.RunUntil([this] { return match->numShotsInPoint() == 1; }, 10));
  EXPECT_NEAR(ball->landingPosition().x, 0.0f, 0.01f);
  EXPECT_NEAR(ball->landingPosition().z, c.depth * L, 0.01f);
  EXPECT_NEAR(ball->spin.x, 0.0f, 1e-4f);
  EXPECT_NEAR(ball->spin.y, c.topSpin, 1e-4f);
  EXPECT_NEAR(RiseBetweenBounces(1), c.rise, 0.02f);
}

// A fast swing lands at 0.75 of 0.15 L + 0.35 L x speed / 60 with topspin 1.5 x speed / 60 (3 x
// over 60), passing 3.5 over the table.
INSTANTIATE_TEST_SUITE_P(Rows, HumanServe,
                         ::testing::Values(ServeCase{"first touch: middle, a quarter deep, 2.2 high", 0, 0.25f, 2.2f, 0},
                                           ServeCase{"fast: topspin x 1.2", 40, 0.2875f, 3.5f, -1.2f},
                                           ServeCase{"faster than the box: x 1.2", 70, 0.375f, 3.5f, -4.2f}));

TEST_F(HumanPaddle, IgnoresTheBallForHalfASecondAfterItsServe) {
  WaitForServe();
  ServeArmed(26.0f);
  ai->inactivityTimeout = 1e6f;
  // The computer's return comes back at once: the paddle sweeps through it and nothing happens.
  const glm::vec3 B0 = ArrangeReturn({0, -14}, Apex::Far);
  EXPECT_FALSE(SwingThrough(B0, {0, 0, 20}).struck);
  backend.RunGameSeconds(0.5);
  EXPECT_TRUE(SwingThrough(B0, {0, 0, 20}).struck);
}

// Released, the paddle goes on following the pointer (a mouse moved without its button); after a
// pause it stands still until the pointer is pressed again, wherever the pointer went meanwhile.
TEST_F(HumanPaddle, AfterAPauseThePaddleWaitsForANewPress) {
  auto* display = engine.Find("Match")->GetComponent<HeadlessMatchDisplay>();
  const glm::vec3 pressed(1, 0, -9), released(-1, 0, -10), afterPause(2, 0, -8);
  auto hover = [this](const glm::vec3& world) {
    backend.script = [this, world](Engine&, Input& input) { input.SetPointer(PointerFor(world), false); };
    backend.RunFrames(3);
  };
  StepPaddleTo(pressed);
  hover(released);
  EXPECT_NEAR(human->transform().position().x, released.x, 1e-3f);
  display->onPause.Raise();
  hover(afterPause);  // the finger taps the pause menu's buttons
  display->onResume.Raise();
  hover(afterPause);
  EXPECT_NEAR(human->transform().position().x, released.x, 1e-3f);
  EXPECT_NEAR(human->transform().position().z, released.z, 1e-3f);
  StepPaddleTo(afterPause);
  EXPECT_NEAR(human->transform().position().x, afterPause.x, 1e-3f);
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

// The computer out of the rally, and the ball just after its bounce on the human's side, not
// falling: each case then puts it where it wants it.
class BallAfterItsBounce : public HumanPaddle {
 protected:
  void BounceOnTheHumansSide() {
    WaitForServe();
    ServeArmed(26.0f);
    ai->inactivityTimeout = 1e6f;
    ASSERT_TRUE(backend.RunUntil([this] { return match->ballHitOpponentSide(); }, 2000));
    match->OnPlayerHitBall(*engine.Find("AIPaddle"));
    ASSERT_EQ(match->activePlayer(), &match->player1());
    body->useGravity = false;
    ballObject->transform().SetPosition({0.3f, 4.2f, -2.0f});
    match->OnBallHitTable();
    ASSERT_TRUE(match->ballHitOpponentSide());
  }
};

// The ball comes straight back at 12 units a second; the paddle waits, then swings up the table
// at 55 a second: 1.1 units a step, closing on the ball by 1.34 a step — more than the paddle
// and the ball are thick together, so the two pass each other between steps.
struct StraightSwing {
  const char* what;
  float besideBall;  // across the table, from the ball's line
  bool connects;
};
void PrintTo(const StraightSwing& c, std::ostream* os) { *os << c.what; }

class StraightSwingAtTheBall : public BallAfterItsBounce, public ::testing::WithParamInterface<StraightSwing> {};

TEST_P(StraightSwingAtTheBall, ConnectsOnTheBallsLineAndMissesBesideIt) {
  const StraightSwing& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(BounceOnTheHumansSide());
  ballObject->transform().SetPosition({0.3f, 5.6f, -2.5f});
  body->velocity = {0.0f, 0.0f, -12.0f};
  const float x = 0.3f + c.besideBall;
  float z = -8.0f;
  for (int i = 0; i < 5; ++i) StepPaddleTo({x, 0, z});
  const int shots = match->numShotsInPoint();
  for (int i = 0; i < 12 && match->numShotsInPoint() == shots; ++i) StepPaddleTo({x, 0, z += 1.1f});
  EXPECT_EQ(match->numShotsInPoint(), c.connects ? shots + 1 : shots);
  if (c.connects) {  // sent back up the table
    EXPECT_GT(body->velocity.z, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, StraightSwingAtTheBall,
                         ::testing::Values(StraightSwing{"on its line: connects between steps", 0.0f, true},
                                           StraightSwing{"2 beside it: misses", 2.0f, false}));

// A ball crossing sideways in front of the swing: its own path back never meets the paddle, but
// the paddle's path from where the ball was does.
TEST_F(BallAfterItsBounce, ASwingThroughABallCrossingSidewaysStillConnects) {
  ASSERT_NO_FATAL_FAILURE(BounceOnTheHumansSide());
  for (int i = 0; i < 5; ++i) StepPaddleTo({0.3f, 0, -3.0f});
  // Still in front of the paddle for one more step, then off to the side at 25 units a second.
  body->velocity = glm::vec3(0.0f);
  ballObject->transform().SetPosition({0.3f, human->transform().position().y, -2.5f});
  const int shots = match->numShotsInPoint();
  StepPaddleTo({0.3f, 0, -3.0f});
  body->velocity = {25.0f, 0.0f, 0.0f};
  StepPaddleTo({0.3f, 0, -3.0f});
  StepPaddleTo({0.3f, 0, -1.9f});
  EXPECT_EQ(match->numShotsInPoint(), shots + 1);
}

// A paddle turned about by other code as the ball goes through it: which side the ball was on
// is measured along the way the paddle faces now.
TEST_F(BallAfterItsBounce, ABallPassingAPaddleJustTurnedAboutStillConnects) {
  ASSERT_NO_FATAL_FAILURE(BounceOnTheHumansSide());
  for (int i = 0; i < 5; ++i) StepPaddleTo({0.3f, 0, -3.0f});
  // Round the paddle, far beside it, to behind it, and still there for a step.
  body->velocity = glm::vec3(0.0f);
  const float y = human->transform().position().y;
  ballObject->transform().SetPosition({6.3f, y, -3.5f});
  StepPaddleTo({0.3f, 0, -3.0f});
  ballObject->transform().SetPosition({0.3f, y, -3.5f});
  StepPaddleTo({0.3f, 0, -3.0f});
  const int shots = match->numShotsInPoint();
  // Turned about, the ball it had behind it is in front; in the same step the ball goes through.
  human->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
  ballObject->transform().SetPosition({0.3f, y, -2.5f});
  StepPaddleTo({0.3f, 0, -3.0f});
  EXPECT_EQ(match->numShotsInPoint(), shots + 1);
}

// The swing decides the shot. Each case puts the ball still at the paddle's height, swings the
// paddle through it at a steady velocity for one fixed step, and reads where the stroke lands, how
// high it passes the net and its spin. The opponent's ball before it rose towards the same
// predicted apex every time; the case says how near the ball is taken to it.
class HumanStroke : public HumanPaddle {
 protected:
  void SetUp() override {
    HumanPaddle::SetUp();
    WaitForServe();
    ServeArmed(26.0f);
    ai->inactivityTimeout = 1e6f;  // the computer stays out of the rally
    ASSERT_TRUE(backend.RunUntil([this] { return match->ballHitOpponentSide(); }, 2000));
    // The table of strokes below is worked out for the game's table.
    ASSERT_FLOAT_EQ(human->table().width, 8.0f);
    ASSERT_FLOAT_EQ(human->table().length, 14.4f);
  }

  Outcome Strike(glm::vec2 ballXZ, glm::vec3 swing, Apex apex) {
    const glm::vec3 B0 = ArrangeReturn(ballXZ, apex);
    human->inactivityTimeout = 0.0f;
    return SwingThrough(B0, swing);
  }
};

TEST_F(HumanStroke, TheSwingSetsTargetNetHeightAndSpin) {
  struct Case {
    const char* what;
    glm::vec2 ball;  // x, z
    glm::vec3 swing;
    Apex apex;
    glm::vec2 target;
    float height;
    glm::vec2 spin;  // sideways, vertical
  };
  // W = 8, L = 14.4. Depth D = 0.15 L + 0.35 L × forward speed / 60; a fast swing (over 33) lands
  // at 0.75 D with topspin; a slow one aims a third as far sideways with side spin.
  // clang-format off
  const Case cases[] = {
      {"slow, straight: mid depth, high",        {0, -14},     {0, 0, 20},  Apex::Far,  {0, 3.84f},       3.5f,    {0, 0}},
      {"barely forward: short, lower when longer", {0, -14},   {0, 0, 6},   Apex::Far,  {0, 2.664f},      3.0375f, {0, 0}},
      {"just under fast: slow, deep",            {0, -14},     {0, 0, 32},  Apex::Far,  {0, 4.848f},      3.5f,    {0, 0}},
      {"fast: a quarter shorter, topspin",       {0, -14},     {0, 0, 40},  Apex::Far,  {0, 4.14f},       3.5f,    {0, -1}},
      {"faster than the box: deepest",           {0, -14},     {0, 0, 70},  Apex::Far,  {0, 5.4f},        3.5f,    {0, -3.5f}},
      {"slow, to the right",                     {1, -14},     {10, 0, 20}, Apex::Far,  {2.6935f, 3.84f}, 3.5f,    {-1.5652f, 0}},
      {"slow, right, near the apex: spin x2.5",  {1, -6},      {10, 0, 20}, Apex::Near, {1.6202f, 3.84f}, 3.5f,    {-3.9131f, 0}},
      {"fast, near the apex: spin x2.5",         {0, -6},      {0, 0, 40},  Apex::Near, {0, 4.14f},       3.5f,    {0, -2.5f}},
      {"fast, part way to the apex: spin x1.5",  {0, -12},     {0, 0, 40},  Apex::Mid,  {0, 4.14f},       3.5f,    {0, -1.5f}},
      {"fast, aimed past the edge: to 0.45 W",   {-1, -14},    {12, 0, 40}, Apex::Far,  {3.6f, 4.14f},    3.5f,    {0, -1}},
      {"finger still sideways: straight on",     {3, -14},     {5, 0, 40},  Apex::Far,  {3, 4.14f},       3.5f,    {0, -1}},
      {"slow, finger still: straight, side spin", {3.5f, -14}, {3, 0, 20},  Apex::Far,  {1.05f, 3.84f},   3.5f,    {-0.5191f, 0}},
      {"fast, far past the edge: in by 0.35 W",  {3, -14},     {20, 0, 40}, Apex::Far,  {8.9296f, 4.14f}, 3.5f,    {0, -1}},
      {"taken wide: the pull grows with it",     {7, -14},     {0, 0, 40},  Apex::Far,  {3.6f, 4.14f},    3.5f,    {0, -1}},
      {"wide, deep, slow, still out: middle",    {4.05f, -18}, {45, 0, 1},  Apex::Far,  {0, 2.244f},      3.1104f, {-3.4991f, 0}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome out = Strike(c.ball, c.swing, c.apex);
    ASSERT_TRUE(out.struck);
    EXPECT_NEAR(out.target.x, c.target.x, 0.01f);
    EXPECT_NEAR(out.target.y, c.target.y, 0.01f);
    EXPECT_NEAR(out.height, c.height, 0.01f);
    EXPECT_NEAR(out.spin.x, c.spin.x, 0.01f);
    EXPECT_NEAR(out.spin.y, c.spin.y, 0.01f);
    EXPECT_EQ(out.spin.z, 0.0f);
  }
}

// When the computer has returned the ball, the camera goes half way from the end line towards
// where the ball will rise after its bounce, kept inside its box and at its own height; a move of
// 0.2 W or less is not made.
TEST_F(HumanStroke, TheCameraFollowsHalfWayTowardsWhereTheReturnRises) {
  GameObject* cam = engine.Find("Main Camera");
  const glm::vec3 idle = cameraController->idlePosition();
  const float W = human->table().width, L = human->table().length;
  int moved = 0;
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    cam->transform().SetPosition(idle);
    // The human's ball has bounced on the computer's side and reaches its paddle.
    ballObject->transform().SetPosition({0.0f, 5.67f, 6.0f});
    if (!match->ballHitOpponentSide()) match->OnBallHitTable();
    ai->inactivityTimeout = 0.0f;
    const int shots = match->numShotsInPoint();
    ai->OnTriggerEnter(*ballObject);
    ASSERT_EQ(match->numShotsInPoint(), shots + 1);
    ai->inactivityTimeout = 1e6f;
    const glm::vec3 A = ball->highestPositionAfterRebound();
    glm::vec3 expected(std::clamp(A.x, -0.45f * W, 0.45f * W), idle.y,
                       std::clamp((A.z + 0.5f * L) * 0.5f + idle.z, idle.z - 0.25f * L, idle.z + 0.5f * L));
    if (glm::distance(expected, idle) <= 0.2f * W) {
      expected = idle;
    } else {
      ++moved;
    }
    ball->MakeKinematic(true);
    ASSERT_TRUE(backend.RunUntil([this] { return !cameraController->shouldMove(); }, 2000));
    EXPECT_LT(glm::distance(cam->transform().position(), expected), 1e-3f);
    // The human's stroke back, after its bounce on the human's side: the camera returns.
    const glm::vec3 B0(0.5f, human->transform().position().y, -6.0f);
    ballObject->transform().SetPosition(B0);
    match->OnBallHitTable();
    human->inactivityTimeout = 0.0f;
    ASSERT_TRUE(SwingThrough(B0, {0, 0, 20}).struck);
    ball->MakeKinematic(true);
    ASSERT_TRUE(backend.RunUntil([this] { return !cameraController->shouldMove(); }, 2000));
    EXPECT_LT(glm::distance(cam->transform().position(), idle), 1e-3f);
    ball->MakeKinematic(false);
  }
  EXPECT_GE(moved, 4);
  // At each serve, the human's own or the computer's, it is back at its place too.
  for (const bool humanServes : {true, false}) {
    SCOPED_TRACE(humanServes ? "the human serves" : "the computer serves");
    cam->transform().SetPosition(idle + glm::vec3(2.0f, 0.0f, 1.0f));
    if (!match->isServe()) {
      ball->MakeKinematic(false);
      ballObject->transform().SetPosition({0.0f, -0.1f, -3.0f});  // the point is over
    } else {
      match->OnPlayerHitBall(*engine.Find("Paddle"));  // a serve straight to the floor
      ballObject->transform().SetPosition({0.0f, -0.1f, 3.0f});
    }
    WaitForServe();
    ASSERT_EQ(match->playerThatServesInCurrentPoint() == &match->player1(), humanServes);
    ASSERT_TRUE(backend.RunUntil([this] { return !cameraController->shouldMove(); }, 2000));
    EXPECT_LT(glm::distance(cam->transform().position(), idle), 1e-3f);
  }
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
  for (const Case& c :
       {Case{0.0f, 0.0f}, Case{W * 0.5f, -60.0f}, Case{-W * 0.5f, 60.0f}, Case{W, -60.0f}, Case{W * 0.25f, -30.0f}}) {
    StepPaddleTo({c.x, 0, -9.0f});
    const glm::vec3 up = human->transform().up();
    EXPECT_NEAR(glm::degrees(std::atan2(-up.x, up.y)), c.tiltDegrees, 0.05f) << "x = " << c.x;
  }
}

// A finger held still leaves the paddle standing; whatever changes its tilt meanwhile is
// undone at the next step, as if the paddle were placed afresh.
TEST_F(HumanPaddle, AStillFingerStillTiltsThePaddleForItsPlace) {
  backend.RunFrame();
  const float W = human->table().width;
  const glm::vec3 at{W * 0.25f, 0, -9.0f};
  auto tilt = [this] {
    const glm::vec3 up = human->transform().up();
    return glm::degrees(std::atan2(-up.x, up.y));
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    float tiltDegrees;
  };
  const Case cases[] = {
      {"turned by other code", [this] { human->transform().SetEulerAngles({0.0f, 0.0f, 10.0f}); }, -30.0f},
      {"a smaller largest tilt", [this] { human->maxPaddleRotation = 30.0f; }, -15.0f},
      {"held in the other hand", [this] { human->tiltSign = -1.0f; }, 15.0f},
      {"moved by other code", [this, W] { human->transform().SetPosition({-W * 0.5f, 5.67f, -9.0f}); }, 15.0f},
      // Facing -z, it leans the other way about its own axis to lean the same way on screen.
      {"turned about by other code", [this] { human->transform().SetEulerAngles({0.0f, 180.0f, 0.0f}); }, 15.0f},
  };
  for (int i = 0; i < 3; ++i) StepPaddleTo(at);
  for (const Case& c : cases) {
    c.change();
    // Put right at the next step, and kept so.
    for (int frame = 1; frame <= 2; ++frame) {
      StepPaddleTo(at);
      EXPECT_NEAR(tilt(), c.tiltDegrees, 0.05f) << c.what << ", frame " << frame;
    }
    EXPECT_NEAR(human->transform().position().x, at.x, 1e-4f) << c.what;
  }
}

}  // namespace
}  // namespace netcord::testing

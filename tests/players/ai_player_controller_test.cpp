#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "match/records/player_inventory.h"
#include "match_scene_fixture.h"
#include "physics/math_ex.h"
#include "platform/engine/renderer.h"

namespace netcord::testing {
namespace {

// Smallest and largest of many seeded draws. A range is right when every draw lies inside it and
// the draws reach close to both ends (a range drawn too narrow fails as surely as one too wide).
struct Span {
  float lo = std::numeric_limits<float>::max();
  float hi = std::numeric_limits<float>::lowest();
  void Add(float v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

void ExpectSpan(const Span& seen, float min, float max, const std::string& what) {
  const float slack = 0.08f * (max - min) + 1e-3f;
  EXPECT_GE(seen.lo, min - 1e-3f) << what;
  EXPECT_LE(seen.hi, max + 1e-3f) << what;
  EXPECT_LT(seen.lo, min + slack) << what << ": never near its smallest value";
  EXPECT_GT(seen.hi, max - slack) << what << ": never near its largest value";
}

// What each difficulty is, as the player meets it: where the computer's returns land (x in table
// widths, distance from the net in table lengths), how high they pass the net, their spin, and how
// the computer reads and chases the human's shots.
struct Difficulty {
  PlayerInventory::Item item;
  const char* name;
  float height[2];       // over the net, above the table top
  float sideSpin[2];     // size of the side spin of short balls
  float predictSpin[2];  // share of the spin drift it reads
  float walkSpeed[2];    // units per second to the return position
  float x;               // targets within ±x W
  float z[2];            // targets this far from the net, in L
  float topSpin;
};

const Difficulty kDifficulties[] = {
    {PlayerInventory::EasyModeItem, "Easy", {2.4f, 2.9f}, {0, 6}, {0.3f, 0.7f}, {4.5f, 7.5f}, 0.35f, {0.1f, 0.25f}, -6},
    {PlayerInventory::MediumModeItem, "Medium", {2.2f, 2.7f}, {2, 13}, {0.5f, 0.9f}, {5, 8}, 0.45f, {0.15f, 0.4f}, -8},
    {PlayerInventory::HardModeItem,
     "Hard",
     {2.55f, 3.5f},
     {7, 16},
     {0.5f, 1},
     {6.25f, 9.8f},
     0.5f,
     {0.15f, 0.48f},
     -12.5f},
};

class ComputerOpponent : public MatchSceneFixture {
 protected:
  // A table whose width, length and height all differ (the game's is as wide as it is high), so
  // that a size taken for another shows.
  ComputerOpponent() { tuning.tableHalfSize = {4.5f, 3.5f, 7.2f}; }

  void SetUp() override {
    MatchSceneFixture::SetUp();
    backend.frameSeconds = 0.01f;  // one fixed step a frame
    WaitForServe();
    ASSERT_TRUE(match->isServe());
    paddle = engine.Find("Paddle");
    aiPaddle = engine.Find("AIPaddle");
    W = ai->table().width;
    L = ai->table().length;
  }

  // The human strikes a ball with side spin from their own side: the computer becomes the active
  // player and reads the flight.
  void HumanStrikes() {
    ballObject->transform().SetPosition({0.5f, 5.67f, -6.0f});
    ball->KickBallNetHeight({1.0f, 0.0f, 4.0f}, 3.0f, {4.0f, -6.0f, 0.0f});
    if (!match->isServe()) match->OnBallHitTable();  // the computer's last ball bounced on the human's side
    ASSERT_EQ(match->activePlayer(), &match->player1());
    match->OnPlayerHitBall(*paddle);
    ASSERT_EQ(match->activePlayer(), &match->player2());
  }

  // The human's ball bounces on the computer's side and enters its paddle's reach; whether the
  // computer strikes it.
  bool BallReachesComputer() {
    ballObject->transform().SetPosition({0.0f, 5.67f, 6.0f});
    match->OnBallHitTable();
    return BallEntersReachAgain();
  }
  bool BallEntersReachAgain() {
    const int shots = match->numShotsInPoint();
    ai->OnTriggerEnter(*ballObject);
    return match->numShotsInPoint() == shots + 1;
  }

  // Where the computer's returns land, how high they pass the net and their spin, once `d` is set.
  void ExpectReturnsWithinRanges(const Difficulty& d) {
    Random::Seed(77);
    Span x, z, height, sideSpin;
    for (int i = 0; i < 300; ++i) {
      HumanStrikes();
      ai->inactivityTimeout = 0.0f;
      ASSERT_TRUE(BallReachesComputer()) << "return " << i;
      const glm::vec3 target = ball->landingPosition();
      x.Add(target.x / W);
      z.Add(-target.z / L);
      height.Add(HeightOverNet());
      EXPECT_FLOAT_EQ(ball->spin.y, d.topSpin);
      EXPECT_EQ(ball->spin.z, 0.0f);
      if (-target.z < 0.25f * L) {
        // Short balls curve back towards the middle.
        sideSpin.Add(std::abs(ball->spin.x));
        if (ball->spin.x != 0.0f) {
          EXPECT_EQ(ball->spin.x < 0.0f, target.x >= 0.0f) << "x = " << target.x;
        }
      } else {
        EXPECT_EQ(ball->spin.x, 0.0f) << "a long ball at " << -target.z / L << " L carries side spin";
      }
    }
    ExpectSpan(x, -d.x, d.x, "target x");
    ExpectSpan(z, d.z[0], d.z[1], "target distance from the net");
    ExpectSpan(height, d.height[0], d.height[1], "height over the net");
    ExpectSpan(sideSpin, d.sideSpin[0], d.sideSpin[1], "side spin of short balls");
  }

  // Where the computer waits for the human's ball: between the bounce (P) and a little beyond the
  // predicted apex, reading only part of the side spin's drift. The apex with drift (A) and without
  // (S) differ only across the table, so the waiting point gives both draws back: f along the table,
  // then the share k across it.
  void ExpectReadsAndChasesWithinRanges(const Difficulty& d) {
    Random::Seed(78);
    Span k, f, walkSpeed;
    for (int i = 0; i < 120; ++i) {
      // From well behind the far corner: a walk of some 30 steps or more, timed to a few per cent.
      aiPaddle->transform().SetPosition({-4.5f, 5.67f, 9.5f});
      HumanStrikes();
      const glm::vec3 P = ball->landingPosition();
      const glm::vec3 A = ball->highestPositionAfterRebound();
      const glm::vec3 S = ball->seemingHighestPositionAfterRebound();
      ASSERT_GT(std::abs(A.x - S.x), 0.5f);
      const glm::vec3 r = ai->returnPosition;
      const float fi = (r.z - P.z) / (S.z - P.z);
      f.Add(fi);
      k.Add(((r.x - P.x) / fi - (S.x - P.x)) / (A.x - S.x));
      if (i % 2 == 0) {
        // The walk there takes distance / speed: count its fixed steps.
        ball->MakeKinematic(true);
        const float distance = glm::distance(aiPaddle->transform().position(), glm::vec3(r.x, 5.67f, r.z));
        int steps = 0;
        while (ai->shouldMove() && steps < 1000) {
          backend.RunFrame();
          ++steps;
        }
        ball->MakeKinematic(false);
        walkSpeed.Add(distance / (static_cast<float>(steps) - 0.5f) / 0.02f);
        // The last step eases from the unclamped time, so it may stop a hair short.
        EXPECT_LT(glm::distance(aiPaddle->transform().position(), glm::vec3(r.x, 5.67f, r.z)), 0.05f);
      }
      ai->inactivityTimeout = 0.0f;
      ASSERT_TRUE(BallReachesComputer());  // the rally goes on
    }
    ExpectSpan(k, d.predictSpin[0], d.predictSpin[1], "share of the spin drift read");
    ExpectSpan(f, 0.2f, 1.1f, "way from the bounce to the apex");
    // The step count rounds the walk's time up by under one step.
    EXPECT_GE(walkSpeed.lo, d.walkSpeed[0] * 0.96f);
    EXPECT_LE(walkSpeed.hi, d.walkSpeed[1] * 1.04f);
    EXPECT_LT(walkSpeed.lo, d.walkSpeed[0] * 1.04f);
    EXPECT_GT(walkSpeed.hi, d.walkSpeed[1] * 0.96f);
  }

  // Plays on until the computer's serve has just been launched. The human's own serves are won
  // at once (the computer never reaches them) and the computer's are lost, so the match stays
  // level, runs on at deuce and the computer keeps serving. The human's paddle stays out of it.
  void PlayUntilTheComputerServes() {
    human->enabled = false;
    for (int point = 0; point < 3; ++point) {
      WaitForServe();
      if (match->playerThatServesInCurrentPoint() == &match->player2()) {
        ASSERT_TRUE(backend.RunUntil([this] { return match->numShotsInPoint() == 1; }, 2000));
        return;
      }
      ball->ServeBall({0.0f, ai->table().topY, 3.0f}, 3.0f);  // the computer reads its flight
      match->OnPlayerHitBall(*paddle);
      ballObject->transform().SetPosition({0.0f, ai->table().topY, 3.0f});
      match->OnBallHitTable();
      ballObject->transform().SetPosition({0.0f, -0.1f, 3.0f});
      backend.RunFrame();
    }
    FAIL() << "the computer never served";
  }
  // The ball drops to the floor: the point is over.
  void EndPoint() {
    ball->MakeKinematic(false);
    ballObject->transform().SetPosition({0.0f, -0.1f, 0.0f});
    backend.RunFrame();
    ASSERT_FALSE(match->isBallInGame());
  }

  // The paddle's lean in degrees, positive with its top towards +x.
  float Lean() const {
    const glm::vec3 up = aiPaddle->transform().up();
    return glm::degrees(std::atan2(up.x, up.y));
  }

  GameObject* paddle = nullptr;
  GameObject* aiPaddle = nullptr;
  float W = 0, L = 0;
};

// Each difficulty on an opponent of its own, as a match sets it once.
class ComputerOpponentAt : public ComputerOpponent, public ::testing::WithParamInterface<Difficulty> {};

TEST_P(ComputerOpponentAt, ReturnsWithinItsRanges) {
  ai->SetDifficulty(GetParam().item);
  ExpectReturnsWithinRanges(GetParam());
}

TEST_P(ComputerOpponentAt, ReadsAndChasesTheBallWithinItsRanges) {
  ai->SetDifficulty(GetParam().item);
  ExpectReadsAndChasesWithinRanges(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Difficulties, ComputerOpponentAt, ::testing::ValuesIn(kDifficulties),
                         [](const ::testing::TestParamInfo<Difficulty>& row) { return std::string(row.param.name); });

// One opponent set from Hard down to Easy: each setting leaves nothing of the one before.
TEST_F(ComputerOpponent, EachDifficultyReplacesTheOneBefore) {
  for (auto d = std::rbegin(kDifficulties); d != std::rend(kDifficulties); ++d) {
    SCOPED_TRACE(d->name);
    ai->SetDifficulty(d->item);
    ExpectReturnsWithinRanges(*d);
    ExpectReadsAndChasesWithinRanges(*d);
  }
}

// Just after its serve or return the ball is still in the paddle's reach: for half a second the
// computer does not strike it again.
TEST_F(ComputerOpponent, PausesHalfASecondAfterEachServeAndReturn) {
  ai->SetDifficulty(PlayerInventory::HardModeItem);
  for (const bool serve : {false, true}) {
    SCOPED_TRACE(serve ? "after its serve" : "after its return");
    if (serve) {
      EndPoint();
      PlayUntilTheComputerServes();
    } else {
      HumanStrikes();
      ASSERT_TRUE(BallReachesComputer());
    }
    HumanStrikes();
    EXPECT_FALSE(BallReachesComputer());
    ball->MakeKinematic(true);  // the ball waits in the paddle's reach
    backend.RunGameSeconds(0.44);
    EXPECT_FALSE(BallEntersReachAgain());
    backend.RunGameSeconds(0.08);
    EXPECT_TRUE(BallEntersReachAgain());
  }
}

// The computer's serve over many serves: it walks to a random spot behind its end line within
// 0.4 W of the middle (the ball follows it there), and the ball bounces on its side, rises 3 over
// the table and lands in its target region with half the side spin and topspin of its returns.
TEST_F(ComputerOpponent, ItsServeRisesThreeAndLandsInItsRegionFromASpotWithinFourTenthsOfTheWidth) {
  const Difficulty& d = kDifficulties[1];
  ai->SetDifficulty(d.item);
  Span spot, x, z, sideSpin;
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE(i);
    PlayUntilTheComputerServes();
    if (HasFatalFailure()) return;
    // Launched from where the walk ended, the ball over the paddle.
    EXPECT_LT(glm::distance(aiPaddle->transform().position(), ai->servePosition), 0.1f);
    EXPECT_NEAR(ballObject->transform().position().x, aiPaddle->transform().position().x, 1e-4f);
    spot.Add(ballObject->transform().position().x / W);
    const glm::vec3 target = ball->landingPosition();
    x.Add(target.x / W);
    z.Add(-target.z / L);
    EXPECT_FLOAT_EQ(ball->spin.y, d.topSpin * 0.5f);
    EXPECT_EQ(ball->spin.z, 0.0f);
    sideSpin.Add(std::abs(ball->spin.x) * 2.0f);
    EXPECT_EQ(ball->spin.x < 0.0f, target.x >= 0.0f) << "x = " << target.x;  // curving to the middle
    EXPECT_NEAR(RiseBetweenBounces(1), 3.0f, 0.02f);
    EndPoint();
  }
  // The walk ends within 0.1 of the spot.
  const float walk = 0.1f / W;
  EXPECT_GE(spot.lo, -0.4f - walk);
  EXPECT_LE(spot.hi, 0.4f + walk);
  EXPECT_LT(spot.lo, -0.4f + 0.1f);
  EXPECT_GT(spot.hi, 0.4f - 0.1f);
  ExpectSpan(x, -d.x, d.x, "target x");
  ExpectSpan(z, d.z[0], d.z[1], "target distance from the net");
  ExpectSpan(sideSpin, d.sideSpin[0], d.sideSpin[1], "twice the side spin");
}

// It strikes only the ball, only when it is its turn, and only once the ball has bounced on its
// side since the human's stroke; and it shows the player where its return will land.
TEST_F(ComputerOpponent, NeverVolleysAndMarksWhereItsReturnWillLand) {
  auto* marker = ball->marker->GetComponent<Renderer>();
  GameObject& stray = engine.CreateObject("Stray");
  HumanStrikes();  // the human's serve
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i == 0 ? "the human's serve" : "a rally stroke");
    ai->inactivityTimeout = 0.0f;
    ball->HideMarker();
    ballObject->transform().SetPosition({0.0f, 5.67f, 6.0f});
    EXPECT_FALSE(BallEntersReachAgain());
    ASSERT_TRUE(match->isBallInGame());
    EXPECT_FALSE(marker->enabled);
    match->OnBallHitTable();
    const int shots = match->numShotsInPoint();
    ai->OnTriggerEnter(stray);
    EXPECT_EQ(match->numShotsInPoint(), shots);
    ASSERT_TRUE(BallEntersReachAgain());
    EXPECT_TRUE(marker->enabled);
    EXPECT_EQ(ball->marker->transform().position(), ball->landingPosition());
    // Its return bounces on the human's side and comes back into its reach: the human's ball.
    ballObject->transform().SetPosition({0.0f, 5.67f, -3.0f});
    match->OnBallHitTable();
    ai->inactivityTimeout = 0.0f;
    ballObject->transform().SetPosition({0.0f, 5.67f, 6.0f});
    const glm::vec3 landing = ball->landingPosition();
    ai->OnTriggerEnter(*ballObject);
    EXPECT_EQ(ball->landingPosition(), landing) << "the computer struck the human's ball";
    ASSERT_TRUE(match->isBallInGame());
    // The human strikes it back.
    ballObject->transform().SetPosition({0.5f, 5.67f, -6.0f});
    ball->KickBallNetHeight({1.0f, 0.0f, 4.0f}, 3.0f, glm::vec3(0.0f));
    match->OnPlayerHitBall(*paddle);
    ASSERT_EQ(match->activePlayer(), &match->player2());
  }
}

// After each return it drifts back part of the way to its waiting point behind the middle of its
// end line (a share of 0 to 0.9 across and, drawn apart, along the table), at a quarter of its
// top walking speed.
TEST_F(ComputerOpponent, AfterEachReturnItWalksPartWayBackAtAQuarterOfItsTopSpeed) {
  const glm::vec3 idle(0.0f, 5.67f, 0.5f * L);
  const glm::vec3 here(-3.5f, 5.67f, 4.0f);
  for (const bool reversed : {false, true}) {
    for (int r = 0; r < 3; ++r) {
      const Difficulty& d = kDifficulties[reversed ? 2 - r : r];
      SCOPED_TRACE(d.name);
      Random::Seed(79);
      ai->SetDifficulty(d.item);
      Span across, along, walkSpeed;
      for (int i = 0; i < 60; ++i) {
        aiPaddle->transform().SetPosition(here);
        HumanStrikes();
        ai->inactivityTimeout = 0.0f;
        ASSERT_TRUE(BallReachesComputer());
        ball->MakeKinematic(true);
        int steps = 0;
        while (ai->shouldMove() && steps < 1000) {
          backend.RunFrame();
          ++steps;
        }
        ball->MakeKinematic(false);
        const glm::vec3 end = aiPaddle->transform().position();
        across.Add((end.x - idle.x) / (here.x - idle.x));
        along.Add((end.z - idle.z) / (here.z - idle.z));
        const float distance = glm::distance(here, end);
        if (distance > 1.5f) walkSpeed.Add(distance / (static_cast<float>(steps) - 0.5f) / 0.02f);
      }
      ExpectSpan(across, 0.0f, 0.9f, "share of the way across");
      ExpectSpan(along, 0.0f, 0.9f, "share of the way along");
      const float speed = d.walkSpeed[1] * 0.25f;
      EXPECT_GE(walkSpeed.lo, speed * 0.96f);
      EXPECT_LE(walkSpeed.hi, speed * 1.04f);
    }
  }
}

// Each difficulty's paddle leans towards the side edge it stands at, by its own limit at the edge
// and beyond (30 degrees, 20 on Hard) and in proportion inside; and it walks back to its waiting
// point for the human's serve at its own speed.
TEST_F(ComputerOpponent, EachDifficultyLeansToItsOwnLimitAndWalksBackForTheServeAtItsOwnSpeed) {
  struct Case {
    PlayerInventory::Item item;
    const char* name;
    float lean;   // degrees at the edge
    float speed;  // units per second
  };
  const Case cases[] = {{PlayerInventory::EasyModeItem, "Easy", 30, 7.5f},
                        {PlayerInventory::MediumModeItem, "Medium", 30, 9},
                        {PlayerInventory::HardModeItem, "Hard", 20, 10.5f}};
  ball->MakeKinematic(true);
  for (const bool reversed : {false, true}) {
    for (int r = 0; r < 3; ++r) {
      const Case& c = cases[reversed ? 2 - r : r];
      SCOPED_TRACE(c.name);
      ai->SetDifficulty(c.item);
      for (const float share : {1.0f, -2.0f, 0.5f, 0.0f}) {
        ai->SetPosition({share * 0.5f * W, 0.0f, 6.0f});
        EXPECT_NEAR(Lean(), std::clamp(share, -1.0f, 1.0f) * c.lean, 0.05f) << "at x = " << share << " W/2";
      }
      const glm::vec3 from(-4.5f, 5.67f, 2.0f);
      aiPaddle->transform().SetPosition(from);
      const float distance = glm::distance(from, ai->idlePosition);
      ai->ReceiveServe();
      int steps = 0;
      while (ai->shouldMove() && steps < 1000) {
        backend.RunFrame();
        ++steps;
      }
      EXPECT_NEAR(distance / (static_cast<float>(steps) - 0.5f) / 0.02f, c.speed, c.speed * 0.04f);
    }
  }
}

// Walks start and end gently: a quarter of the way through its time the paddle has covered
// Hermite(0.25) = 5/32 of its arc, not a quarter; and it ends where it was sent.
TEST_F(ComputerOpponent, WalksEaseInAndOut) {
  ball->MakeKinematic(true);
  const glm::vec3 from(-2.0f, 5.67f, 7.0f), to(2.0f, 5.67f, 5.0f);
  aiPaddle->transform().SetPosition(from);
  const float speed = 1.0f;  // the arc is about 4.4 long: well over 200 steps
  ai->MoveTo(to, speed);
  const int total = static_cast<int>(std::ceil(glm::distance(from, to) / speed / 0.02f));
  backend.RunFrames(total / 4);
  const float t = static_cast<float>(total / 4) * 0.02f * speed / glm::distance(from, to);
  // The arc about the origin, at the paddle's own height.
  auto onArc = [&](float fraction) {
    glm::vec3 p = MathEx::Slerp(from, to, fraction);
    p.y = from.y;
    return p;
  };
  EXPECT_LT(glm::distance(aiPaddle->transform().position(), onArc(MathEx::Hermite(t))), 0.01f);
  EXPECT_GT(glm::distance(aiPaddle->transform().position(), onArc(t)), 0.3f);
  backend.RunFrames(total - total / 4);
  EXPECT_FALSE(ai->shouldMove());
  EXPECT_LT(glm::distance(aiPaddle->transform().position(), to), 0.01f);
}

// Alone in a scene, with no referee to end the point: a walk stands still while the computer
// serves and goes on once the serve is taken, whether it was under way when the serve began or
// asked for during it; it ends where it was sent.
TEST(ComputerOpponentAlone, AWalkHeldByItsOwnServeGoesOnOnceTheServeIsTaken) {
  const glm::vec3 from(-2.0f, 5.67f, 7.0f), to(2.0f, 5.67f, 5.0f);
  for (const bool sentDuringTheServe : {false, true}) {
    SCOPED_TRACE(sentDuringTheServe ? "sent during the serve" : "under way when the serve began");
    Engine engine;
    HeadlessBackend backend(engine, 0.02f);  // one fixed step a frame
    GameObject& paddle = engine.CreateObject("AIPaddle");
    paddle.transform().SetPosition(from);
    AIPlayerController& ai = paddle.AddComponent<AIPlayerController>();
    backend.RunFrame();
    if (!sentDuringTheServe) {
      ai.MoveTo(to, 4.0f);
      backend.RunFrames(10);
    }
    ai.StartServe();
    if (sentDuringTheServe) ai.MoveTo(to, 4.0f);
    ASSERT_TRUE(ai.shouldMove());
    ASSERT_TRUE(backend.RunUntil([&] { return !ai.isInServe(); }, 2000));
    ASSERT_TRUE(ai.shouldMove());
    ASSERT_TRUE(backend.RunUntil([&] { return !ai.shouldMove(); }, 2000));
    EXPECT_LT(glm::distance(paddle.transform().position(), to), 0.01f);
  }
}

}  // namespace
}  // namespace netcord::testing

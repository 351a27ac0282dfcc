#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "match/records/rally_referee.h"
#include "platform/base/log.h"
#include "referee_fixture.h"

namespace netcord::testing {
namespace {

using Reason = PointReason;

TEST(Score, GameIsWonAtElevenWithALeadOfTwo) {
  struct Case {
    int p1, p2;
    bool won;
  };
  // Both conditions are tried at their edges: 11-10 has the points but not the lead, 10-8 the lead
  // but not the points. The rows 0-11 and 10-12 show that the second player wins by the same rule.
  const Case cases[] = {{11, 9, true}, {11, 10, false}, {12, 10, true}, {13, 11, true}, {10, 8, false},
                        {0, 11, true}, {10, 12, true},  {11, 11, false}, {0, 0, false}};
  for (const Case& c : cases) {
    MatchController::Score s{c.p1, c.p2};
    EXPECT_EQ(s.isGameWon(), c.won) << c.p1 << "-" << c.p2;
  }
}

using Referee = RefereeFixture;

TEST_F(Referee, ServeRotatesTwoByTwoThenEveryPointFromTenAll) {
  // Winners alternate to 10-10, then 11-10, 11-11, 12-11, 12-12, then the human takes two.
  std::vector<bool> winners;
  // Twenty-four alternating winners bring the score to 12-12 without anyone leading by two; the
  // two human points after them end the game at 14-12.
  for (int i = 0; i < 24; ++i) winners.push_back(i % 2 == 0);
  winners.push_back(true);
  winners.push_back(true);

  for (size_t k = 0; k < winners.size(); ++k) {
    WaitForServe();
    // k counts the points already played. Up to 10-10 the serve changes every two points, so k 0
    // and 1 are the human's and 2 and 3 the computer's. From k 20 it changes each point, beginning
    // with the human.
    const bool expectHuman = k < 20 ? (k / 2) % 2 == 0 : (k - 20) % 2 == 0;
    ASSERT_EQ(HumanServes(), expectHuman) << "point " << k + 1;
    // Back to the serve: PlayPointWonBy waits again, which returns at once.
    PlayPointWonBy(winners[k]);
  }
  EXPECT_EQ(match->score().player1Score, 14);
  EXPECT_EQ(match->score().player2Score, 12);
  EXPECT_TRUE(match->score().isGameWon());
  EXPECT_EQ(display->player1Score, 14);

  // The change-of-service message after every second point, then after every point from 10-10;
  // the last point shows the win message instead.
  int changes = 0;
  for (const auto& m : display->messages) changes += m.message == MatchMessage::ChangeService;
  // Ten messages follow points 2, 4 and so on to 20, and five follow points 21 to 25. Point 26
  // wins the game and brings no change.
  EXPECT_EQ(changes, 10 + 5);
  EXPECT_EQ(display->messages.back().message, MatchMessage::YouWin);

  // The win message runs, then the game is over; nothing more is served.
  LogCapture log;
  // The game is complete only when the win message has run its time, and the log capture must
  // already be in place by then.
  backend.RunGameSeconds(MatchDisplay::kMessageSeconds + 0.1);
  EXPECT_TRUE(match->gameComplete());
  EXPECT_TRUE(log.Has("OnGameWon"));
  // Five seconds is well beyond the one-second wait before a serve, so a serve still to come would
  // show up.
  backend.RunGameSeconds(5.0);
  EXPECT_FALSE(match->isBallInGame());
}

// Each case is played on a serve of each player (the point goes to the same role either way),
// in a fresh match each time.
TEST(RefereeJudging, EachFaultGivesThePointToTheRightPlayer) {
  enum Step { ServerHits, ReceiverHits, ServerSide, ReceiverSide, Net0, ToFloor };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool serverWins;
    Reason reason;
  };
  const std::vector<Case> cases = {
      {"serve lands straight on the receiver's side", {ServerHits, ReceiverSide, ToFloor}, true, Reason::MissedReturn},
      {"bounce serve, unreturned", {ServerHits, ServerSide, ReceiverSide, ToFloor}, true, Reason::MissedReturn},
      {"serve bounces twice on the server's side", {ServerHits, ServerSide, ServerSide}, false, Reason::BallOut},
      {"serve straight onto the floor", {ServerHits, ToFloor}, false, Reason::BallOut},
      {"the ball drops to the floor before the serve is struck", {ToFloor}, false, Reason::BallOut},
      {"serve off the table after its own bounce", {ServerHits, ServerSide, ToFloor}, false, Reason::BallOut},
      {"return lands on the returner's own side",
       {ServerHits, ReceiverSide, ReceiverHits, ReceiverSide},
       true,
       Reason::BallOut},
      {"return hit onto the floor", {ServerHits, ReceiverSide, ReceiverHits, ToFloor}, true, Reason::BallOut},
      {"return not reached by the server",
       {ServerHits, ReceiverSide, ReceiverHits, ServerSide, ToFloor},
       false,
       Reason::MissedReturn},
      {"double bounce on the receiver's side", {ServerHits, ReceiverSide, ReceiverSide}, true, Reason::DoubleBounce},
      {"receiver volleys the serve", {ServerHits, ReceiverHits}, true, Reason::HitBeforeBounce},
      {"server volleys the return",
       {ServerHits, ReceiverSide, ReceiverHits, ServerHits},
       false,
       Reason::HitBeforeBounce},
      {"a serve bouncing on the net line counts for the receiver", {ServerHits, Net0, Net0}, true, Reason::DoubleBounce},
      {"a return bouncing on the net line counts for the server",
       {ServerHits, ReceiverSide, ReceiverHits, Net0, ToFloor},
       false,
       Reason::MissedReturn},
      {"a second touch by the striker changes nothing",
       {ServerHits, ServerSide, ServerHits, ReceiverSide, ToFloor},
       true,
       Reason::MissedReturn},
  };
  for (const bool humanServes : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (humanServes ? ", the human serving" : ", the computer serving"));
      RefereeScene s;
      if (!humanServes) {
        s.PlayPointWonBy(true);  // the human's two serves; then the computer serves
        s.PlayPointWonBy(true);
      }
      const size_t before = s.points.size();
      s.WaitForServe();
      const bool server = s.HumanServes();
      ASSERT_EQ(server, humanServes);
      for (Step step : c.steps) {
        if (!s.match->isBallInGame()) break;
        switch (step) {
          case ServerHits: s.Hit(server); break;
          case ReceiverHits: s.Hit(!server); break;
          case ServerSide: s.Bounce(server); break;
          case ReceiverSide: s.Bounce(!server); break;
          case Net0: s.BounceAt(0.0f); break;
          case ToFloor: s.Floor(); break;
        }
      }
      ASSERT_EQ(s.points.size(), before + 1);
      EXPECT_EQ(s.points.back().humanWon, c.serverWins == server);
      EXPECT_EQ(s.points.back().reason, c.reason);
      EXPECT_FALSE(s.match->isBallInGame());
    }
  }
}

TEST_F(Referee, ABallLyingStillCountsAsDownAndIsJudgedLikeOne) {
  enum Step { LetGo, ServerHits, ServerSide, ReceiverSide, OnTheNet };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool serverWins;
    Reason reason;
  };
  const std::vector<Case> cases = {
      {"dies on the receiver's side after a good serve", {LetGo, ServerHits, ReceiverSide}, true, Reason::MissedReturn},
      {"stops on the net after the serve's own bounce", {LetGo, ServerHits, ServerSide, OnTheNet}, false,
       Reason::BallOut},
      {"let go and left lying before the serve is struck", {LetGo}, false, Reason::BallOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = points.size();
    WaitForServe();
    const bool server = HumanServes();
    for (Step step : c.steps) {
      switch (step) {
        // The ball has to be let go first, since a held ball is never taken to be lying still.
        case LetGo: Release(); break;
        case ServerHits: Hit(server); break;
        case ServerSide: Bounce(server); break;
        case ReceiverSide: Bounce(!server); break;
        // At a height of 4.96 the ball is far above the floor, so only the rule for a resting ball
        // can end this point.
        case OnTheNet: ball().transform().SetPosition({1.0f, kTopY + 0.8f + 0.16f, 0.0f}); break;
      }
    }
    // Still for a while is not yet still for good.
    backend.RunGameSeconds(match->ballAtRestSeconds * 0.8);
    ASSERT_EQ(points.size(), before) << "judged too soon";
    // Together the two waits make 1.2 times the resting time: the first stops short of the limit,
    // the second passes it.
    backend.RunGameSeconds(match->ballAtRestSeconds * 0.4);
    ASSERT_EQ(points.size(), before + 1) << "the point never ended";
    EXPECT_EQ(points.back().humanWon, c.serverWins == server);
    EXPECT_EQ(points.back().reason, c.reason);
  }
}

TEST_F(Referee, ABallHeldForTheServeOrStillMovingIsNeverJudged) {
  WaitForServe();
  backend.RunGameSeconds(match->ballAtRestSeconds * 5);  // a server taking their time
  EXPECT_TRUE(points.empty());
  EXPECT_TRUE(match->isServe());
  // Released and struck, creeping along the table a little faster than resting allows.
  Release();
  Hit(true);
  Bounce(false);
  glm::vec3 p = ball().transform().position();
  // In one resting period the ball covers 1.5 times the distance still allowed as rest, so it
  // never qualifies as lying still.
  const float creep = match->ballAtRestDistance * 1.5f / match->ballAtRestSeconds;  // units per game second
  // Moves the ball a little each frame by game time. The script refers to local variables of this
  // test while the backend belongs to the fixture, so it must be cleared before the test returns.
  backend.script = [&](Engine& e, Input&) {
    p.x += creep * static_cast<float>(e.clock().deltaTime());
    ball().transform().SetPosition(p);
  };
  backend.RunGameSeconds(match->ballAtRestSeconds * 5);
  backend.script = nullptr;
  EXPECT_TRUE(points.empty());
}

// Strokes go through the players here, not through Hit, to show that the match hears of one only
// after the ball has accepted the launch. A refused launch leaves the shot count, the pending
// serve and the active player as they were, so the same player can try again.
TEST_F(Referee, OnlyALaunchedBallIsAStroke) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  WaitForServe();
  ASSERT_TRUE(HumanServes());
  // A launch the ball refuses (its numbers are not finite) is no stroke.
  humanPlayer->ServeBall({nan, kTopY, 3.0f}, 3.0f, glm::vec3(0.0f));
  EXPECT_EQ(match->numShotsInPoint(), 0);
  EXPECT_TRUE(match->isServe());
  EXPECT_EQ(match->activePlayer(), &match->player1());
  humanPlayer->ServeBall({0.5f, kTopY, 3.0f}, 3.0f, glm::vec3(0.0f));
  EXPECT_EQ(match->numShotsInPoint(), 1);
  EXPECT_EQ(match->activePlayer(), &match->player2());
  // The serve must land on the computer's side first, or the computer's stroke would be judged as
  // a volley.
  Bounce(false);
  // This time the target is finite and the second argument is not; that alone must be enough for a
  // refusal.
  aiPlayer->KickBall({0.0f, kTopY, -3.0f}, nan, glm::vec3(0.0f));
  EXPECT_EQ(match->numShotsInPoint(), 1);
  EXPECT_EQ(match->activePlayer(), &match->player2());
  aiPlayer->KickBall({0.0f, kTopY, -3.0f}, 2.5f, glm::vec3(0.0f));
  EXPECT_EQ(match->numShotsInPoint(), 2);
  EXPECT_EQ(match->activePlayer(), &match->player1());
  EXPECT_TRUE(points.empty());
}

TEST_F(Referee, FaultsAreLoggedByName) {
  LogCapture log;
  WaitForServe();
  Hit(true);
  Hit(false);
  EXPECT_TRUE(log.Has("OnHitBallBeforeFallToTable"));
  // The human served the first point and serves two in a row, so the stroke and the bounces again
  // describe a serve landing on the computer's side.
  WaitForServe();
  Hit(true);
  Bounce(false);
  Bounce(false);
  EXPECT_TRUE(log.Has("OnBallDoubleHit"));
}

TEST_F(Referee, ServeRoutineWaitsAFrameAndOneGameSecondAtDoubleSpeed) {
  EXPECT_FLOAT_EQ(engine.timeScale(), 2.0f);
  // At time scale 2 each frame advances game time by twice its real length. The checks below allow
  // two such frames either way, because a wait can only end on a frame.
  const double frame = backend.frameSeconds * 2.0;  // game seconds a frame
  WaitForServe();
  // The first serve follows the game-start message.
  EXPECT_NEAR(engine.time(), MatchDisplay::kMessageSeconds + 1.0 + frame, 2 * frame);
  EXPECT_EQ(humanPlayer->calls.back(), "StartServe");
  EXPECT_EQ(aiPlayer->calls.back(), "ReceiveServe");
  // The ball is held above the server's end line at the paddle's height.
  EXPECT_TRUE(ball().GetComponent<BallController>()->kinematic);
  // The table's half length is 7.2 and the human's end lies at negative z; after the change of
  // service the ball is held at plus 7.2.
  EXPECT_FLOAT_EQ(ball().transform().position().z, -7.2f);
  EXPECT_FLOAT_EQ(ball().transform().position().y, 5.67f);

  // A point that leaves the server a serve: the next one starts at once.
  PlayPointWonBy(true);
  // Floor has run the frame in which the point was judged, so this time is at most about a frame
  // after the award.
  double awarded = engine.time();
  WaitForServe();
  EXPECT_NEAR(engine.time() - awarded, 1.0 + frame, 2 * frame);

  // A point that uses the server's serves up: the change-of-service message runs first.
  PlayPointWonBy(true);
  awarded = engine.time();
  WaitForServe();
  EXPECT_NEAR(engine.time() - awarded, MatchDisplay::kMessageSeconds + 1.0 + frame, 2 * frame);
  EXPECT_FALSE(HumanServes());
  EXPECT_FLOAT_EQ(ball().transform().position().z, 7.2f);
}

TEST_F(Referee, EventsBetweenPointsChangeNothing) {
  WaitForServe();
  Hit(true);
  Floor();  // the computer takes the point
  ASSERT_EQ(match->score().player2Score, 1);
  ASSERT_FALSE(match->isBallInGame());
  // The count keeps its last value after the point, so it is compared with this reading and not
  // with zero.
  const int shots = match->numShotsInPoint();
  // The ball bounces on after the point; players swing at it.
  Hit(false);
  Hit(true);
  Bounce(true);
  Bounce(false);
  Bounce(false);
  Floor();
  // Even a direct report of a ball out must not award a second point.
  match->OnBallOut();
  EXPECT_EQ(match->score().player1Score, 0);
  EXPECT_EQ(match->score().player2Score, 1);
  EXPECT_EQ(match->numShotsInPoint(), shots);
  EXPECT_EQ(points.size(), 1u);
}

TEST_F(Referee, AStrokeHandsTheBallToTheOtherPlayer) {
  WaitForServe();
  // Both players already recorded the calls for this serve; they are cleared so that the exact
  // list below holds only what the stroke causes.
  humanPlayer->calls.clear();
  aiPlayer->calls.clear();
  Hit(true);
  EXPECT_EQ(match->activePlayer(), &match->player2());
  EXPECT_EQ(match->playerThatLastTouchedBall(), &match->player1());
  EXPECT_EQ(aiPlayer->calls, (std::vector<std::string>{"OnBecomeActivePlayer"}));
  EXPECT_FALSE(match->isServe());
  Bounce(false);
  EXPECT_TRUE(match->ballHitOpponentSide());
  Hit(false);
  EXPECT_EQ(match->activePlayer(), &match->player1());
  // Each stroke starts a new flight, so the landing noted for the serve no longer counts for the
  // return.
  EXPECT_FALSE(match->ballHitOpponentSide());
  EXPECT_EQ(match->numShotsInPoint(), 2);
}

// The ball, the table and the players hold only the rally interface; what they read through it
// follows the rally, and what they report through it is judged.
TEST_F(Referee, TheBallAndThePlayersSeeTheRallyThroughTheRefereeInterface) {
  backend.RunFrame();  // the ball finds the referee when it starts
  RallyReferee* seen = ball().GetComponent<BallController>()->match;
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen, RallyReferee::Find(engine));
  EXPECT_EQ(seen, static_cast<RallyReferee*>(match));
  EXPECT_EQ(seen->activePaddle(), nullptr);  // before the first serve
  EXPECT_FALSE(seen->isBallInGame());

  WaitForServe();
  EXPECT_EQ(seen->activePaddle(), &humanPaddle());
  seen->OnPlayerHitBall(humanPaddle());
  EXPECT_EQ(seen->activePaddle(), &aiPaddle());
  EXPECT_EQ(seen->numShotsInPoint(), 1);
  // The side of a bounce is taken from the ball's position, so the ball is moved before the
  // contact is reported.
  ball().transform().SetPosition({0, kTopY, 3.0f});
  seen->OnBallHitTable();
  EXPECT_TRUE(seen->ballHitOpponentSide());
  seen->OnBallOut();
  ASSERT_EQ(points.size(), 1u);
  // The serve had landed on the computer's side, so going out afterwards is the computer's missed
  // return and not the human's fault.
  EXPECT_TRUE(points[0].humanWon);
  EXPECT_EQ(points[0].reason, PointReason::MissedReturn);
  EXPECT_FALSE(seen->isBallInGame());
}

TEST_F(Referee, CrowdCheersTheHumansPointsLouder) {
  WaitForServe();
  // Cleared once the serve is pending, so that sounds from the start of the game are not counted
  // with the point's.
  backend.audio.played.clear();
  PlayPointWonBy(true);
  ASSERT_EQ(backend.audio.played.size(), 2u);
  EXPECT_EQ(backend.audio.played[0].clip, "clapping");
  EXPECT_FLOAT_EQ(backend.audio.played[0].volume, 1.0f);
  EXPECT_EQ(backend.audio.played[1].clip, "cheeringMedium");
  backend.audio.played.clear();
  PlayPointWonBy(false);
  ASSERT_EQ(backend.audio.played.size(), 1u);
  EXPECT_EQ(backend.audio.played[0].clip, "clapping");
  EXPECT_FLOAT_EQ(backend.audio.played[0].volume, 0.5f);

  // Winning the game: the point's sounds, then clapping and hard cheering with the message.
  for (int i = 0; i < 10; ++i) PlayPointWonBy(true);
  ASSERT_TRUE(match->score().isGameWon());
  ASSERT_GE(backend.audio.played.size(), 2u);
  EXPECT_EQ(backend.audio.played.back().clip, "cheeringHard");
  EXPECT_EQ(backend.audio.played[backend.audio.played.size() - 2].clip, "clapping");
}

}  // namespace
}  // namespace netcord::testing

#pragma once
// A match scene reduced to what the referee sees: a table, a ball, two paddles with players
// that only record what they are asked, and the Match object with its headless display.
// Tests play rallies by reporting events as the ball, the table and the players would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/headless_match_display.h"
#include "match/match_controller.h"
#include "physics/ball_controller.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/renderer.h"
#include "players/player_base.h"
#include "support/temp_data_dir.h"

namespace netcord::testing {

class RecordingPlayer : public PlayerBase {
 public:
  std::vector<std::string> calls;
  // Strokes as a player's controller makes them, through the ball.
  using PlayerBase::KickBall;
  using PlayerBase::ServeBall;
  void Start() override { Init(); }
  void StartServe() override { calls.push_back("StartServe"); }
  void ReceiveServe() override { calls.push_back("ReceiveServe"); }
  void OnBecomeActivePlayer() override { calls.push_back("OnBecomeActivePlayer"); }
};

// The scene and its helpers; a test builds one per case (RefereeFixture holds one).
class RefereeScene {
 public:
  static constexpr float kTopY = 4.0f;

  RefereeScene() {
    engine.RegisterScene("MatchScene", [this](Engine& e) { Build(e); });
    engine.LoadSceneNow("MatchScene");
  }
  RefereeScene(const RefereeScene&) = delete;
  RefereeScene& operator=(const RefereeScene&) = delete;

  void Build(Engine& e) {
    GameObject& tableObject = e.CreateObject("Table");
    auto& renderer = tableObject.AddComponent<Renderer>();
    renderer.localBounds = {{0, 0, 0}, {4.0f, kTopY, 7.2f}};
    GameObject& ballObject = e.CreateObject("Ball");
    ballObject.AddComponent<BallController>();
    GameObject& human = e.CreateObject("Paddle");
    human.transform().SetPosition({0, 5.67f, -9});
    humanPlayer = &human.AddComponent<RecordingPlayer>();
    GameObject& ai = e.CreateObject("AIPaddle");
    ai.transform().SetPosition({0, 5.67f, 9});
    aiPlayer = &ai.AddComponent<RecordingPlayer>();
    GameObject& matchObject = e.CreateObject("Match");
    matchObject.AddComponent<AudioSource>();
    match = &matchObject.AddComponent<MatchController>();
    display = matchObject.GetComponent<HeadlessMatchDisplay>();
    match->onPointAwarded.Subscribe([this](const MatchController::PointAwarded& p) {
      points.push_back(p);
      pointTimes.push_back(engine.time());
    });
  }

  GameObject& ball() { return *engine.Find("Ball"); }
  GameObject& humanPaddle() { return *engine.Find("Paddle"); }
  GameObject& aiPaddle() { return *engine.Find("AIPaddle"); }
  GameObject& PaddleOf(bool humanSide) { return humanSide ? humanPaddle() : aiPaddle(); }
  bool HumanServes() const { return match->playerThatServesInCurrentPoint() == &match->player1(); }

  // Runs frames until the serve of the next point is pending.
  void WaitForServe() {
    ASSERT_TRUE(backend.RunUntil([this] { return match->isBallInGame() && match->isServe(); }, 100000))
        << "no serve came";
  }

  void Hit(bool humanSide) { match->OnPlayerHitBall(PaddleOf(humanSide)); }
  // A table contact on one side: negative z is the human's half.
  void BounceAt(float z) {
    ball().transform().SetPosition({0, kTopY, z});
    match->OnBallHitTable();
  }
  void Bounce(bool humanSide) { BounceAt(humanSide ? -3.0f : 3.0f); }
  // The player lets go of the held ball, as a serve does just before its launch.
  void Release() { ball().GetComponent<BallController>()->MakeKinematic(false); }
  // The ball drops to the floor; the referee sees it at its next fixed step.
  void Floor() {
    ball().transform().SetPosition({0, -0.1f, 0});
    backend.RunFrame();
  }

  // Plays one point that the given side wins, whoever serves.
  void PlayPointWonBy(bool humanWins) {
    WaitForServe();
    const bool server = HumanServes();
    Hit(server);
    if (humanWins == server) {
      Bounce(server);
      Bounce(!server);  // a good serve the receiver never reaches
    }
    Floor();
  }

  TempDataDir dataDir{true};  // first: the match's career files go here; offline
  Engine engine;
  HeadlessBackend backend{engine};
  MatchController* match = nullptr;
  HeadlessMatchDisplay* display = nullptr;
  RecordingPlayer* humanPlayer = nullptr;
  RecordingPlayer* aiPlayer = nullptr;
  std::vector<MatchController::PointAwarded> points;
  std::vector<double> pointTimes;
};

class RefereeFixture : public ::testing::Test, public RefereeScene {};

}  // namespace netcord::testing

// The match display on screens of other shapes and sizes, and the line it shows after each
// point.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/referee_fixture.h"
#include "match_ui_fixture.h"
#include "platform/engine/renderer.h"

namespace netcord::testing {
namespace {

struct DisplayPlaces {
  UiRect opponentFlag, opponentScore, playerFlag, you, pauseButton;
};

DisplayPlaces PlacesOf(const MatchUI& ui) {
  return {ui.player2FlagSprite->screenRect(), ui.player2ScoreLabel->screenRect(), ui.player1FlagSprite->screenRect(),
          ui.youLabel->screenRect(), ui.pauseButton->screenRect()};
}

void ExpectSame(const UiRect& a, const UiRect& b, const char* what) {
  EXPECT_FLOAT_EQ(a.x, b.x) << what;
  EXPECT_FLOAT_EQ(a.y, b.y) << what;
  EXPECT_FLOAT_EQ(a.width, b.width) << what;
  EXPECT_FLOAT_EQ(a.height, b.height) << what;
}

void ExpectInside(const UiRect& inner, const UiRect& outer, const std::string& what) {
  EXPECT_GE(inner.x, outer.x) << what;
  EXPECT_GE(inner.y, outer.y) << what;
  EXPECT_LE(inner.right(), outer.right()) << what;
  EXPECT_LE(inner.bottom(), outer.bottom()) << what;
}

// A window shrunk from 1280 x 720 to 1000 x 600 and back, with the fixed margins of a platform
// that reports no insets (51 and 22 pixels at 1280 x 720, 40 and 18 at 1000 x 600; scale 2).
TEST(MatchDisplayShape, AResizedWindowGetsTheWholeDisplayLaidOutAgain) {
  MatchUiScene scene(MatchController::GameModeArcade, std::nullopt, 1280, 720);
  MatchUI& ui = *scene.ui;
  ui.showScore(3, 4);
  const DisplayPlaces before = PlacesOf(ui);
  // Flags 5 logical pixels inside the safe margins, the pause button 5 inside its corner.
  EXPECT_FLOAT_EQ(before.playerFlag.center().x, 51 + (5 + 36) * 2);
  EXPECT_FLOAT_EQ(before.opponentFlag.center().x, 1280 - 51 - (5 + 36) * 2);
  EXPECT_FLOAT_EQ(before.pauseButton.right(), 1280 - 51 - 10);

  scene.engine.screen().width = 1000;
  scene.engine.screen().height = 600;
  scene.backend.RunFrame();
  const DisplayPlaces after = PlacesOf(ui);
  EXPECT_FLOAT_EQ(after.opponentFlag.center().x, 1000 - 40 - (5 + 36) * 2);
  EXPECT_FLOAT_EQ(after.opponentFlag.center().y, 18 + (55 + 24) * 2);
  EXPECT_NEAR(after.opponentScore.center().x, after.opponentFlag.center().x, 0.5f);
  EXPECT_FLOAT_EQ(after.opponentScore.y, after.opponentFlag.bottom() + 10);
  EXPECT_NEAR(after.you.center().x, after.playerFlag.center().x, 0.5f);
  EXPECT_FLOAT_EQ(after.pauseButton.right(), 1000 - 40 - 10);
  EXPECT_FLOAT_EQ(after.pauseButton.bottom(), 600 - 18 - 10);
  const UiRect safe = scene.canvas().safeRect();
  ExpectInside(after.opponentFlag, safe, "opponent's flag");
  ExpectInside(after.opponentScore, safe, "opponent's score");
  ExpectInside(after.pauseButton, safe, "pause button");

  // The pause button answers at its new place, and the overlay comes up in the new centre.
  scene.Tap(*ui.pauseButton);
  EXPECT_EQ(scene.pauses, 1);
  ASSERT_FALSE(ui.pauseMenu->hidden());
  EXPECT_EQ(ui.playButton->screenRect().center(), glm::vec2(500, 300));
  scene.Tap(*ui.playButton);
  EXPECT_EQ(scene.resumes, 1);

  for (int i = 0; i < 20; ++i) scene.backend.RunFrame();  // the tapped buttons have zoomed back
  scene.engine.screen().width = 1280;
  scene.engine.screen().height = 720;
  scene.backend.RunFrame();
  const DisplayPlaces back = PlacesOf(ui);
  ExpectSame(back.opponentFlag, before.opponentFlag, "opponent's flag");
  ExpectSame(back.opponentScore, before.opponentScore, "opponent's score");
  ExpectSame(back.playerFlag, before.playerFlag, "player's flag");
  ExpectSame(back.you, before.you, "You");
  ExpectSame(back.pauseButton, before.pauseButton, "pause button");
}

// The result panel carries the final score above its bar and stays together, centred, when the
// screen changes size while it is up.
TEST(MatchDisplayShape, TheResultPanelShowsTheFinalScoreAndFollowsANewScreenSize) {
  MatchUiScene scene(MatchController::GameModeArcade, std::nullopt, 1280, 720);
  MatchUI& ui = *scene.ui;
  SuccessDialog& panel = *ui.successDialog;
  ui.showScore(11, 7);
  ui.ShowSccessDialog("You Won!", 50, 1, 0.2f, 0.4f, {});
  EXPECT_EQ(panel.finalScore->text(), "Final score: 11 - 7");
  for (int i = 0; i < 40; ++i) scene.backend.RunFrame();  // slid in
  ASSERT_FALSE(panel.hidden());

  auto expectTogether = [&](float screenWidth, float screenHeight) {
    const UiRect box = panel.dialog->screenRect();
    EXPECT_EQ(box.center(), glm::vec2(screenWidth / 2, screenHeight / 2));
    const UiRect bar = panel.progressBck->screenRect();
    const UiRect final = panel.finalScore->screenRect();
    EXPECT_FLOAT_EQ(bar.y, box.y + 125 * 2);
    EXPECT_LE(final.bottom(), bar.y);
    EXPECT_GE(final.y, panel.mainText->screenRect().bottom());
    EXPECT_FLOAT_EQ(panel.score->screenRect().y, bar.bottom() + 5 * 2);
    EXPECT_FLOAT_EQ(panel.coins->screenRect().y, panel.score->screenRect().bottom());
    for (const UiTextInstance* line : {panel.mainText, panel.finalScore, panel.score, panel.coins}) {
      EXPECT_NEAR(line->screenRect().center().x, box.center().x, 0.5f) << line->text();
      ExpectInside(line->screenRect(), box, line->text());
    }
  };
  expectTogether(1280, 720);
  scene.engine.screen().width = 1000;
  scene.engine.screen().height = 600;
  scene.backend.RunFrame();
  expectTogether(1000, 600);
}

// The referee's scene with the real display on its Match object.
class RefereeWithDisplay {
 public:
  RefereeWithDisplay() {
    engine.screen().width = 480;
    engine.screen().height = 320;
    engine.screen().deviceInsets = ScreenInsets{};
    engine.RegisterScene("MatchScene", [this](Engine& e) {
      GameObject& table = e.CreateObject("Table");
      table.AddComponent<Renderer>().localBounds = {{0, 0, 0}, {4.0f, RefereeScene::kTopY, 7.2f}};
      e.CreateObject("Ball").AddComponent<BallController>();
      GameObject& human = e.CreateObject("Paddle");
      human.transform().SetPosition({0, 5.67f, -9});
      human.AddComponent<RecordingPlayer>();
      GameObject& ai = e.CreateObject("AIPaddle");
      ai.transform().SetPosition({0, 5.67f, 9});
      ai.AddComponent<RecordingPlayer>();
      GameObject& match = e.CreateObject("Match");
      match.AddComponent<AudioSource>();
      ui = &match.AddComponent<MatchUI>();
      referee = &match.AddComponent<MatchController>();
    });
    engine.LoadSceneNow("MatchScene");
  }

  void WaitForServe() {
    ASSERT_TRUE(backend.RunUntil([this] { return referee->isBallInGame() && referee->isServe(); }, 100000));
  }
  GameObject& Paddle(bool human) { return *engine.Find(human ? "Paddle" : "AIPaddle"); }
  void Bounce(bool humanSide) {
    engine.Find("Ball")->transform().SetPosition({0, RefereeScene::kTopY, humanSide ? -3.0f : 3.0f});
    referee->OnBallHitTable();
  }
  void Floor() {
    engine.Find("Ball")->transform().SetPosition({0, -0.1f, 0});
    backend.RunFrame();
  }

  TempDataDir dataDir{true};
  Engine engine;
  HeadlessBackend backend{engine};
  MatchUI* ui = nullptr;
  MatchController* referee = nullptr;
};

// Every way a point ends, played through the referee's events: the line says whose point it
// was and why, then goes again before the next serve is struck.
TEST(MatchDisplayShape, AfterEachPointTheDisplaySaysWhoseItWasAndWhy) {
  enum Step { ServerHits, ReceiverHits, ServerSide, ReceiverSide, ToFloor, NetTouch };
  struct Case {
    std::vector<Step> steps;
    const char* winner;
    const char* reason;
  };
  // The player serves the first point.
  const Case cases[] = {
      {{ServerHits, ToFloor}, "Opponent's point", "Out"},
      {{ServerHits, ServerSide, ReceiverSide, ToFloor}, "Your point", "Opponent missed"},
      {{ServerHits, ServerSide, ReceiverSide, ReceiverHits, ServerSide, ToFloor}, "Opponent's point", "You missed"},
      // Into the net and back down on the striker's own side: the net, for either striker.
      {{ServerHits, ServerSide, NetTouch, ServerSide}, "Opponent's point", "Net"},
      {{ServerHits, ServerSide, ReceiverSide, ReceiverHits, NetTouch, ReceiverSide}, "Your point", "Net"},
      // Over the net off its top and long: out, not the net.
      {{ServerHits, ServerSide, NetTouch, ToFloor}, "Opponent's point", "Out"},
      {{ServerHits, ReceiverSide, ReceiverSide}, "Your point", "Double bounce"},
      {{ServerHits, ReceiverHits}, "Your point", "Hit before the bounce"},
      {{ServerHits, ServerSide, ReceiverSide, ReceiverHits, ServerSide, ServerSide}, "Opponent's point",
       "Double bounce"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.winner) + ": " + c.reason);
    RefereeWithDisplay scene;
    MatchUI& ui = *scene.ui;
    scene.WaitForServe();
    ASSERT_EQ(scene.referee->playerThatServesInCurrentPoint(), &scene.referee->player1());
    EXPECT_TRUE(ui.pointWinnerLabel->hidden());
    for (Step step : c.steps) {
      switch (step) {
        case ServerHits: scene.referee->OnPlayerHitBall(scene.Paddle(true)); break;
        case ReceiverHits: scene.referee->OnPlayerHitBall(scene.Paddle(false)); break;
        case ServerSide: scene.Bounce(true); break;
        case ReceiverSide: scene.Bounce(false); break;
        case ToFloor: scene.Floor(); break;
        case NetTouch: scene.engine.Find("Ball")->GetComponent<BallController>()->touchedNet = true; break;
      }
    }
    ASSERT_FALSE(ui.pointWinnerLabel->hidden());
    EXPECT_FALSE(ui.pointReasonLabel->hidden());
    EXPECT_EQ(ui.pointWinnerLabel->text(), c.winner);
    EXPECT_EQ(ui.pointReasonLabel->text(), c.reason);
    // Over the sky between the flags: above both flags' bottoms, clear of either flag.
    const UiRect line = ui.pointWinnerLabel->screenRect();
    EXPECT_LT(line.bottom(), ui.player1FlagSprite->screenRect().bottom());
    EXPECT_GT(line.x, ui.player1FlagSprite->screenRect().right());
    EXPECT_LT(line.right(), ui.player2FlagSprite->screenRect().x);

    const double shownAt = scene.engine.time();
    ASSERT_TRUE(scene.backend.RunUntil([&] { return ui.pointWinnerLabel->hidden(); }, 1000));
    EXPECT_NEAR(scene.engine.time() - shownAt, MatchUI::kPointLineSeconds + 0.3, 0.1);
    EXPECT_TRUE(ui.pointReasonLabel->hidden());
  }
}

}  // namespace
}  // namespace netcord::testing

/*
 * Drives the match display frame by frame on a headless engine and compares what it shows with
 * places, times and texts worked out by hand. All tests but one build a MatchUiScene, call the
 * display or tap its buttons, run frames, and then read rectangles, texts and the fixture's counts
 * of pauses, resumes and rate completions. Input reaches the display when a frame runs, so a tap
 * or back key is followed by checks only after its frames. Loading another scene leaves the
 * display pointer stale, so after that only the engine and the counters are read. The remaining
 * test plays the real match scene, where the referee and the game clock react to the display.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "localisation/game_texts.h"
#include "match/match_scene.h"
#include "match_ui_fixture.h"
#include "platform/toolkit/ui_progress_bar.h"

namespace netcord::testing {
namespace {

using M = MatchController;
constexpr float kFrame = 2.0f / 60.0f;  // game seconds per headless frame at time scale 2

// Null counts as not visible, so a negative check passes for a button that was never made as well
// as for a hidden one, while a positive check needs it to exist.
bool Visible(const UiObject* o) { return o && !o->hidden(); }

TEST(MatchUi, FlagsSitInTheTopCornersWithTheScoresCentredUnderThem) {
  for (const int s : {1, 2}) {
    SCOPED_TRACE(s);
    MatchUiScene scene(M::GameModeArcade, s);
    MatchUI& ui = *scene.ui;
    // 72 x 48 flags shrunk to 0.75 about their centres: 54 x 36, centres 36 and 24 in from the corner
    // (logical pixels; the screen has s times as many).
    const UiRect left = ui.player1FlagSprite->screenRect();
    const UiRect right = ui.player2FlagSprite->screenRect();
    // Shrinking about the centre leaves the centre where the full 72 x 48 flag has it: (41, 79) at
    // scale 1 and (82, 158) at scale 2. The right flag mirrors it at 480 - 41 = 439.
    EXPECT_EQ(left.center(), glm::vec2(5 + 36, 55 + 24) * float(s));
    EXPECT_EQ(right.center(), glm::vec2(480 - 5 - 36, 55 + 24) * float(s));
    EXPECT_FLOAT_EQ(left.width, 54.0f * s);
    // These pairs (0-12, 7-5, 10-2, 11-1) mix one and two digits on both sides, so a label has to
    // be centred again whenever its text changes width.
    for (int p1 : {0, 7, 10, 11}) {
      ui.showScore(p1, 12 - p1);
      EXPECT_EQ(ui.player1ScoreLabel->text(), std::to_string(p1));
      EXPECT_EQ(ui.player2ScoreLabel->text(), std::to_string(12 - p1));
      for (auto [flag, label] : {std::pair{left, ui.player1ScoreLabel.get()}, {right, ui.player2ScoreLabel.get()}}) {
        const UiRect text = label->screenRect();
        EXPECT_NEAR(text.center().x, flag.center().x, 0.5f * s) << label->text();
        // The flag is 36 high after shrinking, so at scale 1 its bottom is 79 + 18 = 97 and the
        // text starts at 102.
        EXPECT_FLOAT_EQ(text.y, flag.bottom() + 5.0f * s);
      }
    }
  }
}

TEST(MatchUi, AMessageUnfoldsAboveTheCentreAndCompletesAfterItsWholeAnimation) {
  for (const int s : {1, 2}) {
    SCOPED_TRACE(s);
    MatchUiScene scene(M::GameModeArcade, s);
    MatchUI& ui = *scene.ui;
    UiSprite& sprite = *ui.MessageSprite(MatchMessage::ChangeService);
    const double calledAt = scene.engine.time();
    double completedAt = -1.0, shownAt = -1.0;
    float firstScaleY = -1.0f, maxScaleY = 0.0f;
    ui.showMessage(MatchMessage::ChangeService, [&] { completedAt = scene.engine.time(); });
    // The limit of 10 game seconds ends the loop when the callback never comes, so the test fails
    // at the assertion below instead of hanging.
    while (completedAt < 0.0 && scene.engine.time() < calledAt + 10.0) {
      scene.backend.RunFrame();
      if (!sprite.hidden()) {
        // Taken on the first visible frame only: the start time and the initial vertical scale
        // belong to that moment, while the largest scale is gathered over the whole run.
        if (shownAt < 0.0) {
          shownAt = scene.engine.time();
          firstScaleY = sprite.localScale().y;
          EXPECT_EQ(sprite.screenRect().center().x, 240.0f * s);
          // Positions count y upwards from the top edge, so places further down are negative:
          // -(160 - 80) = -80 at scale 1. Screen rectangles count y downwards.
          EXPECT_EQ(sprite.position(),
                    glm::vec2(240, -(160 - 80)) * float(s));  // a quarter of the height above the centre
        }
        maxScaleY = std::max(maxScaleY, sprite.localScale().y);
        EXPECT_EQ(sprite.localScale().x, 1.0f);
      }
    }
    ASSERT_GE(completedAt, 0.0) << "onComplete never came";
    // One second passes between the call and the first sight of the message. The slack of 2.5
    // frames is about 0.083 game seconds, since times can be read only at frame ends.
    EXPECT_NEAR(shownAt - calledAt, 1.0, 2.5 * kFrame);
    EXPECT_LT(firstScaleY, 0.2f);  // it starts flat and unfolds
    EXPECT_FLOAT_EQ(maxScaleY, 1.0f);
    EXPECT_NEAR(completedAt - calledAt, MatchDisplay::kMessageSeconds, 2.5 * kFrame);
    EXPECT_TRUE(sprite.hidden());
    // Without a callback the message still runs and hides.
    ui.showMessage(MatchMessage::YouWin, {});
    scene.backend.RunGameSeconds(5.0);
    EXPECT_TRUE(ui.youWinLabel->hidden());
  }
}

// Runs each mode at both scales in a fresh scene, because the tap on the menu button either leaves
// the scene or replaces the overlay with the question.
TEST(MatchUi, ThePauseOverlayOffersRestartOnlyInArcadeAndMenuAsksBeforeLeavingACompetition) {
  struct Case {
    M::GameMode mode;
    bool restart;
    bool asks;
  };
  for (const Case& c : {Case{M::GameModeArcade, true, false}, Case{M::GameModeLeague, false, true},
                        Case{M::GameModeTournament, false, true}})
    for (const int s : {1, 2}) {
      SCOPED_TRACE(c.mode);
      SCOPED_TRACE(s);
      MatchUiScene scene(c.mode, s);
      MatchUI& ui = *scene.ui;
      EXPECT_TRUE(ui.pauseMenu->hidden());
      EXPECT_FALSE(Visible(ui.playButton));
      ui.showPauseMenu();
      EXPECT_EQ(scene.pauses, 1);
      EXPECT_TRUE(Visible(ui.playButton));
      EXPECT_TRUE(Visible(ui.menuButton));
      EXPECT_EQ(Visible(ui.restartButton), c.restart);
      const UiRect play = ui.playButton->screenRect();
      EXPECT_EQ(play.center(), glm::vec2(240, 160) * float(s));
      // The play button holds the exact centre and its neighbours stand 10 logical pixels off
      // either side, so a missing restart button does not shift the others.
      EXPECT_FLOAT_EQ(ui.menuButton->screenRect().x, play.right() + 10.0f * s);
      EXPECT_FLOAT_EQ(ui.menuButton->screenRect().center().y, 160.0f * s);
      if (c.restart) {
        EXPECT_FLOAT_EQ(ui.restartButton->screenRect().right(), play.x - 10.0f * s);
      }

      scene.Tap(*ui.menuButton);
      if (c.asks) {
        EXPECT_EQ(scene.engine.sceneName(), "Display");
        EXPECT_TRUE(ui.pauseMenu->hidden());
        EXPECT_FALSE(ui.dialog->hidden());
        EXPECT_EQ(ui.dialog->text()->text(), Texts::Get("MatchLeaveQuestion"));
        EXPECT_TRUE(Visible(ui.dialog->yes()) && Visible(ui.dialog->cancel()));
        EXPECT_EQ(scene.resumes, 0);  // the clock stays stopped while the question is up
        // The back key still asks for the pause, but puts no overlay under the question.
        scene.PressBack();
        EXPECT_EQ(scene.pauses, 2);
        EXPECT_TRUE(ui.pauseMenu->hidden());
      } else {
        // The display went away with its scene, so this branch asks the engine alone.
        EXPECT_EQ(scene.engine.sceneName(), "MenuScene");
      }
    }
  // Restart plays the same match again.
  MatchUiScene arcade;
  arcade.ui->showPauseMenu();
  arcade.Tap(*arcade.ui->restartButton);
  EXPECT_EQ(arcade.engine.sceneName(), "MatchScene");
}

// Both answers raise one resume, so a listener that stopped the clock for the pause gets it
// running again even when the match is being left.
TEST(MatchUi, TheLeaveQuestionResumesOnCancelAndGoesToTheMenuOnConfirm) {
  for (bool confirm : {false, true}) {
    SCOPED_TRACE(confirm);
    MatchUiScene scene(M::GameModeLeague);
    MatchUI& ui = *scene.ui;
    ui.showPauseMenu();
    scene.Tap(*ui.menuButton);
    ASSERT_FALSE(ui.dialog->hidden());
    scene.Tap(confirm ? *ui.dialog->yes() : *ui.dialog->cancel());
    EXPECT_EQ(scene.resumes, 1);
    if (confirm) {
      // The counters live in the fixture and outlast the scene change, but ui now refers to a
      // display of the old scene; its widgets are read only in the cancel branch.
      EXPECT_EQ(scene.engine.sceneName(), "MenuScene");
    } else {
      EXPECT_EQ(scene.engine.sceneName(), "Display");
      EXPECT_TRUE(ui.dialog->hidden());
      EXPECT_TRUE(ui.pauseMenu->hidden());
      EXPECT_FALSE(Visible(ui.dialog->yes()));
    }
  }
}

TEST(MatchUi, TheBackKeyPausesEveryTimeAndThePauseButtonToggles) {
  MatchUiScene scene;
  MatchUI& ui = *scene.ui;
  scene.PressBack();
  scene.PressBack();
  // The back key is no toggle: the second press raises another pause and leaves the overlay open,
  // so whoever listens to onPause must accept it repeatedly.
  EXPECT_EQ(scene.pauses, 2);
  EXPECT_FALSE(ui.pauseMenu->hidden());
  EXPECT_EQ(scene.resumes, 0);

  // The pause button sits in the bottom-right corner and closes the open overlay.
  const UiRect button = ui.pauseButton->screenRect();
  EXPECT_FLOAT_EQ(button.right(), 480.0f - 5.0f);
  EXPECT_FLOAT_EQ(button.bottom(), 320.0f - 5.0f);
  scene.Tap(*ui.pauseButton);
  EXPECT_TRUE(ui.pauseMenu->hidden());
  EXPECT_EQ(scene.resumes, 1);
  scene.Tap(*ui.pauseButton);
  EXPECT_FALSE(ui.pauseMenu->hidden());
  // Two pauses came from the back key and the third from the button. The two resumes counted below
  // come from the pause button closing the overlay and from the play button.
  EXPECT_EQ(scene.pauses, 3);
  scene.Tap(*ui.playButton);
  EXPECT_TRUE(ui.pauseMenu->hidden());
  EXPECT_EQ(scene.resumes, 2);
  // Hiding the overlay never hides the pause button.
  EXPECT_TRUE(Visible(ui.pauseButton));
}

TEST(MatchUi, TheRatingPromptAsksOnlyWhenAllowedAndOnlyUntilAccepted) {
  {
    // The inner block ends the first RateConfig before the second is made. Its destructor
    // overrides the asset directory again and unloads the config, which would undo the second
    // one's setup if it ran later.
    MatchUiScene scene;
    RateConfig config(false);
    scene.ui->showRateLayer();
    EXPECT_EQ(scene.rateCompletes, 1);
    EXPECT_EQ(scene.pauses, 0);
    EXPECT_TRUE(scene.ui->rateLayer->hidden());
  }
  MatchUiScene scene;
  RateConfig config(true);
  MatchUI& ui = *scene.ui;
  RateAppLayer& prompt = *ui.rateLayer;
  // The overlay is opened first to show that the prompt takes its place instead of lying on top of
  // it.
  ui.showPauseMenu();
  // "Later" has to be answered first: once the rating is accepted, showRateLayer completes without
  // showing the prompt, and the second pass would have nothing to tap.
  for (bool answerRate : {false, true}) {
    SCOPED_TRACE(answerRate);
    // Opening the overlay has already raised a pause, and the second pass inherits those of the
    // first, so only the change across the call is compared.
    const int pausesBefore = scene.pauses;
    ui.showRateLayer();
    EXPECT_EQ(scene.pauses, pausesBefore + 1);
    EXPECT_TRUE(ui.pauseMenu->hidden());
    EXPECT_FALSE(prompt.hidden());
    EXPECT_FALSE(prompt.text->hidden());
    // Any of the prompt's texts will do; the test does not depend on which one is picked.
    EXPECT_NE(std::find(prompt.rateTexts.begin(), prompt.rateTexts.end(), prompt.text->text()), prompt.rateTexts.end());
    // Showing the prompt completes nothing. The count rises with the answer, so it is still 0 in
    // the first pass and 1 in the second.
    EXPECT_EQ(scene.rateCompletes, answerRate ? 1 : 0);
    scene.PressBack();  // no overlay under the prompt
    EXPECT_TRUE(ui.pauseMenu->hidden());
    const int resumesBefore = scene.resumes;
    scene.Tap(answerRate ? *prompt.rate : *prompt.later);
    EXPECT_EQ(scene.resumes, resumesBefore + 1);
    EXPECT_TRUE(prompt.hidden());
    EXPECT_TRUE(prompt.text->hidden());
    EXPECT_EQ(ui.rateShownAndAccepted, answerRate);
  }
  EXPECT_EQ(scene.rateCompletes, 2);
  // Accepted once: the next call completes at once, without pausing.
  const int pausesBefore = scene.pauses;
  ui.showRateLayer();
  EXPECT_EQ(scene.rateCompletes, 3);
  EXPECT_EQ(scene.pauses, pausesBefore);
  EXPECT_TRUE(prompt.hidden());
}

// The timeline in game seconds: slide in from 0 to 0.5, stand until 2.5, fill the bar until 3.5,
// stand until 7.5, slide out and complete at 8.
TEST(MatchUi, TheResultPanelSlidesInFillsTheBarFromStartToEndAndSlidesOut) {
  struct Case {
    float start, end;
  };
  // The second case starts and ends full, so the bar must hold still while the panel goes through
  // the same timeline.
  for (const Case& c : {Case{0.2f, 0.6f}, Case{1.0f, 1.0f}}) {
    SCOPED_TRACE(c.start);
    MatchUiScene scene;
    MatchUI& ui = *scene.ui;
    SuccessDialog& panel = *ui.successDialog;
    EXPECT_TRUE(panel.hidden());
    const double calledAt = scene.engine.time();
    double completedAt = -1.0;
    ui.ShowSccessDialog("You Won!", 75, 1, c.start, c.end, [&] { completedAt = scene.engine.time(); });
    EXPECT_EQ(panel.mainText->text(), "You Won!");
    EXPECT_EQ(panel.score->text(), "Score: +75");
    EXPECT_EQ(panel.coins->text(), "Coins: +1");
    EXPECT_FLOAT_EQ(panel.progress->value(), c.start);

    std::vector<float> values;
    bool sawBelow = false;
    double inPlaceAt = -1.0;
    // The panel's height over its place in screen heights, half way through each slide: coming in
    // with an exponential ease-out it is nearly there; going out with a back ease-in it first
    // rises a little above its place.
    const float H = scene.engine.System<UiCanvas>().screenHeight();
    // Both start values lie outside the ranges accepted below, so a sample that was never taken
    // fails the test.
    float midIn = 1.0f, midOut = -1.0f;
    bool sampledIn = false, sampledOut = false;
    while (completedAt < 0.0 && scene.engine.time() < calledAt + 12.0) {
      scene.backend.RunFrame();
      values.push_back(panel.progress->value());
      const double t = scene.engine.time() - calledAt;
      // Sampled once, a frame after the middle of the slide. At half time an exponential ease-out
      // has 2^-5, about 0.03, of its way left, hence the window from -0.07 to 0.
      if (!sampledIn && t >= 0.25 + kFrame) {
        sampledIn = true;
        midIn = panel.localPosition().y / H;
      }
      // At half time the usual back ease-in stands at 0.25 * (2.70158 * 0.5 - 1.70158), about
      // -0.088, that is above its place; a frame later it is near -0.055. Both fit the window from
      // 0.04 to 0.11.
      if (!sampledOut && t >= 7.75 + kFrame) {
        sampledOut = true;
        midOut = panel.localPosition().y / H;
      }
      if (!panel.hidden() && panel.localPosition().y < -100.0f && t < 0.3) sawBelow = true;
      // The comparison is exact, so being close does not count: the slide has to end on precisely
      // zero.
      if (inPlaceAt < 0.0 && panel.localPosition() == glm::vec2(0.0f)) inPlaceAt = t;
      // Nothing moves on the bar before the panel has stood for its 2.5 seconds; then it fills
      // over 1 second.
      if (t < 2.5) {
        EXPECT_FLOAT_EQ(panel.progress->value(), c.start);
      }
      if (t > 3.5 + 2.5 * kFrame) {
        EXPECT_FLOAT_EQ(panel.progress->value(), c.end);
      }
    }
    ASSERT_GE(completedAt, 0.0);
    EXPECT_TRUE(sawBelow);
    EXPECT_GT(midIn, -0.07f);
    EXPECT_LT(midIn, 0.0f);
    EXPECT_GT(midOut, 0.04f);
    EXPECT_LT(midOut, 0.11f);
    EXPECT_NEAR(inPlaceAt, 0.5, 2.5 * kFrame);
    EXPECT_NEAR(completedAt - calledAt, 8.0, 2.5 * kFrame);
    EXPECT_TRUE(panel.hidden());
    EXPECT_FALSE(ui.inProgressAnimation);
    // Between 2.5 and 3.5 seconds no exact value is checked; the bar just must not run backwards
    // on its way to the end value.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_FLOAT_EQ(values.back(), c.end);
    if (c.start == c.end) {
      EXPECT_TRUE(std::all_of(values.begin(), values.end(), [&](float v) { return v == c.start; }));
    }
  }
}

TEST(MatchUi, TheHintPlaysOnceThroughAndIgnoresASecondStart) {
  for (const int s : {1, 2}) {
    SCOPED_TRACE(s);
    MatchUiScene scene(M::GameModeArcade, s);
    MatchUI& ui = *scene.ui;
    // The ball's top-left at 25 % across and 40 % down; the 56 x 72 paddle half its height
    // under it, centred; the hand on its handle (logical pixels).
    const glm::vec2 ballAt = glm::vec2(120, -128) * float(s),
                    paddleAt = glm::vec2(132 - 28, -(128 + 24 + 36)) * float(s),
                    handAt = glm::vec2(104 + 0.4f * 56, -(188 + 18)) * float(s);
    // At scale 1 these are (120, -128), (104, -188) and (126.4, -206). The 132 is the ball's left
    // edge plus half its width of 24, and 28 is half the paddle's width.
    EXPECT_EQ(ui.ballIdlePosition, ballAt);
    EXPECT_EQ(ui.paddleIdlePosition, paddleAt);
    EXPECT_EQ(ui.handIdlePosition, handAt);
    EXPECT_FALSE(Visible(ui.ball.get()) || Visible(ui.paddle.get()) || Visible(ui.hand.get()));

    ui.showTutorial();
    EXPECT_TRUE(ui.inTutorial);
    scene.backend.RunFrames(2);
    EXPECT_TRUE(Visible(ui.ball.get()) && Visible(ui.paddle.get()) && Visible(ui.hand.get()));
    scene.backend.RunGameSeconds(1.5);
    const glm::vec2 paddleMidway = ui.paddle->position();
    EXPECT_GT(paddleMidway.y, paddleAt.y);
    // Called while the paddle is already rising: a restart would drop it back to its idle place,
    // which the height check two lines on would catch.
    ui.showTutorial();  // changes nothing: no restart from the idle places
    scene.backend.RunFrames(2);
    EXPECT_GE(ui.paddle->position().y, paddleMidway.y);
    EXPECT_FLOAT_EQ(ui.hand->alpha(), 0.8f);
    scene.backend.RunGameSeconds(0.6);
    // The stroke: the paddle rises 10 pixels past the ball's top, the hand with it.
    EXPECT_FLOAT_EQ(ui.paddle->position().y, ballAt.y + 10.0f * s);
    // The hand stays 18 logical pixels below the paddle's position throughout the stroke, the same
    // offset as at rest.
    EXPECT_FLOAT_EQ(ui.hand->position().y - ui.paddle->position().y, handAt.y - paddleAt.y);
    scene.backend.RunGameSeconds(1.6);
    EXPECT_FALSE(ui.inTutorial);
    EXPECT_FALSE(Visible(ui.ball.get()) || Visible(ui.paddle.get()) || Visible(ui.hand.get()));
    EXPECT_LE(ui.ball->screenRect().bottom(), 0.0f);  // flew off the top

    // Hidden early (the player hit the ball), it can start again from the idle places.
    ui.showTutorial();
    scene.backend.RunGameSeconds(1.2);
    ui.hideTutorial();
    EXPECT_FALSE(ui.inTutorial);
    ui.showTutorial();
    scene.backend.RunFrames(2);
    EXPECT_EQ(ui.paddle->position(), paddleAt);
    // A run lasts between about 3.07 and 3.67 seconds, as the checks here show. The hidden run
    // began 1.2 seconds earlier, so an end left over from it would fall within this wait and clear
    // inTutorial too soon.
    scene.backend.RunGameSeconds(3.0);  // the first run's end does not cut the second short
    EXPECT_TRUE(ui.inTutorial);
    scene.backend.RunGameSeconds(0.6);
    EXPECT_FALSE(ui.inTutorial);
  }
}

// The real match scene with this display: the referee picks it up and the clock follows it.
TEST(MatchUi, TheMatchSceneRunsOnTheDisplayAndItsPauseStopsTheClock) {
  TempDataDir data;
  Engine engine;
  engine.screen().width = 480;
  engine.screen().height = 320;
  HeadlessBackend backend(engine);
  bool back = false;
  backend.script = [&](Engine&, Input& input) {
    if (back) input.PressKey(Key::Escape);
    back = false;
  };
  // Set before the scene loads, as the fixture does. The parameters are static, so they are
  // cleared by hand at the end, where the fixture would use its destructor.
  M::SetInitParameters({3, 4, PlayerInventory::EasyModeItem, M::GameModeArcade});
  RegisterMatchScene(engine, AddMatchUI);
  ASSERT_TRUE(engine.LoadSceneNow("MatchScene"));
  backend.RunFrame();
  M* match = M::Find(engine);
  ASSERT_NE(match, nullptr);
  // The referee holds the display through a more general type; the cast proves that it picked up
  // this display and gives access to its widgets.
  auto* ui = dynamic_cast<MatchUI*>(match->ui());
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(ui->initialised());
  EXPECT_EQ(ui->player1FlagSprite->frame()->name, "great-britan-flag.png");
  ASSERT_TRUE(backend.RunUntil([&] { return !ui->gameStartLabel->hidden(); }, 200));
  ASSERT_TRUE(backend.RunUntil([&] { return match->isBallInGame(); }, 1000)) << "no serve after the start message";
  back = true;
  backend.RunFrame();
  EXPECT_EQ(engine.timeScale(), 0.0f);
  EXPECT_TRUE(match->IsPaused());
  EXPECT_FALSE(ui->pauseMenu->hidden());
  // This test's script feeds only the back key and no pointer, so the button's event is raised
  // directly instead of being tapped.
  ui->playButton->onTouchUpInside.Raise(*ui->playButton);
  EXPECT_EQ(engine.timeScale(), 2.0f);
  M::ClearInitParameters();
}

TEST(MatchUi, TheFirstHintSaysHowToServeAndHitOnce) {
  MatchUiScene scene(M::GameModeArcade, 2);
  MatchUI& ui = *scene.ui;
  EXPECT_TRUE(ui.hintText->hidden());
  ui.showTutorial();
  scene.backend.RunFrames(3);
  ASSERT_FALSE(ui.hintText->hidden());
  // Only this sentence is looked for, so the hint may carry more words around it.
  EXPECT_NE(ui.hintText->text().find("Hold behind the ball, then flick up to serve"), std::string::npos);
  const UiRect r = ui.hintText->screenRect();
  EXPECT_GE(r.y, 0.0f);
  // At scale 2 the screen is 960 x 640 pixels, which puts the middle at 480 and the bottom edge at
  // 640.
  EXPECT_LE(r.bottom(), 640.0f);
  EXPECT_NEAR(r.center().x, 480.0f, 1.0f);
  ui.hideTutorial();
  EXPECT_TRUE(ui.hintText->hidden());
  // The next hint runs without the words.
  ui.showTutorial();
  scene.backend.RunFrames(3);
  EXPECT_TRUE(ui.hintText->hidden());
}

}  // namespace
}  // namespace netcord::testing

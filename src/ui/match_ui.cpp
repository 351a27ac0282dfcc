#include "ui/match_ui.h"

#include <algorithm>

#include "localisation/game_texts.h"
#include "match/records/game_constants.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_toolkit.h"
#include "services/config_base.h"

namespace netcord {

namespace {
constexpr float kFlagTop = 55.0f;    // logical pixels from the screen's top edge to the flags
constexpr float kFlagSide = 5.0f;    // logical pixels from the screen's side edges
constexpr float kFlagScale = 0.75f;
constexpr float kScoreBelowFlag = 5.0f;  // logical pixels
constexpr float kButtonGap = 10.0f;      // logical pixels between the pause overlay's buttons
constexpr float kLabelGap = 2.0f;        // logical pixels from a pause button to its name under it
constexpr float kPauseTitleGap = 12.0f;  // logical pixels from "Paused" to the buttons under it
constexpr glm::vec4 kPauseShadeColor{0.0f, 0.0f, 0.0f, 0.5f};
// Logical pixels the pause button keeps from the screen's corner, as the flags do: flush in the
// corner its rim and shadow were cut off.
constexpr float kPauseButtonMargin = 5.0f;
// The line after each point: logical pixels from the top, between the flags, over the sky.
constexpr float kPointLineTop = 12.0f;
constexpr float kPointLineGap = 2.0f;   // logical pixels between the winner and the reason
constexpr float kPointLineFade = 0.3f;  // game seconds
constexpr glm::vec4 kPlayerColor{1.0f, 0.85f, 0.25f, 1.0f};  // the player's own lines
constexpr glm::vec4 kOpponentColor{1.0f, 1.0f, 1.0f, 1.0f};

// Message animation, game seconds.
constexpr float kMessageDelay = 1.0f;
constexpr float kMessageFold = 0.4f;
constexpr float kMessageHold = 3.4f;  // from the start of the unfolding to the start of the folding

// Result sequence, game seconds.
constexpr float kPanelSlide = 0.5f;
constexpr float kPanelBeforeProgress = 2.5f;
constexpr float kPanelAfterProgress = 5.0f;
constexpr float kProgressSeconds = 1.0f;

// Hint sequence, game seconds.
constexpr float kHandFade = 1.0f;
constexpr float kHandAlpha = 0.8f;
constexpr float kPaddleRise = 1.0f;
constexpr float kBallFlight = 1.5f;
constexpr float kPaddleOvershoot = 10.0f;  // logical pixels the paddle rises past the ball's top
constexpr float kHintTextBottom = 40.0f;   // logical pixels from the screen's bottom edge to the hint's words

std::unique_ptr<UiSprite> HiddenSprite(UiToolkit& toolkit, const char* name) {
  auto sprite = toolkit.AddSprite(name);
  sprite->SetHidden(true);
  return sprite;
}
}  // namespace

void AddMatchUI(GameObject& match) { match.AddComponent<MatchUI>(); }

void AddUndrawnMatchUI(GameObject& match) { match.AddComponent<MatchUI>().drawn = false; }

std::string MatchUI::PointReasonText(PointReason reason, bool humanWon, bool net) {
  switch (reason) {
    case PointReason::BallOut: return Texts::Get(net ? "PointNet" : "PointOut");
    case PointReason::MissedReturn: return Texts::Get(humanWon ? "PointOpponentMissed" : "PointYouMissed");
    case PointReason::DoubleBounce: return Texts::Get("PointDoubleBounce");
    case PointReason::HitBeforeBounce: return Texts::Get("PointHitBeforeBounce");
  }
  return "";
}

std::string MatchUI::PointWinnerText(bool humanWon) {
  return Texts::Get(humanWon ? "PointYours" : "PointOpponents");
}

UiSprite* MatchUI::MessageSprite(MatchMessage message) const {
  switch (message) {
    case MatchMessage::GameStart: return gameStartLabel.get();
    case MatchMessage::ChangeService: return changeServiceLabel.get();
    case MatchMessage::YouWin: return youWinLabel.get();
    case MatchMessage::YouLose: return youLoseLabel.get();
  }
  return nullptr;
}

void MatchUI::Init(int player1Flag, int player2Flag) {
  if (canvas_) return;  // built once per scene
  UiCanvas& ui = engine().System<UiCanvas>();
  canvas_ = &ui;
  if (!drawn) ui.SetDrawn(false);
  gameMode_ = MatchController::InitParameters().gameMode;

  FindAtlases(ui);
  font.emplace(*fonts, "futura-32", "futura-32.png");

  player1ScoreLabel = font->AddTextInstance("0", 0, 0, 1.0f, 1, glm::vec4(1.0f), UiTextAlignMode::Left,
                                            UiTextVerticalAlignMode::Top);

  dialog = std::make_unique<DialogLayer>(ui);
  dialog->Init(*fonts, *sprites, std::nullopt, DialogLayer::Style::YesNo);
  dialog->SetHidden(true);
  dialog->onDialogDone.Subscribe([this](bool success) {
    dialog->SetHidden(true);
    HidePauseMenuAndResume();
    if (success) engine().LoadScene("MenuScene");
  });

  player2ScoreLabel = font->AddTextInstance("0", 0, 0, 1.0f, 1, glm::vec4(1.0f), UiTextAlignMode::Right,
                                            UiTextVerticalAlignMode::Top);

  gameStartLabel = HiddenSprite(*sprites2, "game-start.png");
  youWinLabel = HiddenSprite(*sprites2, "you-win.png");
  youLoseLabel = HiddenSprite(*sprites2, "you-lose.png");
  changeServiceLabel = HiddenSprite(*sprites2, "change-service.png");
  letLabel = HiddenSprite(*sprites2, "let.png");

  BuildFlag(player1Flag, false, player1FlagSprite, *player1ScoreLabel);
  BuildFlag(player2Flag, true, player2FlagSprite, *player2ScoreLabel);

  // "You" hangs under the player's score.
  smallFont.emplace(*fonts, "futura-19", "futura-19.png");
  youLabel = smallFont->AddTextInstance(Texts::Get("MatchYou"), 0, 0, 1.0f, 1, kPlayerColor, UiTextAlignMode::Center,
                                        UiTextVerticalAlignMode::Top);
  youLabel->SetParent(player1ScoreLabel.get());
  UiAnchorInfo under;
  under.parentX = under.originX = UiXAnchor::Center;
  under.parentY = UiYAnchor::Bottom;
  under.originY = UiYAnchor::Top;
  youLabel->SetAnchor(under);

  // Whose point and why, hidden until a point ends.
  lineFont.emplace(*fonts, "futura-25", "futura-25.png");
  pointWinnerLabel = lineFont->AddTextInstance("", 0, 0, 1.0f, 1, kOpponentColor, UiTextAlignMode::Center,
                                               UiTextVerticalAlignMode::Top);
  pointWinnerLabel->PixelsFromTop(kPointLineTop);
  pointWinnerLabel->SetHidden(true);
  pointReasonLabel = smallFont->AddTextInstance("", 0, 0, 1.0f, 1, kOpponentColor, UiTextAlignMode::Center,
                                                UiTextVerticalAlignMode::Top);
  pointReasonLabel->SetParent(pointWinnerLabel.get());
  UiAnchorInfo reasonUnder = under;
  reasonUnder.offsetY = kPointLineGap;
  pointReasonLabel->SetAnchor(reasonUnder);
  pointReasonLabel->SetHidden(true);
  // The referee on this object tells every point; a display without one (tests of the display
  // alone) shows none. Both live and go with the same object.
  controller_ = MatchController::Find(engine());
  if (controller_) {
    pointSubscription_ = controller_->onPointAwarded.Subscribe(
        [this](const MatchController::PointAwarded& point) { showPointReason(point.humanWon, point.reason, point.net); });
  }

  BuildPauseMenu();

  // The pause button stands in a layer of its own that is never hidden.
  pauseButtonLayer = std::make_unique<LayerBase>(ui);
  pauseButton = &pauseButtonLayer->Own(
      TqZoomButton::create(*sprites2, "pause-button.png", "pause-button.png", 0, 0));
  pauseButton->PixelsFromBottomRight(kPauseButtonMargin, kPauseButtonMargin);
  pauseButton->onTouchUpInside.Subscribe([this](UiButton&) {
    if (pauseMenu->hidden()) {
      showPauseMenu();
    } else {
      HidePauseMenuAndResume();
    }
  });

  BuildTutorial();
  // The canvas lays anchored objects out again when the screen changes size; the hint is
  // placed by hand, against the ball.
  layoutSubscription_ = ui.onLayout.Subscribe([this] {
    PlaceTutorial();
    CoverTheScreen(*pauseShade, *canvas_);
  });

  rateLayer = std::make_unique<RateAppLayer>(ui);
  rateLayer->Init(*fonts, *sprites);
  rateLayer->SetHidden(true);
  rateLayer->onDialogDone.Subscribe([this](bool success) {
    onResume.Raise();
    rateLayer->SetHidden(true);
    onRateComplete.Raise();
    if (success) rateShownAndAccepted = true;
  });

  successDialog = std::make_unique<SuccessDialog>(ui);
  successDialog->Init(*sprites, *sprites2, *fonts);
  successDialog->SetHidden(true);
}

void MatchUI::BuildFlag(int flag, bool rightSide, std::unique_ptr<UiSprite>& sprite, UiTextInstance& score) {
  sprite = sprites->AddSprite(GameConstants::Instance().FlagFilename(flag));
  // Its top corner 55 pixels down and 5 in from the side as drawn unscaled; then it shrinks
  // about its centre, which stays anchored there.
  const float s = float(canvas_->scaleFactor());
  const float halfWidth = sprite->width() * 0.5f / s, halfHeight = sprite->height() * 0.5f / s;
  sprite->Centerize();
  UiAnchorInfo corner;
  corner.parentX = rightSide ? UiXAnchor::Right : UiXAnchor::Left;
  corner.parentY = UiYAnchor::Top;
  corner.originX = UiXAnchor::Center;
  corner.originY = UiYAnchor::Center;
  corner.offsetX = rightSide ? -(kFlagSide + halfWidth) : kFlagSide + halfWidth;
  corner.offsetY = kFlagTop + halfHeight;
  sprite->SetAnchor(corner);
  sprite->SetLocalScale({kFlagScale, kFlagScale});

  // The score hangs under the flag, centred on it.
  score.SetParent(sprite.get());
  UiAnchorInfo anchor;
  anchor.parentX = UiXAnchor::Center;
  anchor.originX = UiXAnchor::Center;
  anchor.parentY = UiYAnchor::Bottom;
  anchor.originY = UiYAnchor::Top;
  anchor.offsetY = kScoreBelowFlag;
  score.SetAnchor(anchor);
}

void MatchUI::BuildPauseMenu() {
  UiCanvas& ui = *canvas_;
  const float s = float(ui.scaleFactor());
  pauseMenu = std::make_unique<LayerBase>(ui);
  pauseMenu->BeginUpdates();
  // The match behind the overlay, dimmed: over the flags and scores, under the buttons.
  pauseShade = &pauseMenu->Own(sprites->AddSprite("shade.png"));
  pauseShade->SetColor(kPauseShadeColor);
  CoverTheScreen(*pauseShade, ui);

  playButton = &pauseMenu->Own(TqZoomButton::create(*sprites2, "play-button.png", "play-button.png", 0, 0));
  playButton->PositionCenter();
  playButton->onTouchUpInside.Subscribe([this](UiButton&) { HidePauseMenuAndResume(); });

  if (gameMode_ == MatchController::GameModeArcade) {
    restartButton =
        &pauseMenu->Own(TqZoomButton::create(*sprites2, "restart-button.png", "restart-button.png", 0, 0));
    restartButton->PixelsFromCenter(0.0f, -((restartButton->width() + playButton->width()) * 0.5f / s + kButtonGap));
    restartButton->onTouchUpInside.Subscribe([this](UiButton&) { engine().LoadScene("MatchScene"); });
  }

  menuButton = &pauseMenu->Own(TqZoomButton::create(*sprites2, "menu-button.png", "menu-button.png", 0, 0));
  menuButton->PixelsFromCenter(0.0f, (playButton->width() + menuButton->width()) * 0.5f / s + kButtonGap);
  menuButton->onTouchUpInside.Subscribe([this](UiButton&) {
    if (gameMode_ == MatchController::GameModeArcade) {
      engine().LoadScene("MenuScene");
      return;
    }
    // Leaving a league or tournament match costs the game: ask first, with the clock still stopped.
    pauseMenu->SetHidden(true);
    dialog->ShowYesNoWithText(Texts::Get("MatchLeaveQuestion"));
  });

  // "Paused" over the row of buttons, and each button's name under it.
  pauseTitle = &pauseMenu->addChild(font->AddTextInstance(Texts::Get("PauseTitle"), 0, 0, 1.0f, 1, glm::vec4(1.0f),
                                                          UiTextAlignMode::Center, UiTextVerticalAlignMode::Bottom));
  UiAnchorInfo over;
  over.parentX = over.originX = UiXAnchor::Center;
  over.parentY = UiYAnchor::Center;
  over.originY = UiYAnchor::Bottom;
  over.offsetY = -(playButton->height() * 0.5f / s + kPauseTitleGap);
  pauseTitle->SetAnchor(over);
  auto label = [&](TqZoomButton& button, const char* token) -> UiTextInstance& {
    UiTextInstance& text = pauseMenu->addChild(smallFont->AddTextInstance(
        Texts::Get(token), 0, 0, 1.0f, 1, glm::vec4(1.0f), UiTextAlignMode::Center, UiTextVerticalAlignMode::Top));
    UiAnchorInfo under;
    under.parentX = under.originX = UiXAnchor::Center;
    under.parentY = UiYAnchor::Center;
    under.originY = UiYAnchor::Top;
    const UiRect r = button.screenRect();
    const UiRect screen{0.0f, 0.0f, ui.screenWidth(), ui.screenHeight()};
    under.offsetX = (r.center().x - screen.center().x) / s;
    under.offsetY = (r.bottom() - screen.center().y) / s + kLabelGap;
    text.SetAnchor(under);
    text.RefreshPosition();
    return text;
  };
  if (restartButton) restartLabel = &label(*restartButton, "PauseRestart");
  playLabel = &label(*playButton, "PauseResume");
  menuLabel = &label(*menuButton, "PauseMenu");

  // Under the play button's name; shown by showPauseMenu once there is a point to see again.
  replayButton =
      &pauseMenu->Own(TqZoomButton::create(*sprites2, "replay-button.png", "replay-button.png", 0, 0));
  replayButton->PixelsFromCenter(
      (playButton->height() + replayButton->height()) * 0.5f / s + kLabelGap + playLabel->height() / s + kButtonGap,
      0.0f);
  replayButton->onTouchUpInside.Subscribe([this](UiButton&) {
    if (replayLastPoint && pointsPlayed_ > 0) replayLastPoint(pointsPlayed_);
  });
  replayLabel = &label(*replayButton, "PauseReplay");
  pauseMenu->EndUpdates();
  pauseMenu->SetHidden(true);
}

void MatchUI::BuildTutorial() {
  // The words with the first hint: how to serve and how to hit, centred low on the screen.
  hintText = lineFont->AddTextInstance(Texts::Get("HintServe") + "\n" + Texts::Get("HintHit"), 0, 0, 1.0f, 1,
                                       glm::vec4(1.0f), UiTextAlignMode::Center, UiTextVerticalAlignMode::Bottom);
  UiAnchorInfo low;
  low.parentX = low.originX = UiXAnchor::Center;
  low.parentY = low.originY = UiYAnchor::Bottom;
  low.offsetY = -kHintTextBottom;
  hintText->SetAnchor(low);
  hintText->SetHidden(true);
  ball = sprites->AddSprite("ball.png");
  paddle = sprites->AddSprite("paddle.png");
  hand = sprites->AddSprite("hand.png");
  PlaceTutorial();
  ball->SetHidden(true);
  paddle->SetHidden(true);
  hand->SetHidden(true);
}

void MatchUI::PlaceTutorial() {
  // The ball is placed once against the screen and then moved by the hint: no anchor.
  ball->PositionFromTopLeft(0.4f, 0.25f);
  ball->ClearAnchor();

  // Screen rectangles (y down): the paddle's top centre under the ball's bottom centre, the hand
  // on the paddle's handle.
  const UiRect b = ball->screenRect();
  const float pw = paddle->width(), ph = paddle->height();
  const glm::vec2 paddleTopLeft(b.center().x - pw * 0.5f, b.bottom() + distanceFromBall * ph);
  const glm::vec2 handTopLeft = paddleTopLeft + glm::vec2(0.4f * pw, 0.25f * ph);
  paddle->SetPosition({paddleTopLeft.x, -paddleTopLeft.y});
  hand->SetPosition({handTopLeft.x, -handTopLeft.y});

  ballIdlePosition = ball->position();
  paddleIdlePosition = paddle->position();
  handIdlePosition = hand->position();
}

void MatchUI::OnDestroy() {
  // The canvas outlives the scene.
  if (canvas_ && layoutSubscription_ != 0) canvas_->onLayout.Unsubscribe(layoutSubscription_);
  layoutSubscription_ = 0;
}

void MatchUI::showPointReason(bool humanWon, PointReason reason, bool net) {
  if (!initialised()) return;
  const glm::vec4 color = humanWon ? kPlayerColor : kOpponentColor;
  pointWinnerLabel->SetText(PointWinnerText(humanWon));
  pointWinnerLabel->SetColor(color);
  pointWinnerLabel->RefreshPosition();
  pointReasonLabel->SetText(PointReasonText(reason, humanWon, net));
  pointReasonLabel->SetColor(color);
  pointReasonLabel->RefreshPosition();
  pointWinnerLabel->SetHidden(false);
  pointReasonLabel->SetHidden(false);
  // A new point takes over the line of the last one, fade and all.
  if (pointLineRoutine_ != 0) StopRoutine(pointLineRoutine_);
  for (UiAnimationId& id : pointLineFades_) {
    if (id != 0) canvas_->StopAnimation(id);
    id = 0;
  }
  pointLineRoutine_ = StartRoutine(PlayPointLine());
}

Routine MatchUI::PlayPointLine() {
  co_await WaitSeconds{kPointLineSeconds};
  pointLineFades_[0] = pointWinnerLabel->AlphaTo(kPointLineFade, 0.0f);
  pointLineFades_[1] = pointReasonLabel->AlphaTo(kPointLineFade, 0.0f);
  co_await WaitSeconds{kPointLineFade};
  pointWinnerLabel->SetHidden(true);
  pointReasonLabel->SetHidden(true);
  pointLineRoutine_ = 0;
  pointLineFades_[0] = pointLineFades_[1] = 0;
}

void MatchUI::showScore(int player1Score, int player2Score) {
  if (!initialised()) return;
  lastPlayer1Score_ = player1Score;
  lastPlayer2Score_ = player2Score;
  pointsPlayed_ = player1Score + player2Score;
  player1ScoreLabel->SetText(std::to_string(player1Score));
  player1ScoreLabel->RefreshPosition();
  player2ScoreLabel->SetText(std::to_string(player2Score));
  player2ScoreLabel->RefreshPosition();
  youLabel->RefreshPosition();
}

void MatchUI::showMessage(MatchMessage message, std::function<void()> onComplete) {
  UiSprite* sprite = initialised() ? MessageSprite(message) : nullptr;
  if (!sprite) {
    // Not built yet: keep the timing the match relies on.
    StartRoutine(PlayMessage(nullptr, std::move(onComplete)));
    return;
  }
  showMessage(*sprite, std::move(onComplete));
}

void MatchUI::showMessage(UiSprite& sprite, std::function<void()> onComplete) {
  StartRoutine(PlayMessage(&sprite, std::move(onComplete)));
}

Routine MatchUI::PlayMessage(UiSprite* sprite, std::function<void()> onComplete) {
  co_await NextFrame{};
  co_await WaitSeconds{kMessageDelay};
  if (sprite) {
    sprite->SetHidden(false);
    sprite->Centerize();
    sprite->PositionFromCenter(-0.25f, 0.0f);
    // It unfolds vertically about its centre.
    sprite->ScaleFromTo(kMessageFold, {1.0f, 0.0f}, {1.0f, 1.0f});
  }
  co_await WaitSeconds{kMessageHold};
  if (sprite) sprite->ScaleTo(kMessageFold, {1.0f, 0.0f});
  co_await WaitSeconds{kMessageFold};
  if (sprite) sprite->SetHidden(true);
  if (onComplete) onComplete();
}

void MatchUI::showTutorial() {
  if (inTutorial || !initialised()) return;
  inTutorial = true;
  // A sequence cut short by hideTutorial may still be running on the hidden sprites: this one
  // takes over, so the old one's end does not hide the new hint.
  if (tutorialRoutine_ != 0) StopRoutine(tutorialRoutine_);
  tutorialRoutine_ = StartRoutine(PlayTutorial());
}

void MatchUI::hideTutorial() {
  if (!initialised()) return;
  hintText->SetHidden(true);
  ball->SetHidden(true);
  paddle->SetHidden(true);
  hand->SetHidden(true);
  inTutorial = false;
}

void MatchUI::StopTutorialMoves() {
  for (UiAnimationId& id : tutorialMoves_) {
    if (id != 0) canvas_->StopAnimation(id);
    id = 0;
  }
}

Routine MatchUI::PlayTutorial() {
  co_await NextFrame{};
  StopTutorialMoves();
  ball->SetPosition(ballIdlePosition);
  paddle->SetPosition(paddleIdlePosition);
  hand->SetPosition(handIdlePosition);
  ball->SetHidden(false);
  paddle->SetHidden(false);
  hand->SetHidden(false);
  // Said once: with the first hint only.
  if (!hintTextShown) {
    hintTextShown = true;
    hintText->SetHidden(false);
  }
  tutorialMoves_[0] = hand->AlphaFromTo(kHandFade, 0.0f, kHandAlpha);
  co_await WaitSeconds{kHandFade};

  // Up until the paddle's top passes the ball's top: the stroke.
  const float s = float(canvas_->scaleFactor());
  const float rise = distanceFromBall * paddle->height() + ball->height() + kPaddleOvershoot * s;
  tutorialMoves_[1] = paddle->PositionTo(kPaddleRise, paddle->localPosition() + glm::vec2(0.0f, rise),
                                         UiEasing::ExponentialIn);
  tutorialMoves_[2] =
      hand->PositionTo(kPaddleRise, hand->localPosition() + glm::vec2(0.0f, rise), UiEasing::ExponentialIn);
  co_await WaitSeconds{kPaddleRise};

  // The ball flies off the top of the screen.
  tutorialMoves_[0] = ball->PositionTo(kBallFlight, ball->localPosition() + glm::vec2(0.0f, canvas_->screenHeight()));
  co_await WaitSeconds{kBallFlight};
  tutorialRoutine_ = 0;
  hideTutorial();
}

void MatchUI::showPauseMenu() {
  // While the leave question or the rating prompt is up, its answer decides how play goes on:
  // an overlay under it would put live buttons behind the question.
  if (initialised() && dialog->hidden() && rateLayer->hidden()) {
    pauseMenu->SetHidden(false);
    // A big message under way waits hidden: it would run through "Paused".
    for (UiSprite* message : {gameStartLabel.get(), youWinLabel.get(), youLoseLabel.get(), changeServiceLabel.get(),
                              letLabel.get()}) {
      if (message && !message->hidden()) {
        message->SetHidden(true);
        messagesUnderPause_.push_back(message);
      }
    }
    const bool noReplay = !replayLastPoint || pointsPlayed_ == 0;
    replayButton->SetHidden(noReplay);
    replayLabel->SetHidden(noReplay);
  }
  onPause.Raise();
}

void MatchUI::HidePauseMenuAndResume() {
  pauseMenu->SetHidden(true);
  for (UiSprite* message : messagesUnderPause_) message->SetHidden(false);
  messagesUnderPause_.clear();
  onResume.Raise();
}

void MatchUI::showRateLayer() {
  if (!initialised() || !ConfigBase::instance().canUseRate || rateShownAndAccepted) {
    onRateComplete.Raise();
    return;
  }
  pauseMenu->SetHidden(true);
  onPause.Raise();
  rateLayer->SetText(rateLayer->RandomRateText());
  rateLayer->SetHidden(false);
}

void MatchUI::ShowSccessDialog(const std::string& mainText, int score, int coins, float startValue, float endValue,
                               std::function<void()> onComplete) {
  if (!initialised()) {
    if (onComplete) onComplete();
    return;
  }
  successDialog->SetMainText(mainText);
  successDialog->ShowStars(lastPlayer1Score_ > lastPlayer2Score_);
  successDialog->SetScore(score);
  successDialog->SetCoins(coins);
  successDialog->SetFinalScore(lastPlayer1Score_, lastPlayer2Score_);
  successDialog->progress->SetValue(startValue);
  StartRoutine(PlaySuccess(std::move(onComplete), startValue, endValue));
}

Routine MatchUI::PlaySuccess(std::function<void()> onComplete, float startValue, float endValue) {
  co_await NextFrame{};
  const glm::vec2 place(0.0f);
  const glm::vec2 below(0.0f, -canvas_->screenHeight());  // y is up
  successDialog->SetHidden(false);
  successDialog->PositionFromTo(kPanelSlide, below, place, UiEasing::ExponentialOut);
  co_await WaitSeconds{kPanelBeforeProgress};

  progressStartVal = startValue;
  progressEndVal = endValue;
  progressTime = 0.0f;
  progressDuration = kProgressSeconds;
  inProgressAnimation = true;
  co_await WaitSeconds{kPanelAfterProgress};

  successDialog->PositionFromTo(kPanelSlide, place, below, UiEasing::BackIn);
  co_await WaitSeconds{kPanelSlide};
  successDialog->SetHidden(true);
  if (onComplete) onComplete();
}

void MatchUI::Update() {
  if (!initialised()) return;
  if (engine().input().GetKeyDown(Key::Escape)) showPauseMenu();
  if (inProgressAnimation) {
    progressTime += engine().deltaTime();
    const float t = progressDuration > 0.0f ? std::clamp(progressTime / progressDuration, 0.0f, 1.0f) : 1.0f;
    successDialog->progress->SetValue(progressStartVal + t * (progressEndVal - progressStartVal));
    if (progressTime >= progressDuration) inProgressAnimation = false;
  }
}

}  // namespace netcord

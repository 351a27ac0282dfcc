#pragma once
// Everything the player sees over the table during a match: both flags with the score under
// each, the big messages, the pause button and its overlay, the question before leaving a
// league or tournament match, the animated hint of the first match, the result panel and the
// rating prompt. The match controller drives it through MatchDisplay and stops and restarts
// the game clock on onPause and onResume; every animation and wait here runs on that clock.
// After each point a short line at the top says whose point it was and why (the referee's
// reason), and "You" stands under the player's flag. Everything is anchored, so a screen that
// changes size gets the whole display laid out again.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "match/match_controller.h"
#include "match/match_display.h"
#include "platform/engine/component.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_text.h"
#include "platform/toolkit/ui_text_instance.h"
#include "ui/dialog_layer.h"
#include "ui/layer_base.h"
#include "ui/rate_app_layer.h"
#include "ui/scene_atlases.h"
#include "ui/success_dialog.h"
#include "ui/tq_zoom_button.h"

namespace netcord {

class UiCanvas;
class UiToolkit;
using UiAnimationId = uint64_t;

class MatchUI : public Component, public MatchDisplay, public SceneAtlases {
 public:
  // A display nobody draws (a headless match): its canvas reads the layouts of the art, not
  // the pixels. Set before Init.
  bool drawn = true;

  // Builds the display for the match's game mode (read from the match parameters).
  void Init(int player1Flag, int player2Flag) override;
  void showScore(int player1Score, int player2Score) override;
  void showMessage(MatchMessage message, std::function<void()> onComplete) override;
  // Plays the message animation on one of the five message sprites.
  void showMessage(UiSprite& sprite, std::function<void()> onComplete);
  void showTutorial() override;
  void hideTutorial() override;
  void showPauseMenu() override;
  void showRateLayer() override;
  void ShowSccessDialog(const std::string& mainText, int score, int coins, float startValue, float endValue,
                        std::function<void()> onComplete) override;

  void Update() override;

  void OnDestroy() override;
  // Set by a game that can show the last point again: called with the points played so far
  // when the player asks, while the match is paused. Unset, the overlay has no replay button.
  static inline std::function<void(int pointsPlayed)> replayLastPoint;

  UiSprite* MessageSprite(MatchMessage message) const;
  // The game's words for why a point ended, naming who missed: "You missed", "Opponent missed",
  // "Out", "Net" (a stroke that ended its flight in the net), "Double bounce", "Hit before the bounce".
  static std::string PointReasonText(PointReason reason, bool humanWon, bool net);
  // "Your point" or "Opponent's point".
  static std::string PointWinnerText(bool humanWon);
  // Shows who won the point and why, over the sky above the table, for kPointLineSeconds.
  void showPointReason(bool humanWon, PointReason reason, bool net = false);
  bool initialised() const { return canvas_ != nullptr; }
  MatchController::GameMode gameMode() const { return gameMode_; }

  std::optional<UiText> font;

  std::unique_ptr<UiTextInstance> player1ScoreLabel;
  std::unique_ptr<UiTextInstance> player2ScoreLabel;
  std::unique_ptr<UiSprite> player1FlagSprite;
  std::unique_ptr<UiSprite> player2FlagSprite;
  // "You" under the player's score, and the line after each point (winner, then reason).
  std::optional<UiText> smallFont;
  std::optional<UiText> lineFont;
  std::unique_ptr<UiTextInstance> youLabel;
  std::unique_ptr<UiTextInstance> pointWinnerLabel;
  std::unique_ptr<UiTextInstance> pointReasonLabel;
  static constexpr float kPointLineSeconds = 2.0f;  // game seconds on show, then a short fade

  std::unique_ptr<UiSprite> gameStartLabel;
  std::unique_ptr<UiSprite> youWinLabel;
  std::unique_ptr<UiSprite> youLoseLabel;
  std::unique_ptr<UiSprite> changeServiceLabel;
  std::unique_ptr<UiSprite> letLabel;

  std::unique_ptr<DialogLayer> dialog;
  std::unique_ptr<LayerBase> pauseMenu;
  UiSprite* pauseShade = nullptr;  // the match dimmed behind the overlay
  UiTextInstance* pauseTitle = nullptr;  // "Paused"
  // The buttons' names under them.
  UiTextInstance* restartLabel = nullptr;
  UiTextInstance* playLabel = nullptr;
  UiTextInstance* menuLabel = nullptr;
  UiTextInstance* replayLabel = nullptr;
  TqZoomButton* playButton = nullptr;
  TqZoomButton* restartButton = nullptr;  // arcade matches only
  TqZoomButton* menuButton = nullptr;
  // On the pause overlay once a point has been played, when the game can show a replay.
  TqZoomButton* replayButton = nullptr;
  std::unique_ptr<LayerBase> pauseButtonLayer;
  TqZoomButton* pauseButton = nullptr;

  std::unique_ptr<RateAppLayer> rateLayer;
  bool rateShownAndAccepted = false;
  std::unique_ptr<SuccessDialog> successDialog;

  std::unique_ptr<UiSprite> ball;
  std::unique_ptr<UiSprite> paddle;
  std::unique_ptr<UiSprite> hand;
  glm::vec2 ballIdlePosition{0.0f};  // screen pixels, y up
  glm::vec2 paddleIdlePosition{0.0f};
  glm::vec2 handIdlePosition{0.0f};
  float distanceFromBall = 0.5f;  // gap between ball and paddle, share of the paddle's height
  bool inTutorial = false;
  // "Hold behind the ball, then flick up to serve" and how to hit, with the first hint.
  std::unique_ptr<UiTextInstance> hintText;
  bool hintTextShown = false;

  float progressTime = 0.0f;  // game seconds
  float progressDuration = 1.0f;
  float progressStartVal = 0.0f;
  float progressEndVal = 0.0f;
  bool inProgressAnimation = false;

 private:
  void BuildFlag(int flag, bool rightSide, std::unique_ptr<UiSprite>& sprite, UiTextInstance& score);
  void BuildPauseMenu();
  void BuildTutorial();
  void HidePauseMenuAndResume();
  Routine PlayMessage(UiSprite* sprite, std::function<void()> onComplete);
  Routine PlayTutorial();
  Routine PlaySuccess(std::function<void()> onComplete, float startValue, float endValue);
  void StopTutorialMoves();
  void PlaceTutorial();
  Routine PlayPointLine();

  int pointsPlayed_ = 0;
  std::vector<UiSprite*> messagesUnderPause_;  // shown again when play resumes
  UiCanvas* canvas_ = nullptr;
  MatchController::GameMode gameMode_ = MatchController::GameModeArcade;
  RoutineId tutorialRoutine_ = 0;
  RoutineId pointLineRoutine_ = 0;
  UiAnimationId pointLineFades_[2]{};
  Subscription layoutSubscription_ = 0;
  Subscription pointSubscription_ = 0;
  MatchController* controller_ = nullptr;
  int lastPlayer1Score_ = 0;
  int lastPlayer2Score_ = 0;
  UiAnimationId tutorialMoves_[3]{};
};

// Puts a MatchUI on the match scene's "Match" object (the windowed game's display).
void AddMatchUI(GameObject& match);
// The same display for a headless match: built and run, never drawn.
void AddUndrawnMatchUI(GameObject& match);

}  // namespace netcord

#pragma once
// The first screen of the menu: three large mode buttons in a row on the right (tournament,
// league, arcade from left to right), the player's level line, rank stars, rank progress and
// score on the left, one social button in the top-left corner (the leaderboard where the
// platform offers one, otherwise the like invitation with its free-coins sticker), a badge on
// the league button and a pointing hand for first-time players. It only raises events; the
// menu decides what they do and moves the hand.
//
// Distances are screen pixels (sprites as drawn, scale included); the mode buttons fit the
// room right of the progress bar with 5 logical pixels between them and at the right edge,
// shrunk uniformly when the screen is too narrow for them at their own size. "The screen" is
// the layout rectangle (LayoutRect: the safe part of the screen); the layer places everything
// again whenever the canvas lays it out (a new screen size).

#include <memory>
#include <optional>
#include <vector>

#include "platform/toolkit/ui_text.h"
#include "ui/layer_base.h"

namespace netcord {

class TqZoomButton;
class UiProgressBar;
class UiSprite;
class UiToolkit;
class UiZoomButton;

class MainMenuLayer : public LayerBase {
 public:
  static constexpr int buttonz = 4;            // depth of the three mode buttons
  static constexpr float kEdge = 10.0f;        // screen pixels from the left edge, and the right before fitting
  static constexpr float kButtonGap = 5.0f;    // screen pixels between the mode buttons before fitting
  static constexpr float kSocialInset = 20.0f; // screen pixels from the top and left edges
  static constexpr float kProgressAlpha = 0.25f;

  explicit MainMenuLayer(UiCanvas& canvas) : LayerBase(canvas) {}

  // Builds the screen from the profile and the configuration as they are now.
  void Init(UiToolkit& sprites, UiToolkit& sprites2, UiToolkit& fonts);
  // Places every sprite and text for the layout rectangle of now.
  void LayoutChildren() override;

  // Alpha 1 or 0, written only on change.
  void showLeagueExclamationBadge(bool show);
  void showTutorial(bool show);
  // White with alpha 0 (hide) or 1, written only when it differs; nothing without a sticker.
  void hideLikeReward(bool hide);

  OnClickAction onArcade;
  OnClickAction onLeague;
  OnClickAction onTournament;
  OnClickAction onLike;
  OnClickAction onGameCenter;
  OnClickAction onSettings;

  TqZoomButton* arcadeButton = nullptr;
  TqZoomButton* leagueButton = nullptr;
  TqZoomButton* tournamentButton = nullptr;
  UiZoomButton* likeButton = nullptr;        // without game center
  UiZoomButton* gameCenterButton = nullptr;  // with game center
  UiSprite* likeReward = nullptr;            // present only with the like button
  UiSprite* tutorialHand = nullptr;
  UiSprite* exclamationBadge = nullptr;
  UiSprite* progressBack = nullptr;
  UiProgressBar* progressBar = nullptr;
  std::vector<UiSprite*> stars;
  UiZoomButton* settingsButton = nullptr;  // in the top-right corner
  UiTextInstance* title = nullptr;         // the game's name, over the middle of the screen
  UiTextInstance* scoreLabel = nullptr;
  UiTextInstance* levelLabel = nullptr;
  UiToolkit* sprites2 = nullptr;
  float buttonScale = 1.0f;  // f: the mode buttons' scale after fitting
  // Where the hand rests (local position); its hint moves out from here and back.
  glm::vec2 handRestPosition{0.0f};

 private:
  void Place();
  void FitModeButtons(const UiRect& frame);

  bool built_ = false;

  std::optional<UiText> futura14_;
  std::optional<UiText> futura19_;
  std::optional<UiText> titleFont_;
};

}  // namespace netcord

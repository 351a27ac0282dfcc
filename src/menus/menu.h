#pragma once
// The controller of "MenuScene". It builds every screen of the menu as a hidden layer, shows
// exactly one at a time, slides between them (0.25 game seconds: forward the new screen comes in
// from the right, back from the left), keeps the history of the screens left by moving
// forward for the back key, and turns the player's choices into the next step: an arcade
// match ("MatchScene"), a new tournament ("TournamentScene"), or a new league on the league
// screen. It also shows the menu's three dialogs (first-visit tip, like invitation, exit).
//
// The frame's order: the back key every frame (Update); the league badge and the league
// screen's update every fixed step (FixedUpdate); slides and the hand hint are routines.
//
// Requests during a slide: a request to change screens that arrives while a slide runs (a tap
// on the incoming screen, the back key, a dialog's answer) is dropped whole, with everything it
// would have done: nothing is pushed on or popped off `history`, no league or tournament is
// created, no scene is loaded. `history` therefore always holds exactly the screens that
// were left by moving forward.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/match_controller.h"
#include "menus/menu_scene_art.h"
#include "platform/engine/component.h"
#include "platform/toolkit/ui_text.h"
#include "ui/layer_base.h"

namespace netcord {

class DialogLayer;
class DifficultySelectLayer;
class Engine;
class MainMenuLayer;
class LeagueLayer;
class SelectCountryLayer;
class SettingsLayer;
class TournamentSelectLayer;
class UiCanvas;

class Menu : public Component, public MenuSceneArt {
 public:
  static constexpr const char* kSceneName = "MenuScene";
  static constexpr int LikeDialogTag = 1;
  static constexpr int ExitDialogTag = 2;
  static constexpr int TipDialog = 3;
  static constexpr float kSlideSeconds = 0.25f;  // game seconds

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  std::unique_ptr<MainMenuLayer> mainMenuLayer;
  std::unique_ptr<SelectCountryLayer> selectCountry;
  std::unique_ptr<SelectCountryLayer> selectOpponent;
  std::unique_ptr<DifficultySelectLayer> difficultyLayer;
  std::unique_ptr<TournamentSelectLayer> tournamentSelectLayer;
  // Filled only once a league exists: at the start with one in progress, or when it is created.
  std::unique_ptr<LeagueLayer> leagueLayer;
  std::unique_ptr<DialogLayer> dialogLayer;
  std::unique_ptr<SettingsLayer> settingsLayer;

  LayerBase* activeLayer = nullptr;
  std::vector<LayerBase*> history;
  bool inAnimation = false;
  bool animateHand = false;
  MatchController::MatchParameters parameters;
  int tournamentType = 0;

 private:
  void BuildScreens();
  void ConnectEvents();
  void BuildTournamentSelection();
  void BuildLeagueScreen();
  // Every screen built again (in a new language), the settings shown: on the next frame.
  Routine RebuildScreens();

  void SetActiveLayer(LayerBase& layer, bool isBack = false);
  void GoBack();
  Routine ChangeLayerAnim(LayerBase* from, LayerBase* to, bool isBack);
  // A request to change screens made while a slide runs is dropped (logged).
  bool Sliding(const char* request) const;

  void ShowDialog(int tag, const std::string& text, bool okOnly);
  void OnDialogDone(bool success);
  void OnCountryChosen(int flag);
  void OnOpponentChosen(int flag);

  void showTutorial(bool show);
  Routine AnimateHand();

  // A new screen size: the background covers it again, the hand's hint moves from its new place.
  void OnLayout();

  UiCanvas* canvas_ = nullptr;
  Subscription layoutSubscription_ = 0;
  UiAnimationId handMove_ = 0;      // the hand's move under way
};

// Registers "MenuScene".
void RegisterMenuScene(Engine& engine);

}  // namespace netcord

#include "menus/menu.h"


#include "career/league_controller.h"
#include "career/player_settings.h"
#include "career/tournament_controller.h"
#include "localisation/game_texts.h"
#include "match/records/game_constants.h"
#include "menus/difficulty_select_layer.h"
#include "menus/league_layer.h"
#include "menus/main_menu_layer.h"
#include "menus/select_country_layer.h"
#include "menus/settings_layer.h"
#include "menus/tournament_select_layer.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_toolkit.h"
#include "services/analytics.h"
#include "services/config_base.h"
#include "services/game_network.h"
#include "services/tq_support_menu.h"
#include "ui/dialog_layer.h"

namespace netcord {

namespace {

// The hand's out-and-back: screen pixels right and down, game seconds each way and each pause.
constexpr float kHandTravel = 20.0f;
// Used for both the move and the wait after it in AnimateHand; if they differed, a move would be
// cut short or followed by a pause.
constexpr float kHandSeconds = 1.0f;

}  // namespace

void Menu::Awake() {
  engine().SetTimeScale(GameConstants::kTimeScale);
  // The profile hears the notification centre from here on: a like completed on the Android
  // side pays its coins even when no match has been played in this run.
  PlayerSettings::instance(engine());
  GameNetwork::instance().authenticate();
}

void Menu::Start() {
  UiCanvas& ui = engine().System<UiCanvas>();
  FindArt(ui);
  parameters = MatchController::MatchParameters::CreateDefault();

  // Behind everything; it belongs to no screen.
  AddBackground(ui);

  BuildScreens();
  ConnectEvents();
  // The screens place themselves again when the screen changes size; the background and the
  // hand's hint follow here.
  canvas_ = &ui;
  layoutSubscription_ = ui.onLayout.Subscribe([this] { OnLayout(); });
  SetActiveLayer(*mainMenuLayer);
  // Back from a league match: the league table, with the round's results; back from it, the
  // main menu, as if the player had come the usual way.
  if (MatchController::InitParameters().gameMode == MatchController::GameModeLeague &&
      LeagueController::instance().isLeagueInProgress()) {
    MatchController::ClearInitParameters();
    mainMenuLayer->onExit();
    mainMenuLayer->SetHidden(true);
    history.push_back(mainMenuLayer.get());
    leagueLayer->SetHidden(false);
    leagueLayer->onEnter();
    activeLayer = leagueLayer.get();
  }
  Analytics::instance(engine()).ReportScreen("Main");

  PlayerSettings& profile = PlayerSettings::instance(engine());
  if (!profile.model.shownMainMenuTutorial) {
    profile.model.shownMainMenuTutorial = true;
    profile.Save();
    showTutorial(true);
    const ConfigBase& config = ConfigBase::instance();
    if (config.isPromotedUser(profile.model.creationTime) && !config.promotionMessage.empty()) {
      ShowDialog(TipDialog, config.promotionMessage, true);
    }
  }
}

// The lambda given to the canvas captures this, so it must not stay subscribed once the menu is
// gone. canvas_ is still null if Start never ran.
void Menu::OnDestroy() {
  // The canvas outlives the scene.
  if (canvas_ && layoutSubscription_ != 0) canvas_->onLayout.Unsubscribe(layoutSubscription_);
  layoutSubscription_ = 0;
}

void Menu::OnLayout() {
  FitBackground(engine().System<UiCanvas>());
  // A move of the hand under way heads for where the hand was; the next starts from its new place.
  if (handMove_ != 0) canvas_->StopAnimation(handMove_);
  handMove_ = 0;
}

void Menu::BuildScreens() {
  UiCanvas& ui = engine().System<UiCanvas>();
  mainMenuLayer = std::make_unique<MainMenuLayer>(ui);
  mainMenuLayer->Init(*sprites, *sprites2, *fonts);
  mainMenuLayer->SetHidden(true);

  selectCountry = std::make_unique<SelectCountryLayer>(ui);
  selectCountry->Init(*sprites, *sprites2, *fonts, "select-country-label.png");
  selectCountry->SetHidden(true);
  selectOpponent = std::make_unique<SelectCountryLayer>(ui);
  selectOpponent->Init(*sprites, *sprites2, *fonts, "select-opponent-label.png");
  selectOpponent->SetHidden(true);

  difficultyLayer = std::make_unique<DifficultySelectLayer>(ui);
  difficultyLayer->Init(*sprites, *sprites2, *fonts, futura14);
  difficultyLayer->SetHidden(true);

  dialogLayer = std::make_unique<DialogLayer>(ui);
  dialogLayer->Init(*fonts, *sprites, std::nullopt, DialogLayer::Style::YesNo);
  dialogLayer->SetText(Texts::Get("MenuExitQuestion"));
  dialogLayer->SetHidden(true);

  settingsLayer = std::make_unique<SettingsLayer>(ui);
  settingsLayer->Init(*sprites2, *fonts);
  settingsLayer->SetHidden(true);

  BuildTournamentSelection();
  BuildLeagueScreen();
}

Routine Menu::RebuildScreens() {
  // Requests until then are dropped, as during a slide.
  inAnimation = true;
  co_await NextFrame{};
  // The settings put the hand away; a move of it still under way goes with its sprite.
  if (handMove_ != 0) canvas_->StopAnimation(handMove_);
  handMove_ = 0;
  activeLayer = nullptr;
  history.clear();
  leagueLayer.reset();
  tournamentSelectLayer.reset();
  settingsLayer.reset();
  dialogLayer.reset();
  difficultyLayer.reset();
  selectOpponent.reset();
  selectCountry.reset();
  mainMenuLayer.reset();
  BuildScreens();
  ConnectEvents();
  // On the settings again, in the new language, with the main menu behind it.
  inAnimation = false;
  history.push_back(mainMenuLayer.get());
  SetActiveLayer(*settingsLayer);
}

void Menu::BuildTournamentSelection() {
  tournamentSelectLayer = std::make_unique<TournamentSelectLayer>(engine().System<UiCanvas>());
  tournamentSelectLayer->Init(*fonts, *sprites, *sprites2, futura14, futura19);
  tournamentSelectLayer->SetHidden(true);
}

void Menu::BuildLeagueScreen() {
  leagueLayer = std::make_unique<LeagueLayer>(engine().System<UiCanvas>());
  leagueLayer->mayLeave = [this] { return !Sliding("league play"); };
  // Without a league there is nothing to fill the screen from; OnCountryChosen then runs Init once
  // it has created one.
  if (LeagueController::instance().isLeagueInProgress()) leagueLayer->Init(*sprites, *sprites2, *fonts);
  leagueLayer->SetHidden(true);
}

void Menu::ConnectEvents() {
  MainMenuLayer& main = *mainMenuLayer;
  main.onArcade.Subscribe([this] {
    if (Sliding("arcade")) return;
    showTutorial(false);
    parameters.gameMode = MatchController::GameModeArcade;
    SetActiveLayer(*difficultyLayer);
  });
  main.onLeague.Subscribe([this] {
    if (Sliding("league")) return;
    parameters.gameMode = MatchController::GameModeLeague;
    showTutorial(false);
    if (LeagueController::instance().isLeagueInProgress()) {
      SetActiveLayer(*leagueLayer);
    } else {
      SetActiveLayer(*selectCountry);
    }
  });
  main.onTournament.Subscribe([this] {
    if (Sliding("tournament")) return;
    // A tournament under way (also one from before the game restarted) goes on at its bracket.
    if (TournamentController::instance().isTournamentInProgress()) {
      engine().LoadScene("TournamentScene");
      return;
    }
    SetActiveLayer(*tournamentSelectLayer);
  });
  main.onLike.Subscribe([this] {
    if (Sliding("like")) return;
    const bool paysCoins = TqSupportMenu::instance().canConfirmLike();
    ShowDialog(LikeDialogTag, Texts::Get(paysCoins ? "MenuLikeInvitation" : "MenuLikeInvitationNoCoins").c_str(), false);
  });
  main.onGameCenter.Subscribe([] { GameNetwork::instance().showLeaderboard(); });
  main.onSettings.Subscribe([this] {
    if (Sliding("settings")) return;
    showTutorial(false);
    SetActiveLayer(*settingsLayer);
  });
  settingsLayer->onBack.Subscribe([this] { GoBack(); });
  settingsLayer->onLanguage.Subscribe([this] {
    if (Sliding("language")) return;
    // The next of the game's languages, kept in the profile.
    const std::vector<ShippedLanguage>& languages = Texts::Shipped();
    const std::string current = Texts::CurrentCode();
    size_t next = 0;
    for (size_t i = 0; i < languages.size(); ++i) {
      if (current == languages[i].code) next = (i + 1) % languages.size();
    }
    PlayerSettings::instance(engine()).ChooseLanguage(languages[next].code);
    Log::Info("Language {}", languages[next].code);
    // Not from inside the tap: the button that raised it goes with its screen.
    StartRoutine(RebuildScreens());
  });

  difficultyLayer->onDifficultySelect.Subscribe([this](PlayerInventory::Item item) {
    if (Sliding("difficulty")) return;
    parameters.difficulty = item;
    SetActiveLayer(*selectCountry);
  });
  difficultyLayer->onBack.Subscribe([this] { GoBack(); });

  tournamentSelectLayer->onTournamentSelected.Subscribe([this](int type) {
    if (Sliding("tournament type")) return;
    tournamentType = type;
    parameters.gameMode = MatchController::GameModeTournament;
    SetActiveLayer(*selectCountry);
  });
  tournamentSelectLayer->onBack.Subscribe([this] { GoBack(); });

  selectCountry->onCountrySelected.Subscribe([this](int flag) { OnCountryChosen(flag); });
  selectCountry->onBack.Subscribe([this] { GoBack(); });
  selectOpponent->onCountrySelected.Subscribe([this](int flag) { OnOpponentChosen(flag); });
  selectOpponent->onBack.Subscribe([this] { GoBack(); });
  leagueLayer->onBack.Subscribe([this] { GoBack(); });

  dialogLayer->onDialogDone.Subscribe([this](bool success) { OnDialogDone(success); });
}

void Menu::OnCountryChosen(int flag) {
  if (Sliding("country")) return;
  // One country screen serves the three modes, so the mode stored earlier decides what the flag is
  // for.
  switch (parameters.gameMode) {
    case MatchController::GameModeArcade:
      parameters.player1Flag = flag;
      SetActiveLayer(*selectOpponent);
      break;
    case MatchController::GameModeTournament:
      TournamentController::instance().CreateTournament(tournamentType, flag);
      engine().LoadScene("TournamentScene");
      break;
    case MatchController::GameModeLeague:
      LeagueController::instance().CreateLeagueWithFlag(flag);
      // The league screen is filled from the new league here, once it exists.
      leagueLayer->Init(*sprites, *sprites2, *fonts);
      // Stays hidden until the slide routine puts it at the screen's edge.
      leagueLayer->SetHidden(true);
      // Coming from the main menu, this turns history from [main] into [main, country]; the pop
      // below restores [main].
      SetActiveLayer(*leagueLayer);
      // Back from the league screen returns to the main menu, not to this country selection.
      if (!history.empty()) history.pop_back();
      break;
  }
}

void Menu::OnOpponentChosen(int flag) {
  if (Sliding("opponent")) return;
  parameters.player2Flag = flag;
  // The parameters must be handed over before the scene loads. By now they hold the difficulty and
  // both flags from the earlier screens.
  MatchController::SetInitParameters(parameters);
  engine().LoadScene("MatchScene");
}

bool Menu::Sliding(const char* request) const {
  if (!inAnimation) return false;
  Log::Info("Menu: {} during a slide, dropped", request);
  return true;
}

// --- screens

void Menu::SetActiveLayer(LayerBase& layer, bool isBack) {
  // Refused before history or activeLayer changes, so the stack keeps matching what is on the
  // screen.
  if (activeLayer == &layer || inAnimation) return;
  if (activeLayer) {
    activeLayer->onExit();
    if (!isBack) {
      Log::Info("Add layer to queue {}", history.size());
      history.push_back(activeLayer);
    }
    // Both pointers are passed along because activeLayer is replaced just below, while the slide
    // is still under way. onExit and onEnter therefore run at its start, not its end.
    StartRoutine(ChangeLayerAnim(activeLayer, &layer, isBack));
  } else {
    layer.SetHidden(false);
  }
  layer.onEnter();
  activeLayer = &layer;
}

// From the opponent screen with history [main, difficulty, country], this returns to country and
// leaves [main, difficulty]. Sliding is tested before the pop, as SetActiveLayer would refuse
// during a slide and the popped entry would be lost.
void Menu::GoBack() {
  if (Sliding("back")) return;
  if (history.empty()) {
    SetActiveLayer(*mainMenuLayer, true);
    return;
  }
  LayerBase* previous = history.back();
  history.pop_back();
  Log::Info("Remove layer from queue {}", history.size());
  SetActiveLayer(*previous, true);
}

Routine Menu::ChangeLayerAnim(LayerBase* from, LayerBase* to, bool isBack) {
  // Held until the last line, so requests are dropped during the first frame's wait as well as
  // during the slide.
  inAnimation = true;
  co_await NextFrame{};
  const float W = engine().System<UiCanvas>().screenWidth();
  // With W = 960, going forward brings the new screen from 960 to 0 and sends the old one to -960;
  // going back mirrors both.
  const float enter = isBack ? -W : W;
  to->SetHidden(false);
  to->SetLocalPosition({enter, to->localPosition().y});
  to->PositionTo(kSlideSeconds, {0.0f, to->localPosition().y});
  from->PositionTo(kSlideSeconds, {-enter, from->localPosition().y});
  co_await WaitSeconds{kSlideSeconds};
  // Exactly in place, whatever the frame's length left of the animations.
  to->SetLocalPosition({0.0f, to->localPosition().y});
  from->SetLocalPosition({-enter, from->localPosition().y});
  // Hidden only now, since it has to stay visible while it slides out.
  from->SetHidden(true);
  inAnimation = false;
}

// --- dialogs

void Menu::ShowDialog(int tag, const std::string& text, bool okOnly) {
  if (inAnimation) return;
  dialogLayer->tag = tag;
  dialogLayer->SetText(text);
  dialogLayer->SetStyle(okOnly ? DialogLayer::Style::Ok : DialogLayer::Style::YesNo);
  SetActiveLayer(*dialogLayer);
}

void Menu::OnDialogDone(bool success) {
  if (Sliding("dialog answer")) return;
  const int tag = dialogLayer->tag;
  if (success && tag == ExitDialogTag) {
    Log::Info("Quit");
    engine().Quit();
    return;
  }
  if (success && tag == LikeDialogTag) {
    Log::Info("Like");
    TqSupportMenu& support = TqSupportMenu::instance();
    support.showFacebookLike();
    // The sticker goes only when the network is connected; otherwise the invitation keeps it.
    if (support.isNetworkConnected()) mainMenuLayer->hideLikeReward(true);
  }
  // A refusal, a tip's OK and a finished like all close the dialog this way, since it sits in the
  // history like any other screen.
  GoBack();
}

// --- every frame and fixed step

void Menu::Update() {
  if (!engine().input().GetKeyDown(Key::Escape)) return;
  if (history.empty()) {
    ShowDialog(ExitDialogTag, Texts::Get("MenuExitQuestion"), false);
  } else {
    GoBack();
  }
}

void Menu::FixedUpdate() {
  if (!mainMenuLayer) return;
  // Asked every fixed step so the badge follows the league while the menu stays open; the layer
  // writes the alpha only on a change.
  mainMenuLayer->showLeagueExclamationBadge(LeagueController::instance().isNextMatchActive());
  if (leagueLayer && LeagueController::instance().isLeagueInProgress()) leagueLayer->UpdateLeague();
}

// --- the pointing hand

void Menu::showTutorial(bool show) {
  mainMenuLayer->showTutorial(show);
  // Worked out before animateHand is overwritten, so repeated calls with true start no further
  // routine. Hiding takes effect at once through the alpha, while the routine finishes its current
  // round unseen.
  const bool start = show && !animateHand;
  animateHand = show;
  if (start) StartRoutine(AnimateHand());
}

Routine Menu::AnimateHand() {
  // From the routines' turn in a frame: each move then has its whole second before the wait ends.
  co_await NextFrame{};
  // Each out-and-back that has begun runs to its end. The hand and its resting place are read
  // each time: a new screen size moves it, a new language builds the main menu again.
  while (animateHand) {
    handMove_ = mainMenuLayer->tutorialHand->PositionTo(
        kHandSeconds, mainMenuLayer->handRestPosition + glm::vec2(kHandTravel, -kHandTravel));
    co_await WaitSeconds{kHandSeconds};
    handMove_ = mainMenuLayer->tutorialHand->PositionTo(kHandSeconds, mainMenuLayer->handRestPosition);
    co_await WaitSeconds{kHandSeconds};
  }
  handMove_ = 0;
}

void RegisterMenuScene(Engine& engine) {
  // Runs at each load of the scene, so every visit gets a new Menu with its screens built from the
  // current profile and league.
  engine.RegisterScene(Menu::kSceneName, [](Engine& e) { e.CreateObject("Menu").AddComponent<Menu>(); });
}

}  // namespace netcord

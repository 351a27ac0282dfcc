#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "localisation/game_texts.h"
#include "localisation/ui_language_manager.h"
#include "career/league_controller.h"
#include "career/player_settings.h"
#include "career/tournament_controller.h"
#include "match/match_controller.h"
#include "menus/difficulty_select_layer.h"
#include "menus/league_layer.h"
#include "menus/main_menu_layer.h"
#include "menus/menu_scene_fixture.h"
#include "menus/select_country_layer.h"
#include "menus/tournament_select_layer.h"
#include "platform/base/log.h"
#include "platform/toolkit/texture_atlas.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_zoom_button.h"
#include "services/tq_notification_center.h"
#include "sim/autopilot.h"
#include "ui/dialog_layer.h"
#include "menus/settings_layer.h"
#include "platform/engine/audio.h"
#include "platform/engine/renderer.h"
#include "ui/match_ui.h"
#include "menus/tournament_layer.h"
#include "menus/tournament_main.h"

namespace netcord {
namespace {

using testing::MenuConfig;
using testing::MenuScene;

// Which screen is on: the active one is shown at x = 0 and every other screen is hidden.
void ExpectOnly(MenuScene& scene, const LayerBase* layer) {
  Menu& menu = *scene.menu();
  EXPECT_EQ(menu.activeLayer, layer);
  EXPECT_FALSE(menu.inAnimation);
  const std::vector<const LayerBase*> all = {menu.mainMenuLayer.get(),  menu.selectCountry.get(),
                                             menu.selectOpponent.get(), menu.difficultyLayer.get(),
                                             menu.tournamentSelectLayer.get(), menu.leagueLayer.get(),
                                             menu.dialogLayer.get(), menu.settingsLayer.get()};
  for (const LayerBase* l : all) EXPECT_EQ(l->hidden(), l != layer) << "layer " << l;
  EXPECT_EQ(layer->localPosition().x, 0.0f);
}

// Copies the history into a vector so that it can be compared in one check. The oldest screen
// comes first, and the active screen is not part of it.
std::vector<const LayerBase*> History(const Menu& menu) { return {menu.history.begin(), menu.history.end()}; }

TEST(MenuFlow, BackOnTheMainMenuAsksToExitAndBackAgainReturns) {
  MenuScene scene;
  Menu& menu = *scene.menu();
  ExpectOnly(scene, menu.mainMenuLayer.get());
  // The history is empty here, so there is no screen to go back to and the exit question opens
  // instead.
  scene.Back();
  ExpectOnly(scene, menu.dialogLayer.get());
  EXPECT_EQ(menu.dialogLayer->tag, Menu::ExitDialogTag);
  EXPECT_EQ(menu.dialogLayer->text()->text(), "Exit App?");
  EXPECT_FALSE(menu.dialogLayer->yes()->hidden());
  EXPECT_FALSE(menu.dialogLayer->cancel()->hidden());
  EXPECT_TRUE(menu.dialogLayer->ok()->hidden());
  scene.Back();
  ExpectOnly(scene, menu.mainMenuLayer.get());
  EXPECT_TRUE(menu.history.empty());

  // Cancel is the same as back; yes quits and does nothing else.
  scene.Back();
  scene.Tap({"cancel-button.png"});
  ExpectOnly(scene, menu.mainMenuLayer.get());
  EXPECT_FALSE(scene.engine.quitRequested());
  scene.Back();
  // Capturing starts after the dialog is open, so the "Quit" message can only come from the tap on
  // yes.
  LogCapture log;
  // The yes and ok buttons share this sprite name. Hidden buttons are not found, and ok is hidden
  // in this dialog, so the tap lands on yes.
  scene.Tap({"ok-button.png"});
  EXPECT_TRUE(scene.engine.quitRequested());
  EXPECT_TRUE(log.Has("Quit"));
  EXPECT_EQ(menu.activeLayer, menu.dialogLayer.get());
}

TEST(MenuFlow, ArcadeGoesThroughDifficultyCountryAndOpponentAndStepsBack) {
  MenuScene scene;
  Menu& menu = *scene.menu();
  LogCapture log;
  scene.Tap({"arcade-button.png"});
  ExpectOnly(scene, menu.difficultyLayer.get());
  scene.Tap({"intermediate-difficulty.png"});
  ExpectOnly(scene, menu.selectCountry.get());
  scene.Tap({"japan-flag.png"});
  ExpectOnly(scene, menu.selectOpponent.get());
  EXPECT_EQ(History(menu), (std::vector<const LayerBase*>{menu.mainMenuLayer.get(), menu.difficultyLayer.get(),
                                                          menu.selectCountry.get()}));
  // The number matches the entry's index in the history: the main menu is added at 0, difficulty
  // at 1 and the country screen at 2. Stepping back from the opponent screen takes out the country
  // entry, so the removal below names 2 again.
  EXPECT_TRUE(log.Has("Add layer to queue 0"));
  EXPECT_TRUE(log.Has("Add layer to queue 2"));

  // Back from the opponent to the country, and again to the difficulty.
  scene.Tap({"back-arrow.png"});
  ExpectOnly(scene, menu.selectCountry.get());
  EXPECT_TRUE(log.Has("Remove layer from queue 2"));
  EXPECT_TRUE(log.Has("On back"));
  scene.Tap({"back-arrow.png"});
  ExpectOnly(scene, menu.difficultyLayer.get());
  EXPECT_EQ(History(menu), std::vector<const LayerBase*>{menu.mainMenuLayer.get()});

  // And through to the match: the last choices are the ones that count.
  scene.Tap({"expert-difficulty.png"});
  // The number beside the name is the flag's index, and it must arrive unchanged as player1Flag.
  // Japan and the intermediate level were chosen on the first way through, so a value left over
  // from then would show up in the checks below.
  scene.Tap({"china-flag.png", 1});
  scene.Tap({"spain-flag.png", 13});
  EXPECT_EQ(scene.engine.sceneName(), "MatchScene");
  // Read after the scene change, when the parameters hold what the match was started with.
  const MatchController::MatchParameters p = MatchController::InitParameters();
  EXPECT_EQ(p.player1Flag, 1);
  EXPECT_EQ(p.player2Flag, 13);
  EXPECT_EQ(p.difficulty, PlayerInventory::HardModeItem);
  EXPECT_EQ(p.gameMode, MatchController::GameModeArcade);
}

TEST(MenuFlow, TheTwoCountryScreensAreIndependent) {
  MenuScene scene;
  Menu& menu = *scene.menu();
  EXPECT_EQ(menu.selectCountry->label->frame()->name, "select-country-label.png");
  EXPECT_EQ(menu.selectOpponent->label->frame()->name, "select-opponent-label.png");
  scene.Tap({"arcade-button.png"});
  scene.Tap({"novice-difficulty.png"});
  scene.Tap({"france-flag.png"});
  // The opponent screen's own flags: the country screen is hidden and cannot be tapped.
  EXPECT_EQ(TapDriver::FindAll(scene.canvas(), {"france-flag.png"}).size(), 1u);
  // Compares the button itself, since a count of one would also hold if the wrong screen were the
  // visible one. France has index 10, and choosing it on both screens gives 10 against 10: the
  // same flag is allowed on both sides.
  EXPECT_EQ(TapDriver::Find(scene.canvas(), {"france-flag.png"}), menu.selectOpponent->flagButtons[10]);
  scene.Tap({"france-flag.png"});
  EXPECT_EQ(scene.engine.sceneName(), "MatchScene");
  EXPECT_EQ(MatchController::InitParameters().player1Flag, 10);
  EXPECT_EQ(MatchController::InitParameters().player2Flag, 10);
}

TEST(MenuFlow, LeagueWithoutALeagueCreatesOneAndBackSkipsTheCountry) {
  MenuScene scene;
  Menu& menu = *scene.menu();
  // A league left in the singleton would send the button straight to the league screen, and the
  // country step below would not happen.
  ASSERT_FALSE(LeagueController::instance().isLeagueInProgress());
  scene.Tap({"league-button.png"});
  ExpectOnly(scene, menu.selectCountry.get());
  scene.Tap({"russia-flag.png"});
  ExpectOnly(scene, menu.leagueLayer.get());
  ASSERT_TRUE(LeagueController::instance().isLeagueInProgress());
  EXPECT_EQ(LeagueController::instance().HumanPlayer().flag, 6);
  // The country screen was passed on the way but is not kept in the history. Back from the league
  // therefore reaches the main menu, not a second choice of country.
  EXPECT_EQ(History(menu), std::vector<const LayerBase*>{menu.mainMenuLayer.get()});
  scene.Tap({"back-arrow.png"});
  ExpectOnly(scene, menu.mainMenuLayer.get());
  EXPECT_TRUE(menu.history.empty());

  // Now there is one: the league button goes straight to its screen.
  scene.Tap({"league-button.png"});
  ExpectOnly(scene, menu.leagueLayer.get());
  EXPECT_EQ(menu.parameters.gameMode, MatchController::GameModeLeague);
}

TEST(MenuFlow, ALeagueInProgressGoesStraightToTheLeagueScreen) {
  MenuScene scene;
  LeagueController::instance().CreateLeagueWithFlag(4);
  testing::TempDataDir::ResetCareer();  // read from the file, as after a restart
  scene.engine.LoadSceneNow(Menu::kSceneName);
  scene.backend.RunFrame();
  // Taken only after the reload, because loading the scene builds a new Menu and a reference from
  // before would point to the old one.
  Menu& menu = *scene.menu();
  scene.Tap({"league-button.png"});
  ExpectOnly(scene, menu.leagueLayer.get());
  EXPECT_EQ(History(menu), std::vector<const LayerBase*>{menu.mainMenuLayer.get()});
  EXPECT_EQ(LeagueController::instance().HumanPlayer().flag, 4);
  scene.Tap({"back-arrow.png"});
  ExpectOnly(scene, menu.mainMenuLayer.get());
}

TEST(MenuFlow, TournamentSelectionLeadsToTheCountryAndCreatesTheTournament) {
  MenuScene scene;
  Menu& menu = *scene.menu();
  scene.Tap({"tournament-button.png"});
  ExpectOnly(scene, menu.tournamentSelectLayer.get());
  scene.Tap({"world-button.png", 1});
  ExpectOnly(scene, menu.selectCountry.get());
  // The same country screen serves all three modes, and the mode decides where a flag leads: to
  // the opponent screen in arcade, to the league screen in a league and to TournamentScene here.
  // It must be set before the flag is tapped.
  EXPECT_EQ(menu.parameters.gameMode, MatchController::GameModeTournament);
  // The capture spans both the creation of the tournament and the loading of its scene, so a
  // problem logged in either one fails the test.
  LogCapture log;
  ASSERT_TRUE(scene.finger.Tap({"italy-flag.png"}));
  TournamentController& cup = TournamentController::instance();
  ASSERT_TRUE(cup.IsTournamentCreated());
  EXPECT_EQ(cup.humanPlayer()->flag, 11);
  EXPECT_EQ(cup.tournament->tournamentType, TournamentController::WorldChampionship);
  EXPECT_EQ(scene.engine.sceneName(), "TournamentScene");
  EXPECT_EQ(log.Problems(), 0);
}

TEST(MenuFlow, ATapDuringASlideChangesNothing) {
  MenuScene scene;
  Menu& menu = *scene.menu();
  // A quick finger: the slide to the difficulty screen has begun when the league button (still
  // standing where it was for the slide's first frame) is tapped, and the back key follows.
  ASSERT_TRUE(scene.finger.Tap({"arcade-button.png"}));
  ASSERT_TRUE(menu.inAnimation);
  LogCapture log;
  ASSERT_TRUE(scene.finger.Tap({"league-button.png"}));
  scene.finger.PressBack();
  // Without this check the test could pass for the wrong reason: had the slide ended already, the
  // back key would have been an ordinary one.
  ASSERT_TRUE(menu.inAnimation);
  EXPECT_TRUE(log.Has("Menu: league during a slide, dropped"));
  EXPECT_TRUE(log.Has("Menu: back during a slide, dropped"));
  scene.Settle();
  ExpectOnly(scene, menu.difficultyLayer.get());
  EXPECT_EQ(History(menu), std::vector<const LayerBase*>{menu.mainMenuLayer.get()});
  // A dropped tap must leave the parameters alone as well as the screen. The league button would
  // otherwise have left GameModeLeague behind while the difficulty screen of an arcade game is
  // showing.
  EXPECT_EQ(menu.parameters.gameMode, MatchController::GameModeArcade);

  // Going back, too: a flag tapped as the country screen starts to leave opens no opponent screen.
  scene.Tap({"novice-difficulty.png"});
  ASSERT_TRUE(scene.finger.Tap({"back-arrow.png"}));
  ASSERT_TRUE(menu.inAnimation);
  ASSERT_TRUE(scene.finger.Tap({"poland-flag.png"}));
  scene.Settle();
  ExpectOnly(scene, menu.difficultyLayer.get());
  EXPECT_EQ(History(menu), std::vector<const LayerBase*>{menu.mainMenuLayer.get()});
  EXPECT_EQ(scene.engine.sceneName(), Menu::kSceneName);
  EXPECT_EQ(menu.selectOpponent->hidden(), true);
  EXPECT_EQ(menu.parameters.player1Flag, 0);
}

// Half way through a slide: moving forward the new screen comes in from the right and the old one
// leaves to the left; going back, the reverse.
TEST(MenuFlow, ForwardSlidesInFromTheRightAndBackFromTheLeft) {
  MenuScene scene;
  Menu& menu = *scene.menu();
  const float W = scene.canvas().screenWidth();
  struct Case {
    const char* what;
    const char* button;  // nullptr: the back key
    const LayerBase* from;
    const LayerBase* to;
    bool forward;
  };
  const Case cases[] = {
      {"arcade", "arcade-button.png", menu.mainMenuLayer.get(), menu.difficultyLayer.get(), true},
      {"its back arrow", "back-arrow.png", menu.difficultyLayer.get(), menu.mainMenuLayer.get(), false},
      {"the back key opens the exit question", nullptr, menu.mainMenuLayer.get(), menu.dialogLayer.get(), true},
      {"the back key closes it", nullptr, menu.dialogLayer.get(), menu.mainMenuLayer.get(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(menu.activeLayer, c.from);
    if (c.button) {
      ASSERT_TRUE(scene.finger.Tap({c.button}));
    } else {
      scene.finger.PressBack();
    }
    scene.backend.RunGameSeconds(Menu::kSlideSeconds * 0.5);
    ASSERT_TRUE(menu.inAnimation);
    const float in = c.to->localPosition().x, out = c.from->localPosition().x;
    EXPECT_FALSE(c.to->hidden());
    EXPECT_GT(std::abs(in), 0.1f * W);
    EXPECT_LT(std::abs(in), 0.9f * W);
    EXPECT_EQ(in > 0.0f, c.forward) << "coming in at " << in;
    EXPECT_EQ(out < 0.0f, c.forward) << "leaving at " << out;
    EXPECT_NEAR(std::abs(in - out), W, 1.0f);  // side by side
    scene.Settle();
    ExpectOnly(scene, c.to);
  }
}

// The main menu's league badge is shown exactly when the league's next match is active, which it
// always is, league or none: every fixed step shows it again.
TEST(MenuFlow, TheLeagueBadgeShowsWhenTheNextLeagueMatchIsActive) {
  for (const bool league : {false, true}) {
    SCOPED_TRACE(league ? "a league in progress" : "no league");
    MenuScene scene;
    if (league) {
      LeagueController::instance().CreateLeagueWithFlag(4);
      scene.Revisit();
    }
    ASSERT_EQ(LeagueController::instance().isLeagueInProgress(), league);
    MainMenuLayer& main = *scene.menu()->mainMenuLayer;
    scene.backend.RunFrame();
    EXPECT_EQ(main.exclamationBadge->alpha(), 1.0f);
    main.showLeagueExclamationBadge(false);
    scene.backend.RunFrame();
    EXPECT_EQ(main.exclamationBadge->alpha(), 1.0f);
  }
}

TEST(MenuFlow, TheHandHintShowsOnTheFirstVisitOnly) {
  MenuScene scene;
  Menu* menu = scene.menu();
  UiSprite* hand = menu->mainMenuLayer->tutorialHand;
  EXPECT_EQ(hand->alpha(), 1.0f);
  EXPECT_TRUE(menu->animateHand);
  // It moves out 20 pixels right and down and comes back, again and again.
  const glm::vec2 rest = hand->position();
  // The whole offset is stored when x grows, so the y checked below belongs to the same frame as
  // the largest x.
  glm::vec2 farthest(0.0f);
  const double until = scene.engine.time() + 2.0;
  scene.backend.RunUntil(
      [&] {
        const glm::vec2 d = hand->position() - rest;
        if (d.x > farthest.x) farthest = d;
        return scene.engine.time() >= until;
      },
      1000);
  EXPECT_NEAR(farthest.x, 20.0f, 0.01f);
  // Down is negative here, as position() counts y upwards.
  EXPECT_NEAR(farthest.y, -20.0f, 0.01f);
  // The figures fit a cycle of two seconds: after 2 seconds the hand is back within a pixel of its
  // rest, and one second later it is more than 10 pixels out again.
  EXPECT_NEAR(glm::length(hand->position() - rest), 0.0f, 1.0f);
  scene.backend.RunGameSeconds(1.0);
  EXPECT_GT(hand->position().x - rest.x, 10.0f);
  // The visit is recorded while the hand is still moving and before any button is tapped.
  EXPECT_TRUE(PlayerSettings::instance().model.shownMainMenuTutorial);

  // The arcade button stops it; the first visit is over, seen or not.
  scene.Tap({"arcade-button.png"});
  EXPECT_EQ(hand->alpha(), 0.0f);
  EXPECT_FALSE(menu->animateHand);
  testing::TempDataDir::ResetCareer();  // read from the file, as after a restart
  scene.engine.LoadSceneNow(Menu::kSceneName);
  scene.backend.RunFrame();
  // The old menu and its hand went with the old scene, so the checks below go through the new
  // pointer and leave `hand` alone.
  menu = scene.menu();
  EXPECT_EQ(menu->mainMenuLayer->tutorialHand->alpha(), 0.0f);
  EXPECT_FALSE(menu->animateHand);
}

TEST(MenuFlow, ThePromotionTipShowsOnceWithItsOkButtonGoingBack) {
  {
    // A profile made outside the promotion's days gets no tip, message or not.
    MenuConfig config(R"("noAdsOnPromotionDay":true,"promotionStart":"2000-01-01T00:00:00",)"
                      R"("promotionEnd":"2000-01-02T00:00:00","promotionMessage":"Welcome back!")");
    MenuScene scene;
    scene.Settle();
    ExpectOnly(scene, scene.menu()->mainMenuLayer.get());
  }
  MenuConfig config(R"("noAdsOnPromotionDay":true,"promotionStart":"2000-01-01T00:00:00","promotionEnd":"2999-01-01T00:00:00",)"
                    R"("promotionMessage":"Welcome back!")");
  MenuScene scene;
  scene.Settle();
  Menu& menu = *scene.menu();
  ExpectOnly(scene, menu.dialogLayer.get());
  EXPECT_EQ(menu.dialogLayer->tag, Menu::TipDialog);
  EXPECT_EQ(menu.dialogLayer->text()->text(), "Welcome back!");
  EXPECT_TRUE(menu.dialogLayer->yes()->hidden());
  scene.Tap({"ok-button.png"});
  ExpectOnly(scene, menu.mainMenuLayer.get());
}

TEST(MenuFlow, LikeOpensThePageAndHidesTheStickerOnlyWhenOnline) {
  for (const bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    MenuScene scene;
    Menu& menu = *scene.menu();
    scene.android.bridge.boolAnswers["isNetworkConnected"] = online;
    scene.android.bridge.calls.clear();
    scene.Tap({"like-button.png"});
    ExpectOnly(scene, menu.dialogLayer.get());
    EXPECT_EQ(menu.dialogLayer->tag, Menu::LikeDialogTag);
    EXPECT_EQ(menu.dialogLayer->text()->text(), Texts::Get("MenuLikeInvitation"));
    EXPECT_TRUE(scene.android.Methods().empty());
    scene.Tap({"ok-button.png"});
    ExpectOnly(scene, menu.mainMenuLayer.get());
    EXPECT_EQ(scene.android.Methods(), (std::vector<std::string>{"showFacebookLike", "isNetworkConnected"}));
    EXPECT_EQ(menu.mainMenuLayer->likeReward->alpha(), online ? 0.0f : 1.0f);
    // No coins yet: they come with the Android side's report.
    EXPECT_EQ(PlayerSettings::instance().model.coins, 0);
  }
}

TEST(MenuFlow, TheLeaderboardSignsInAtCreationAndOpensFromItsButton) {
  MenuConfig config(R"("gameCenterAvailable":true)");
  testing::RecordedAndroidSide* side = nullptr;
  MenuScene scene;
  side = &scene.android;
  // The menu scene was created in the fixture: its sign-in came first.
  EXPECT_EQ(side->Methods(), std::vector<std::string>{"HostBeginUserInitiatedSignIn"});
  // With the leaderboard on, the like button and its sticker are not created at all. They are
  // null, not hidden, so code that uses them has to check first.
  EXPECT_EQ(scene.menu()->mainMenuLayer->likeButton, nullptr);
  EXPECT_EQ(scene.menu()->mainMenuLayer->likeReward, nullptr);
  scene.Tap({"gamecenter-button.png"});
  // Stops the test on a wrong count, because the next lines index the second call.
  ASSERT_EQ(side->Calls().size(), 2u);
  EXPECT_EQ(side->Calls()[1].name, "HostDisplayLeaderboard");
  EXPECT_EQ(side->Calls()[1].args, BridgeArgs{std::string("TotalScoreLeaderboard")});
  ExpectOnly(scene, scene.menu()->mainMenuLayer.get());
}

TEST(MenuFlow, ALikeReportedByTheAndroidSidePaysWithoutAMatch) {
  MenuScene scene;
  // No match has been loaded at this point, so whatever listens for this message must already be
  // in place with the menu alone.
  TqNotificationCenter::Instance(scene.engine)->Broadcast("Like.Success");
  EXPECT_TRUE(PlayerSettings::instance().model.playerLikedFacebookPage);
  EXPECT_EQ(PlayerSettings::instance().model.coins, 3);
  testing::TempDataDir::ResetCareer();
  EXPECT_EQ(PlayerSettings::instance().model.coins, 3);  // saved
}

// Runs the match that the taps started with an autopilot of the given skill, until the scene
// the match returns to has started.
void PlayTheMatch(MenuScene& scene, float skill, const char* returnsTo) {
  ASSERT_EQ(scene.engine.sceneName(), "MatchScene");
  Autopilot autopilot(skill, 7);
  scene.backend.script = [&autopilot](Engine& e, Input& input) { autopilot.Drive(e, input); };
  ASSERT_TRUE(scene.backend.RunUntil([&] { return scene.engine.sceneName() == returnsTo; }, 400000));
  // The finger again.
  scene.backend.script = [&scene](Engine& e, Input& input) { scene.finger.Drive(e, input); };
  scene.backend.RunFrame();
}

// A first arcade match, won or lost, shows its panel and returns to the main menu: a won one
// with the winner's stars, a lost one (the first of its mode) with its consolation and no stars.
struct FirstArcadeMatch {
  const char* difficulty;
  float skill;  // the autopilot's
  bool won;
  const char* panel;
  bool stars;
};

TEST(MenuFlow, AFirstArcadeMatchShowsItsPanelAndReturnsToTheMenu) {
  const FirstArcadeMatch matches[] = {
      {"novice-difficulty.png", 0.7f, true, "You Won!", true},
      {"expert-difficulty.png", 0.0f, false, "First Arcade Game Complete!", false},
  };
  for (const FirstArcadeMatch& c : matches) {
    SCOPED_TRACE(c.difficulty);
    MenuScene scene;
    scene.Tap({"arcade-button.png"});
    scene.Tap({c.difficulty});
    scene.Tap({"sweeden-flag.png"});
    scene.Tap({"poland-flag.png"});
    ASSERT_EQ(scene.engine.sceneName(), "MatchScene");
    Autopilot autopilot(c.skill, 7);
    scene.backend.script = [&autopilot](Engine& e, Input& input) { autopilot.Drive(e, input); };
    MatchUI* ui = nullptr;
    ASSERT_TRUE(scene.backend.RunUntil(
        [&] {
          GameObject* match = scene.engine.Find("Match");
          ui = match ? match->GetComponent<MatchUI>() : nullptr;
          return ui && ui->successDialog && !ui->successDialog->hidden();
        },
        400000));
    const MatchController& referee = *MatchController::Find(scene.engine);
    EXPECT_EQ(referee.score().player1Score > referee.score().player2Score, c.won);
    EXPECT_EQ(ui->successDialog->mainText->text(), c.panel);
    EXPECT_FALSE(ui->successDialog->dialog->hidden());
    EXPECT_EQ(ui->successDialog->stars->hidden(), !c.stars);

    ASSERT_TRUE(scene.backend.RunUntil([&] { return scene.engine.sceneName() == Menu::kSceneName; }, 400000));
    scene.backend.RunFrame();
    ExpectOnly(scene, scene.menu()->mainMenuLayer.get());
    EXPECT_EQ(PlayerSettings::instance().model.arcadeGamesPlayed, 1);
    EXPECT_GT(PlayerSettings::instance().model.score, 0);
  }
}

TEST(MenuFlow, ALeagueMatchReturnsToTheLeagueTableWithTheRoundPlayed) {
  MenuScene scene;
  scene.Tap({"league-button.png"});
  scene.Tap({"russia-flag.png"});
  scene.Tap({"play-button.png"});
  PlayTheMatch(scene, 0.8f, Menu::kSceneName);
  Menu& menu = *scene.menu();
  ExpectOnly(scene, menu.leagueLayer.get());
  EXPECT_EQ(menu.leagueLayer->remainingLine->text(), "Matches Remaining: 6");
  EXPECT_EQ(menu.leagueLayer->bandNames[1]->text(), "Ilse Parro");
  // Back goes to the main menu, as from a league table reached the usual way.
  scene.Tap({"back-arrow.png"});
  ExpectOnly(scene, menu.mainMenuLayer.get());
  EXPECT_TRUE(menu.history.empty());
  // The next visit of the menu (not after a league match) opens on the main menu again.
  scene.Revisit();
  ExpectOnly(scene, scene.menu()->mainMenuLayer.get());
}

TEST(MenuFlow, ATournamentUnderWayIsShownAgainAfterARestart) {
  MenuScene scene;
  scene.Tap({"tournament-button.png"});
  scene.Tap({"friendly-button.png", TournamentController::Friendly});
  scene.Tap({"germany-flag.png"});
  ASSERT_EQ(scene.engine.sceneName(), "TournamentScene");
  scene.Tap({"play-button.png"});
  PlayTheMatch(scene, 1.0f, "TournamentScene");
  ASSERT_EQ(TournamentController::instance().humanPlayer()->wins, 1) << "the quarter-final was lost";

  // The game ends and starts again: the tournament button leads to the bracket at the semi-finals.
  testing::TempDataDir::ResetCareer();
  scene.engine.LoadSceneNow(Menu::kSceneName);
  scene.backend.RunFrame();
  scene.Tap({"tournament-button.png"});
  scene.backend.RunFrame();
  ASSERT_EQ(scene.engine.sceneName(), "TournamentScene");
  GameObject* object = scene.engine.Find("TournamentMain");
  ASSERT_NE(object, nullptr);
  const TournamentLayer& bracket = *object->GetComponent<TournamentMain>()->tournamentLayer;
  ASSERT_NE(bracket.roundName, nullptr);
  EXPECT_EQ(bracket.roundName->text(), "Semi Finals");
  EXPECT_NE(TapDriver::Find(scene.canvas(), {"play-button.png"}), nullptr);

  // A forfeit drops it: after the next restart the button opens the selection.
  scene.Back();
  scene.Tap({"ok-button.png"});
  scene.backend.RunFrame();
  ASSERT_EQ(scene.engine.sceneName(), Menu::kSceneName);
  testing::TempDataDir::ResetCareer();
  scene.Revisit();
  scene.Tap({"tournament-button.png"});
  ExpectOnly(scene, scene.menu()->tournamentSelectLayer.get());
}

TEST(MenuFlow, WhereNoLikeCanBeConfirmedNeitherTheButtonNorTheDialogPromisesCoins) {
  MenuScene scene;
  TqSupportMenu desktop;  // no Android side: a like never comes back
  TqSupportMenu::SetInstanceForTests(&desktop);
  scene.Revisit();
  Menu& menu = *scene.menu();
  EXPECT_EQ(menu.mainMenuLayer->likeReward->alpha(), 0.0f);
  scene.Tap({"like-button.png"});
  EXPECT_EQ(menu.dialogLayer->text()->text(), "Like Our Facebook page. We post all our Free games and updates there!");
  EXPECT_EQ(menu.dialogLayer->text()->text().find("coins"), std::string::npos);
  TqSupportMenu::SetInstanceForTests(scene.android.support.get());
}

// Taps from the main menu into an arcade match (Sweden against Poland) at a difficulty; the
// match once its first ball is in play, else nullptr.
MatchController* TapIntoArcadeMatch(MenuScene& scene, const char* difficulty = "novice-difficulty.png") {
  scene.Tap({"arcade-button.png"});
  scene.Tap({difficulty});
  scene.Tap({"sweeden-flag.png"});
  scene.Tap({"poland-flag.png"});
  if (scene.engine.sceneName() != "MatchScene") return nullptr;
  MatchController* match = nullptr;
  const bool inPlay = scene.backend.RunUntil(
      [&] { return (match = MatchController::Find(scene.engine)) && match->isBallInGame(); }, 100000);
  return inPlay ? match : nullptr;
}

TEST(MenuFlow, TheMatchsPauseOverlayIsNamedDimmedAndATapOnPauseNeverMovesThePaddle) {
  MenuScene scene;
  MatchController* match = TapIntoArcadeMatch(scene);
  ASSERT_NE(match, nullptr);
  const GameObject& paddle = *scene.engine.Find("Paddle");
  const glm::vec3 before = paddle.transform().position();
  // The pause button sits in the corner, far from where the paddle stands.
  scene.Tap({"pause-button.png"});
  EXPECT_TRUE(match->IsPaused());
  EXPECT_EQ(paddle.transform().position(), before);
  const MatchUI& ui = *scene.engine.Find("Match")->GetComponent<MatchUI>();
  ASSERT_FALSE(ui.pauseMenu->hidden());
  EXPECT_EQ(ui.pauseTitle->text(), "Paused");
  EXPECT_FALSE(ui.pauseTitle->hidden());
  EXPECT_EQ(ui.restartLabel->text(), "Restart");
  EXPECT_EQ(ui.playLabel->text(), "Resume");
  EXPECT_EQ(ui.menuLabel->text(), "Menu");
  EXPECT_FALSE(ui.pauseShade->hidden());
  EXPECT_GT(ui.pauseShade->color().a, 0.3f);
  // Each name under its button, centred on it; "Paused" over the row.
  for (const auto& [button, label] : {std::pair{ui.restartButton, ui.restartLabel}, std::pair{ui.playButton, ui.playLabel},
                                      std::pair{ui.menuButton, ui.menuLabel}}) {
    EXPECT_NEAR(label->screenRect().center().x, button->screenRect().center().x, 1.0f);
    EXPECT_GE(label->screenRect().y, button->screenRect().bottom());
  }
  EXPECT_LE(ui.pauseTitle->screenRect().bottom(), ui.playButton->screenRect().y);
  // Resuming is a tap too: the paddle still stays until the player presses again.
  scene.Tap({"play-button.png"});
  EXPECT_FALSE(match->IsPaused());
  EXPECT_EQ(paddle.transform().position(), before);
}

// The pointer held down at a point of the screen (screen pixels) for a number of frames.
void HoldPointer(MenuScene& scene, glm::vec2 point, int frames) {
  scene.backend.script = [point](Engine&, Input& input) { input.SetPointer(point, true); };
  for (int i = 0; i < frames; ++i) scene.backend.RunFrame();
  scene.backend.script = [&scene](Engine& e, Input& input) { scene.finger.Drive(e, input); };
}

TEST(MenuFlow, TheSettingsSwitchesAreKeptAndALeftHandedPaddleIsMirrored) {
  MenuScene scene(1280, 720);
  float rightHandedTilt = 0.0f;
  for (const bool left : {false, true}) {
    SCOPED_TRACE(left ? "left hand" : "right hand");
    scene.Tap({"settings-button.png"});
    Menu& menu = *scene.menu();
    SettingsLayer& settings = *menu.settingsLayer;
    ASSERT_EQ(menu.activeLayer, &settings);
    EXPECT_EQ(settings.labels[SettingsLayer::SoundSwitch]->text(), "Sound: On");
    EXPECT_EQ(settings.labels[SettingsLayer::HandSwitch]->text(), "Paddle: Right hand");
    if (left) {
      // Sound off and on again: kept, and the game falls silent meanwhile.
      scene.Tap({"switch-on.png", SettingsLayer::SoundSwitch});
      EXPECT_EQ(settings.labels[SettingsLayer::SoundSwitch]->text(), "Sound: Off");
      EXPECT_TRUE(AudioSource::muted);
      testing::TempDataDir::ResetCareer();
      EXPECT_TRUE(PlayerSettings::instance().model.soundOff);
      scene.Tap({"switch-off.png", SettingsLayer::SoundSwitch});
      EXPECT_FALSE(AudioSource::muted);
      scene.Tap({"switch-off.png", SettingsLayer::HandSwitch});
      EXPECT_EQ(settings.labels[SettingsLayer::HandSwitch]->text(), "Paddle: Left hand");
      testing::TempDataDir::ResetCareer();  // read back from the file
      EXPECT_TRUE(PlayerSettings::instance().model.leftHanded);
      EXPECT_FALSE(PlayerSettings::instance().model.soundOff);
    }
    scene.Tap({"back-arrow.png"});
    ASSERT_EQ(scene.menu()->activeLayer, scene.menu()->mainMenuLayer.get());

    MatchController* match = TapIntoArcadeMatch(scene);
    ASSERT_NE(match, nullptr);
    GameObject& paddle = *scene.engine.Find("Paddle");
    EXPECT_EQ(paddle.GetComponent<Renderer>()->mirrored, left);
    // The finger well right of the middle: the paddle leans, a left hand's the other way.
    HoldPointer(scene, {0.8f * 1280.0f, 0.75f * 720.0f}, 20);
    const float tilt = paddle.transform().eulerAngles().z;
    const float signedTilt = tilt > 180.0f ? tilt - 360.0f : tilt;
    if (!left) {
      rightHandedTilt = signedTilt;
      EXPECT_GT(std::abs(rightHandedTilt), 5.0f);
    } else {
      EXPECT_NEAR(signedTilt, -rightHandedTilt, 3.0f);
    }
    scene.engine.LoadSceneNow(Menu::kSceneName);
    scene.backend.RunFrame();
  }
}

}  // namespace
}  // namespace netcord

namespace netcord {
namespace {

// The settings screen as a player reads it, and the league button's word on the main menu.
struct LanguageSeen {
  const char* code;
  const char* name;  // the language button names the language in itself
  std::vector<std::string> settings;
  const char* league;
};

void ExpectTheSettingsIn(MenuScene& scene, const LanguageSeen& language) {
  SCOPED_TRACE(language.code);
  Menu& menu = *scene.menu();
  ExpectOnly(scene, menu.settingsLayer.get());
  EXPECT_EQ(History(menu), std::vector<const LayerBase*>{menu.mainMenuLayer.get()});
  EXPECT_EQ(Texts::CurrentCode(), language.code);
  const UiButton* button = TapDriver::Find(scene.canvas(), {"language-button.png"});
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->caption(), nullptr);
  EXPECT_EQ(button->caption()->text(), language.name);
  std::vector<std::string> shown = scene.canvas().TextsOnScreen();
  std::vector<std::string> expected = language.settings;
  expected.emplace_back(language.name);
  std::sort(shown.begin(), shown.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(shown, expected);
}

TEST(MenuLanguage, TheSettingsStepThroughTheLanguagesKeepTheChoiceAndBuildTheMenuInIt) {
  UILanguageManager::Reset();
  ASSERT_TRUE(Texts::Use("en"));
  const std::vector<LanguageSeen> languages = {
      {"de", "Deutsch", {"Einstellungen", "Ton: An", "Schläger: Rechte Hand", "Sprache"}, "LIGA"},
      {"es", "Español", {"Ajustes", "Sonido: Sí", "Pala: Mano derecha", "Idioma"}, "LIGA"},
      {"fr", "Français", {"Réglages", "Son : activé", "Raquette : main droite", "Langue"}, "LIGUE"},
      {"en", "English", {"Settings", "Sound: On", "Paddle: Right hand", "Language"}, "LEAGUE"},
  };
  {
    MenuScene scene;
    // The language is a setting, not a button of the main menu.
    EXPECT_EQ(TapDriver::Find(scene.canvas(), {"language-button.png"}), nullptr);
    scene.Tap({"settings-button.png"});
    ExpectTheSettingsIn(scene, languages.back());
    for (const LanguageSeen& language : languages) {
      scene.Tap({"language-button.png"});
      ExpectTheSettingsIn(scene, language);
      EXPECT_EQ(PlayerSettings::instance().model.language, language.code);
      // Behind the settings, the main menu was built again in the language too.
      scene.Tap({"back-arrow.png"});
      ExpectOnly(scene, scene.menu()->mainMenuLayer.get());
      const std::vector<std::string> shown = scene.canvas().TextsOnScreen();
      EXPECT_NE(std::find(shown.begin(), shown.end(), language.league), shown.end()) << language.code;
      scene.Tap({"settings-button.png"});
    }
    scene.Tap({"language-button.png"});
    ExpectTheSettingsIn(scene, languages[0]);

    // A new start on an English device: the profile read again from its file, its choice decides.
    UILanguageManager::Reset();
    ASSERT_TRUE(Texts::Use("en"));
    testing::TempDataDir::ResetCareer();
    PlayerSettings::instance().ApplyLanguage({"en-US"});
    scene.Revisit();
    scene.Tap({"settings-button.png"});
    ExpectTheSettingsIn(scene, languages[0]);
  }
  UILanguageManager::Reset();
}

}  // namespace
}  // namespace netcord

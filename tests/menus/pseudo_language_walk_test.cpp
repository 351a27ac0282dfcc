// With the pseudo-language on, every word the player can read on any screen carries its marks:
// a text drawn without them was built outside the language files. The walk taps the real
// buttons: the splash, the main menu and its questions, the settings, every selection screen,
// an arcade match, the league screen and a league match with its leave question; then whole
// leagues and a tournament through the menus, their matches played by the autopilot, with the
// result panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "career/league_controller.h"
#include "career/tournament_controller.h"
#include "localisation/game_texts.h"
#include "localisation/ui_language_manager.h"
#include "menus/menu_scene_fixture.h"
#include "menus/settings_layer.h"
#include "promo/splash_screen.h"
#include "sim/menu_pilot.h"

namespace netcord {
namespace {

// Words that are not language: numbers, scores, ranks ("3."), and the people's names.
bool IsData(const std::string& text) {
  if (std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(uint8_t(c)) || std::string_view(" .:+-/").find(c) != std::string_view::npos; })) {
    return true;
  }
  const LeagueController& league = LeagueController::instance();
  if (league.model.participants) {
    for (const LeagueMemberDAO& m : *league.model.participants) {
      if (!m.isHuman && m.name && *m.name == text) return true;
    }
  }
  return false;
}

class PseudoWalk : public ::testing::Test {
 protected:
  PseudoWalk() {
    UILanguageManager::Reset();
    EXPECT_TRUE(Texts::Use(Texts::kPseudoCode));
  }
  ~PseudoWalk() override { UILanguageManager::Reset(); }

  void Look(UiCanvas& canvas, const char* where) {
    for (const std::string& text : canvas.TextsOnScreen()) {
      if (!seen.insert(text).second || IsData(text)) continue;
      EXPECT_TRUE(Texts::HasPseudoMarks(text)) << where << ": \"" << text << "\" was not read from the language files";
    }
  }
  void ExpectSeen(const std::string& text) {
    EXPECT_TRUE(seen.contains(text)) << "never shown: " << text;
  }

  std::set<std::string> seen;
};

TEST_F(PseudoWalk, EveryWordOnEveryScreenComesFromTheLanguageFiles) {
  {
    testing::MenuScene scene(1280, 720);
    UiCanvas& ui = scene.canvas();
    auto look = [&](const char* where) { Look(ui, where); };
    auto settleAndLook = [&](const char* where) {
      for (int i = 0; i < 10; ++i) {
        scene.backend.RunGameSeconds(0.1);
        look(where);
      }
    };
    look("main menu");
    scene.Back();
    look("exit question");
    scene.Back();
    scene.Tap({"like-button.png"});
    look("like invitation");
    scene.Back();
    scene.Tap({"tournament-button.png"});
    look("tournament selection");
    scene.Back();
    scene.Tap({"settings-button.png"});
    look("settings");
    scene.Tap({"switch-on.png", SettingsLayer::SoundSwitch});
    look("settings, sound off");
    scene.Tap({"switch-off.png", SettingsLayer::SoundSwitch});
    scene.Tap({"back-arrow.png"});
    scene.Tap({"arcade-button.png"});
    look("difficulty");
    scene.Tap({"expert-difficulty.png"});
    look("country");
    scene.Tap({"japan-flag.png"});
    look("opponent");
    scene.Tap({"germany-flag.png"});
    ASSERT_EQ(scene.engine.sceneName(), "MatchScene");
    for (int i = 0; i < 60; ++i) {  // the start message unfolds and folds
      scene.backend.RunGameSeconds(0.1);
      look("arcade match");
    }
    ASSERT_TRUE(scene.finger.TapWhenReady({"pause-button.png"}, 600));
    look("pause overlay");
    scene.Tap({"menu-button.png"});
    scene.backend.RunFrames(3);
    ASSERT_EQ(scene.engine.sceneName(), "MenuScene");
    settleAndLook("menu again");
    scene.Tap({"league-button.png"});
    scene.Tap({"japan-flag.png"});
    settleAndLook("league screen");
    scene.Tap({"play-button.png"});
    scene.backend.RunFrames(3);
    ASSERT_EQ(scene.engine.sceneName(), "MatchScene");
    settleAndLook("league match");
    ASSERT_TRUE(scene.finger.TapWhenReady({"pause-button.png"}, 600));
    scene.Tap({"menu-button.png"});
    settleAndLook("leave question");
    scene.Tap({"cancel-button.png"});

    scene.engine.LoadSceneNow(SplashScreen::kSceneName);
    look("splash");
  }
  ExpectSeen(Texts::Get("MenuExitQuestion"));
  ExpectSeen(Texts::Get("SettingsSoundOff"));
  ExpectSeen(Texts::Get("SettingsLanguage"));
  ExpectSeen(Texts::Get("LanguageName"));
  ExpectSeen(Texts::Get("ButtonCancel"));
  ExpectSeen(Texts::Get("DifficultyExpert"));
  ExpectSeen(Texts::Get("SelectOpponent"));
  ExpectSeen(Texts::Get("MessageGameStart"));
  ExpectSeen(Texts::Get("LeagueWins"));
  ExpectSeen(Texts::Get("MatchLeaveQuestion"));
  ExpectSeen(Texts::Get("SplashLoading"));

  // Whole leagues and a tournament, matches and result panels included.
  for (const SimMode mode : {SimMode::League, SimMode::Tournament}) {
    testing::TempDataDir data(true);
    SimOptions options;
    options.mode = mode;
    options.seed = 5;
    options.skill = 0.95f;
    options.tournamentType = TournamentController::Olympics;
    options.matches = 1;  // the bracket and a quarter-final
    if (mode == SimMode::League) {
      // A league six rounds in: its last match, the finished table, then a new league's first.
      LeagueController& league = LeagueController::instance();
      league.CreateLeagueWithFlag(options.humanFlag);
      for (int round = 0; round < 6; ++round) {
        league.AdvanceToNextRound();
        league.ReportGameScore(11, 7);
      }
      options.matches = 2;
    }
    options.frameSeconds = 1.0f / 30.0f;
    MenuPilot pilot(options);
    long frame = 0;
    pilot.onFrame = [&](Engine& engine) {
      // Every text stays for many frames: a look at every fourth sees each of them.
      if (++frame % 4 == 0) Look(engine.System<UiCanvas>(), mode == SimMode::League ? "league" : "cup");
    };
    pilot.Run();
    EXPECT_EQ(pilot.problem(), "");
  }
  ExpectSeen(Texts::Get("PointYours"));
  ExpectSeen(Texts::Get("MatchYou"));
  ExpectSeen(Texts::Get("LeagueComplete"));
  ExpectSeen(Texts::Format("ResultLeagueRanking", {{"place", Texts::Get("Ordinal1")}}));
  ExpectSeen(Texts::Get("TournamentQuarterFinals"));
}

}  // namespace
}  // namespace netcord

// The menu on phones of every shape, with the fixed safe margins of a device that reports no
// insets: every screen keeps its buttons and texts inside the safe rectangle, no two buttons
// overlap, and a window that changes size gets every screen laid out again for its new size.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "menus/difficulty_select_layer.h"
#include "menus/main_menu_layer.h"
#include "menus/menu_scene_fixture.h"
#include "menus/league_layer.h"
#include "career/tournament_controller.h"
#include "menus/select_country_layer.h"
#include "menus/tournament_layer.h"
#include "menus/tournament_main.h"
#include "menus/tournament_select_layer.h"
#include "platform/engine/screen_shape.h"
#include "platform/toolkit/ui_button.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_text_instance.h"
#include "ui/dialog_layer.h"
#include "ui/tq_zoom_button.h"

namespace netcord {
namespace {

using testing::MenuScene;

constexpr float kTolerance = 0.01f;  // screen pixels

struct Shape {
  int width, height;  // the window
  const char* what;
};
const Shape kShapes[] = {
    {1280, 720, "16:9 desktop window"},
    {2340, 1080, "wide phone"},
    {720, 1280, "portrait window, letterboxed"},
    {1000, 600, "resized desktop window"},
    {480, 320, "the layout size"},
    {2960, 1440, "wide phone at scale 4"},
};

std::string Name(const Shape& s) { return std::to_string(s.width) + "x" + std::to_string(s.height) + " " + s.what; }

bool Inside(const UiRect& r, const UiRect& frame) {
  return r.x >= frame.x - kTolerance && r.y >= frame.y - kTolerance && r.right() <= frame.right() + kTolerance &&
         r.bottom() <= frame.bottom() + kTolerance;
}

bool Overlap(const UiRect& a, const UiRect& b) {
  return a.x < b.right() - kTolerance && b.x < a.right() - kTolerance && a.y < b.bottom() - kTolerance &&
         b.y < a.bottom() - kTolerance;
}

std::string Describe(const UiRect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + ")";
}

// The buttons a player sees on the screen now showing.
std::vector<const UiButton*> ShownButtons(const LayerBase& layer) {
  std::vector<const UiButton*> buttons;
  for (const UiObject* member : layer.members()) {
    const auto* button = dynamic_cast<const UiButton*>(member);
    if (button && !button->hidden() && button->alpha() > 0.0f) buttons.push_back(button);
  }
  return buttons;
}

// Every button and text of the screen inside the safe rectangle, each button reachable by a
// finger at its centre, and no two buttons on top of each other.
void ExpectSafeAndApart(MenuScene& scene, const LayerBase& layer, const std::string& screen) {
  SCOPED_TRACE(screen);
  const UiRect safe = scene.canvas().safeRect();
  ASSERT_FALSE(layer.hidden());
  ASSERT_EQ(layer.localPosition().x, 0.0f);
  const std::vector<const UiButton*> buttons = ShownButtons(layer);
  EXPECT_FALSE(buttons.empty());
  for (const UiButton* b : buttons) {
    const std::string name = b->normalFrame()->name + "#" + std::to_string(b->tag);
    EXPECT_TRUE(Inside(b->screenRect(), safe)) << name << " at " << Describe(b->screenRect()) << " leaves "
                                               << Describe(safe);
    const std::vector<UiButton*> found =
        TapDriver::FindAll(scene.canvas(), {b->normalFrame()->name, b->screenRect().center()});
    EXPECT_TRUE(!found.empty() && found.front() == b) << name << " cannot be tapped";
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      EXPECT_FALSE(Overlap(buttons[i]->screenRect(), buttons[j]->screenRect()))
          << buttons[i]->normalFrame()->name << " " << Describe(buttons[i]->screenRect()) << " and "
          << buttons[j]->normalFrame()->name << " " << Describe(buttons[j]->screenRect());
    }
  }
  for (const UiTextInstance* text : layer.textChildren) {
    if (text->hidden() || text->text().empty()) continue;
    EXPECT_TRUE(Inside(text->screenRect(), safe)) << '"' << text->text() << "\" at " << Describe(text->screenRect())
                                                  << " leaves " << Describe(safe);
  }
}

// The tournament scene's component, once the scene is on.
TournamentMain& Bracket(MenuScene& scene) {
  GameObject* object = scene.engine.Find("TournamentMain");
  return *object->GetComponent<TournamentMain>();
}

// Main menu -> tournament selection -> the Friendly token -> the first country: the bracket.
void StartFriendly(MenuScene& scene, const std::string& flag) {
  scene.Tap({"tournament-button.png"});
  scene.Tap({TournamentController::TokenFilenameForTournament(TournamentController::Friendly),
             TournamentController::Friendly});
  scene.Tap({flag});
  ASSERT_EQ(scene.engine.sceneName(), TournamentMain::kSceneName);
}

// Goes through every screen of the menu from the main menu by taps and the back key, calling
// `visit` on each once it is on, back to the main menu, and on into a tournament: its bracket
// and its forfeit question.
void VisitEveryScreen(MenuScene& scene, const std::function<void(const LayerBase&, const std::string&)>& visit) {
  Menu& menu = *scene.menu();
  const std::string firstFlag = menu.selectCountry->flagSpriteFilenames.front();
  visit(*menu.mainMenuLayer, "main menu");
  scene.Tap({"arcade-button.png"});
  visit(*menu.difficultyLayer, "difficulty");
  scene.Tap({"novice-difficulty.png"});
  visit(*menu.selectCountry, "country");
  scene.Tap({firstFlag});
  visit(*menu.selectOpponent, "opponent");
  scene.Back();
  scene.Back();
  scene.Back();
  scene.Tap({"tournament-button.png"});
  visit(*menu.tournamentSelectLayer, "tournament selection");
  scene.Back();
  scene.Tap({"league-button.png"});
  scene.Tap({firstFlag});
  visit(*menu.leagueLayer, "league");
  scene.Back();
  scene.Tap({"like-button.png"});
  visit(*menu.dialogLayer, "like question");
  scene.Tap({"cancel-button.png"});
  scene.Back();
  visit(*menu.dialogLayer, "exit question");
  scene.Back();
  EXPECT_EQ(menu.activeLayer, menu.mainMenuLayer.get());
  StartFriendly(scene, firstFlag);
  visit(*Bracket(scene).tournamentLayer, "bracket");
  scene.Back();
  visit(*Bracket(scene).dialog, "forfeit question");
}

TEST(MenuShape, EveryScreenKeepsItsButtonsAndTextsInsideTheSafeMarginsAndApart) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(Name(shape));
    // The engine's screen is the letterboxed band of the window.
    const ScreenViewport band = ScreenShape::Letterbox(shape.width, shape.height);
    MenuScene scene(band.width, band.height, std::nullopt);
    const UiRect safe = scene.canvas().safeRect();
    ASSERT_GT(safe.x, 0.0f);
    ASSERT_GT(safe.y, 0.0f);
    // The backgrounds of the menu and of the tournament scene run to the screen's edges, under
    // the margins too.
    auto expectWholeScreen = [&](const UiSprite& sprite, const char* what) {
      SCOPED_TRACE(what);
      const UiRect background = sprite.screenRect();
      EXPECT_NEAR(background.x, 0.0f, kTolerance);
      EXPECT_NEAR(background.y, 0.0f, kTolerance);
      EXPECT_GE(background.right(), float(band.width) - kTolerance);
      EXPECT_GE(background.bottom(), float(band.height) - kTolerance);
    };
    expectWholeScreen(*scene.menu()->background, "menu background");
    int screens = 0;
    VisitEveryScreen(scene, [&](const LayerBase& layer, const std::string& name) {
      ExpectSafeAndApart(scene, layer, name);
      ++screens;
    });
    EXPECT_EQ(screens, 10);
    expectWholeScreen(*Bracket(scene).background, "tournament background");
  }
}

// Where everything of a screen is: its sprites and buttons, then its texts.
std::vector<UiRect> Places(const LayerBase& layer) {
  std::vector<UiRect> places;
  for (const UiObject* member : layer.members()) places.push_back(member->screenRect());
  for (const UiTextInstance* text : layer.textChildren) places.push_back(text->screenRect());
  return places;
}

void ExpectPlaces(const std::vector<UiRect>& actual, const std::vector<UiRect>& expected, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, kTolerance) << "object " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, kTolerance) << "object " << i;
    EXPECT_NEAR(actual[i].width, expected[i].width, kTolerance) << "object " << i;
    EXPECT_NEAR(actual[i].height, expected[i].height, kTolerance) << "object " << i;
  }
}

// A menu opened at one size, as a reference: the main menu, the difficulty screen and the
// country screen, and the background. At the UI scale factor of the window it is compared with:
// the art is read once, when the game starts.
struct Layout {
  std::vector<UiRect> main, difficulty, country;
  UiRect background;
};

Layout FreshLayout(int width, int height, int scaleFactor) {
  MenuScene scene(width, height, std::nullopt, scaleFactor);
  scene.Revisit();
  Menu& menu = *scene.menu();
  Layout layout;
  layout.main = Places(*menu.mainMenuLayer);
  layout.background = menu.background->screenRect();
  scene.Tap({"arcade-button.png"});
  layout.difficulty = Places(*menu.difficultyLayer);
  scene.Tap({"novice-difficulty.png"});
  layout.country = Places(*menu.selectCountry);
  return layout;
}

void Resize(MenuScene& scene, int width, int height) {
  scene.engine.screen().width = width;
  scene.engine.screen().height = height;
  scene.backend.RunFrame();
}

TEST(MenuShape, AResizedWindowLaysEveryScreenOutAgainAndItsButtonsStayTappable) {
  const Layout large = FreshLayout(1280, 720, 2);
  const Layout small = FreshLayout(1000, 600, 2);
  // The two sizes place the main menu differently, so that equal places prove a new layout.
  ASSERT_NE(large.main.front().x, small.main.front().x);

  MenuScene scene(1280, 720, std::nullopt);
  scene.Revisit();
  Menu& menu = *scene.menu();
  ASSERT_EQ(scene.canvas().scaleFactor(), 2);
  ExpectPlaces(Places(*menu.mainMenuLayer), large.main, "main menu at 1280x720");

  Resize(scene, 1000, 600);
  ExpectPlaces(Places(*menu.mainMenuLayer), small.main, "main menu resized to 1000x600");
  ExpectPlaces({menu.background->screenRect()}, {small.background}, "background at 1000x600");
  ExpectSafeAndApart(scene, *menu.mainMenuLayer, "main menu at 1000x600");
  // Through the real buttons at their new places; the screens behind were laid out too.
  scene.Tap({"arcade-button.png"});
  ASSERT_EQ(menu.activeLayer, menu.difficultyLayer.get());
  ExpectPlaces(Places(*menu.difficultyLayer), small.difficulty, "difficulty at 1000x600");
  scene.Tap({"novice-difficulty.png"});
  ASSERT_EQ(menu.activeLayer, menu.selectCountry.get());
  ExpectPlaces(Places(*menu.selectCountry), small.country, "country at 1000x600");

  // Back to the first size while on the country screen, then back to the main menu.
  Resize(scene, 1280, 720);
  ExpectPlaces(Places(*menu.selectCountry), large.country, "country back at 1280x720");
  ExpectSafeAndApart(scene, *menu.selectCountry, "country back at 1280x720");
  scene.Tap({"back-arrow.png"});
  ASSERT_EQ(menu.activeLayer, menu.difficultyLayer.get());
  ExpectPlaces(Places(*menu.difficultyLayer), large.difficulty, "difficulty back at 1280x720");
  scene.Tap({"back-arrow.png"});
  ASSERT_EQ(menu.activeLayer, menu.mainMenuLayer.get());
  ExpectPlaces(Places(*menu.mainMenuLayer), large.main, "main menu back at 1280x720");
  ExpectPlaces({menu.background->screenRect()}, {large.background}, "background back at 1280x720");
  ExpectSafeAndApart(scene, *menu.mainMenuLayer, "main menu back at 1280x720");
  scene.Tap({"league-button.png"});
  EXPECT_EQ(menu.activeLayer, menu.selectCountry.get());
}

// The league screen (a new league), the tournament selection and a new Friendly's bracket, reached
// by taps at one size, and the tournament scene's background.
struct CareerLayout {
  std::vector<UiRect> league, selection, bracket;
  UiRect background;
};

CareerLayout FreshCareerLayout(int width, int height, int scaleFactor) {
  MenuScene scene(width, height, std::nullopt, scaleFactor);
  scene.Revisit();
  Menu& menu = *scene.menu();
  const std::string firstFlag = menu.selectCountry->flagSpriteFilenames.front();
  CareerLayout layout;
  scene.Tap({"league-button.png"});
  scene.Tap({firstFlag});
  layout.league = Places(*menu.leagueLayer);
  scene.Back();
  scene.Tap({"tournament-button.png"});
  layout.selection = Places(*menu.tournamentSelectLayer);
  scene.Back();
  StartFriendly(scene, firstFlag);
  layout.bracket = Places(*Bracket(scene).tournamentLayer);
  layout.background = Bracket(scene).background->screenRect();
  return layout;
}

TEST(MenuShape, TheLeagueTheTournamentSelectionAndTheBracketAreLaidOutAgainOnANewSize) {
  const CareerLayout large = FreshCareerLayout(1280, 720, 2);
  const CareerLayout small = FreshCareerLayout(1000, 600, 2);
  ASSERT_NE(large.league.front().x, small.league.front().x);

  MenuScene scene(1280, 720, std::nullopt);
  scene.Revisit();
  Menu& menu = *scene.menu();
  const std::string firstFlag = menu.selectCountry->flagSpriteFilenames.front();
  scene.Tap({"league-button.png"});
  scene.Tap({firstFlag});
  ASSERT_EQ(menu.activeLayer, menu.leagueLayer.get());
  ExpectPlaces(Places(*menu.leagueLayer), large.league, "league at 1280x720");

  // Resized while on the league screen; its back arrow is tapped at its new place.
  Resize(scene, 1000, 600);
  ExpectPlaces(Places(*menu.leagueLayer), small.league, "league resized to 1000x600");
  ExpectSafeAndApart(scene, *menu.leagueLayer, "league at 1000x600");
  scene.Tap({"back-arrow.png"});
  ASSERT_EQ(menu.activeLayer, menu.mainMenuLayer.get());
  // The selection, built at the first size, was laid out again while hidden.
  scene.Tap({"tournament-button.png"});
  ASSERT_EQ(menu.activeLayer, menu.tournamentSelectLayer.get());
  ExpectPlaces(Places(*menu.tournamentSelectLayer), small.selection, "selection at 1000x600");
  // Back to the first size while on it; its token is tapped at its new place.
  Resize(scene, 1280, 720);
  ExpectPlaces(Places(*menu.tournamentSelectLayer), large.selection, "selection back at 1280x720");
  scene.Tap({TournamentController::TokenFilenameForTournament(TournamentController::Friendly),
             TournamentController::Friendly});
  ASSERT_EQ(menu.activeLayer, menu.selectCountry.get());
  scene.Tap({firstFlag});
  ASSERT_EQ(scene.engine.sceneName(), TournamentMain::kSceneName);
  ExpectPlaces(Places(*Bracket(scene).tournamentLayer), large.bracket, "bracket at 1280x720");

  // The bracket at the second size, then played from its new place.
  Resize(scene, 1000, 600);
  TournamentMain& cup = Bracket(scene);
  ExpectPlaces(Places(*cup.tournamentLayer), small.bracket, "bracket resized to 1000x600");
  ExpectPlaces({cup.background->screenRect()}, {small.background}, "tournament background at 1000x600");
  ExpectSafeAndApart(scene, *cup.tournamentLayer, "bracket at 1000x600");
  scene.Tap({"play-button.png"});
  EXPECT_EQ(scene.engine.sceneName(), "MatchScene");
}

TEST(MenuShape, TheHandsHintFollowsTheLeagueButtonToItsNewPlace) {
  MenuScene scene(1280, 720, std::nullopt);  // the first visit: the hint runs
  Menu& menu = *scene.menu();
  MainMenuLayer& main = *menu.mainMenuLayer;
  ASSERT_TRUE(menu.animateHand);
  scene.backend.RunGameSeconds(1.5);  // on its way back
  Resize(scene, 1000, 600);
  const UiRect league = main.leagueButton->screenRect();
  const UiRect hand = main.tutorialHand->screenRect();
  EXPECT_NEAR(hand.x, league.center().x + 0.2f * league.width, kTolerance);
  EXPECT_NEAR(hand.y, league.center().y + 0.2f * league.height, kTolerance);
  // From then on the hand moves between its new resting place and 20 pixels right and down.
  const glm::vec2 rest = main.handRestPosition;
  float furthest = 0.0f;
  for (int frame = 0; frame < 300; ++frame) {
    scene.backend.RunFrame();
    const glm::vec2 away = main.tutorialHand->localPosition() - rest;
    ASSERT_GE(away.x, -kTolerance) << "frame " << frame;
    ASSERT_LE(away.x, 20.0f + kTolerance) << "frame " << frame;
    ASSERT_NEAR(away.y, -away.x, kTolerance) << "frame " << frame;
    furthest = std::max(furthest, away.x);
  }
  EXPECT_NEAR(furthest, 20.0f, kTolerance);
}

}  // namespace
}  // namespace netcord

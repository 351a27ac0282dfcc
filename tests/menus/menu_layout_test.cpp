#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "career/player_settings.h"
#include "localisation/game_texts.h"
#include "localisation/ui_language_manager.h"
#include "match/records/game_constants.h"
#include "menus/difficulty_select_layer.h"
#include "menus/main_menu_layer.h"
#include "menus/menu_scene_fixture.h"
#include "menus/select_country_layer.h"
#include "persistence/proto_io.h"
#include "platform/toolkit/ui_progress_bar.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_toolkit.h"
#include "platform/toolkit/ui_zoom_button.h"
#include "ui/dialog_layer.h"
#include "ui/tq_zoom_button.h"

namespace netcord {
namespace {

using testing::MenuScene;

// Screens of several scale factors and phone shapes, landscape and one portrait.
struct Screen {
  int width, height;
  float scale;            // the UI scale factor
  bool modeButtonsShrink; // the three mode buttons do not fit right of the bar at their size
  enum Fit { None, Height, Width } flagsFit;  // what the flags shrink to fit, if anything
};
const Screen kScreens[] = {
    {480, 320, 1.0f, true, Screen::Height},   {960, 640, 16.0f / 9.0f, false, Screen::Height},
    {1280, 720, 2.0f, false, Screen::Height}, {2340, 1080, 3.0f, false, Screen::Height},
    {400, 800, 1.0f, true, Screen::Width},
};

std::string Name(const Screen& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

constexpr float kTolerance = 0.51f;  // screen pixels: placements round nowhere, but floats add up

TEST(MenuLayout, TheModeButtonsKeepTheirSizeWhenThereIsRoomAndShrinkTogetherWhenNot) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(Name(screen));
    MenuScene scene(screen.width, screen.height);
    const float W = float(screen.width), H = float(screen.height);
    const float s = float(screen.scale);
    ASSERT_NEAR(scene.canvas().scaleFactor(), screen.scale, 1e-5f);
    const MainMenuLayer& main = *scene.menu()->mainMenuLayer;
    const UiRect arcade = main.arcadeButton->screenRect();
    const UiRect league = main.leagueButton->screenRect();
    const UiRect tournament = main.tournamentButton->screenRect();
    const UiRect back = main.progressBack->screenRect();
    const float f = main.arcadeButton->localScale().x;
    for (const TqZoomButton* b : {main.arcadeButton, main.leagueButton, main.tournamentButton}) {
      EXPECT_EQ(b->localScale(), glm::vec2(f, f));
      EXPECT_NEAR(b->screenRect().center().y, H / 2.0f, kTolerance);
    }
    // Right to left: arcade, league, tournament.
    const float gap = screen.modeButtonsShrink ? 5.0f * s : 5.0f;
    const float rightMargin = screen.modeButtonsShrink ? 5.0f * s : 10.0f;
    EXPECT_NEAR(W - arcade.right(), rightMargin, kTolerance);
    EXPECT_NEAR(arcade.x - league.right(), gap, kTolerance);
    EXPECT_NEAR(league.x - tournament.right(), gap, kTolerance);
    if (screen.modeButtonsShrink) {
      EXPECT_LT(f, 1.0f);
      // All three and four gaps fill the room right of the bar exactly.
      EXPECT_NEAR(tournament.x - gap, back.right(), kTolerance);
    } else {
      EXPECT_EQ(f, 1.0f);
      EXPECT_GT(tournament.x, back.right());
    }
  }
}

TEST(MenuLayout, AShrunkenModeButtonGrowsByThirtyPercentOfItsOwnSizeWhilePressed) {
  MenuScene scene;  // 480 x 320: the buttons are shrunk
  TqZoomButton& arcade = *scene.menu()->mainMenuLayer->arcadeButton;
  const float f = arcade.localScale().x;
  ASSERT_LT(f, 1.0f);
  const glm::vec2 centre = arcade.screenRect().center();
  bool down = true;
  // The script captures by reference, so clearing down later is enough to lift the finger.
  scene.backend.script = [&](Engine&, Input& input) { input.SetPointer(centre, down); };
  scene.backend.RunGameSeconds(0.5);
  // The growth is relative to the fitted scale: a button shrunk to 0.8 would reach 1.04 while
  // pressed, not 1.3.
  EXPECT_NEAR(arcade.localScale().x, 1.3f * f, 1e-4f);
  EXPECT_NEAR(arcade.screenRect().center().x, centre.x, kTolerance);  // about its centre
  down = false;
  scene.backend.RunGameSeconds(0.5);
  EXPECT_NEAR(arcade.localScale().x, f, 1e-4f);
}

// The menu's background starts at the top-left corner and is stretched on each axis to the
// screen, but never shrunk: an axis with room to spare keeps the sprite's own size.
TEST(MenuLayout, TheBackgroundCoversTheScreenAndIsNeverShrunk) {
  struct Case {
    int width, height, scale;
  };
  for (const Case& c : {Case{480, 320, 1}, Case{400, 800, 1}, Case{640, 240, 1}, Case{320, 200, 1}, Case{1280, 720, 2}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    MenuScene scene(c.width, c.height, ScreenInsets{}, c.scale);
    const UiSprite& background = *scene.menu()->background;
    const glm::vec2 scale = background.localScale();
    const UiRect drawn = background.screenRect();
    const glm::vec2 own(drawn.width / scale.x, drawn.height / scale.y);
    EXPECT_FLOAT_EQ(scale.x, std::max(float(c.width) / own.x, 1.0f));
    EXPECT_FLOAT_EQ(scale.y, std::max(float(c.height) / own.y, 1.0f));
    EXPECT_NEAR(drawn.x, 0.0f, kTolerance);
    EXPECT_NEAR(drawn.y, 0.0f, kTolerance);
  }
}

TEST(MenuLayout, TheLeftSideTheSocialButtonTheHandAndTheBadge) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(Name(screen));
    MenuScene scene(screen.width, screen.height);
    scene.Revisit();  // the hand at rest
    const float H = float(screen.height);
    const MainMenuLayer& main = *scene.menu()->mainMenuLayer;
    const UiRect back = main.progressBack->screenRect();
    EXPECT_NEAR(back.x, 10.0f, kTolerance);
    // Puts the bar's centre 10 pixels below the middle of the screen: at a height of 320 it is at
    // 170, whatever the bar's own height.
    EXPECT_NEAR(back.y, H / 2.0f - back.height / 2.0f + 10.0f, kTolerance);
    EXPECT_EQ(main.progressBack->alpha(), 0.25f);
    const UiRect fill = main.progressBar->screenRect();
    EXPECT_NEAR(fill.x, back.x + 1.0f, kTolerance);
    EXPECT_NEAR(fill.y, back.y + 1.0f, kTolerance);
    const UiRect score = main.scoreLabel->screenRect();
    EXPECT_NEAR(score.x, 10.0f, kTolerance);
    // Measured from the bar's middle, by half of each height plus 2.5. With a bar 20 high and a
    // text 15 high the text would start 10 + 7.5 + 2.5 = 20 below the bar's top, just where the
    // bar ends.
    EXPECT_NEAR(score.y, back.y + back.height / 2.0f + score.height / 2.0f + 2.5f, kTolerance);

    const UiRect like = main.likeButton->screenRect();
    EXPECT_NEAR(like.x, 20.0f, kTolerance);
    EXPECT_NEAR(like.y, 20.0f, kTolerance);
    const UiRect sticker = main.likeReward->screenRect();
    EXPECT_NEAR(sticker.y, like.y, kTolerance);
    EXPECT_NEAR(sticker.center().x, like.center().x, kTolerance);

    const UiRect league = main.leagueButton->screenRect();
    const UiRect hand = main.tutorialHand->screenRect();
    // The offset is a share of the button's size on screen, so the hand follows a shrunken button:
    // for one 100 wide, the hand's left edge is 20 right of the centre.
    EXPECT_NEAR(hand.x, league.center().x + 0.2f * league.width, kTolerance);
    EXPECT_NEAR(hand.y, league.center().y + 0.2f * league.height, kTolerance);
    const UiRect badge = main.exclamationBadge->screenRect();
    EXPECT_EQ(main.exclamationBadge->localScale().x, main.leagueButton->localScale().x);
    // A quarter of the badge sticks out above the button and a quarter past its right edge.
    EXPECT_NEAR(badge.y, league.y - badge.height / 4.0f, kTolerance);
    EXPECT_NEAR(badge.right() - league.right(), 0.25f * badge.width, kTolerance);
  }
}

TEST(MenuLayout, LevelLineAndStarsFollowTheRank) {
  struct Case {
    int score;
    std::string level;
    int stars;
  };
  // The stars are one fewer than the level number, so the first case covers a row without stars,
  // where the level line is placed from the bar instead.
  const Case cases[] = {{0, "Level 1 Trainee", 0}, {300, "Level 3 Hobby Player", 2}, {1300, "Level 4 Proffesional", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    MenuScene scene;
    // Set after the fixture is built, which brings its own fresh data directory, and saved before
    // the menu is loaded again: the first load has already built its labels and stars from the
    // earlier score.
    PlayerSettings::instance().model.score = c.score;
    PlayerSettings::instance().Save();
    scene.engine.LoadSceneNow(Menu::kSceneName);
    scene.backend.RunFrame();
    const MainMenuLayer& main = *scene.menu()->mainMenuLayer;
    const UiRect back = main.progressBack->screenRect();
    EXPECT_EQ(main.levelLabel->text(), c.level);
    EXPECT_EQ(main.scoreLabel->text(), "Score: " + std::to_string(c.score));
    EXPECT_FLOAT_EQ(main.progressBar->value(), PlayerSettings::RankProgressForScore(c.score));
    ASSERT_EQ(int(main.stars.size()), c.stars);
    float x = 10.0f;
    for (const UiSprite* star : main.stars) {
      const UiRect r = star->screenRect();
      EXPECT_NEAR(r.x, x, kTolerance);
      EXPECT_NEAR(r.y, back.y - back.height / 2.0f - r.height / 4.0f, kTolerance);
      x = r.right();
    }
    // The level line sits above the last star, or directly above the bar.
    const UiRect above = main.stars.empty() ? back : main.stars.back()->screenRect();
    const UiRect level = main.levelLabel->screenRect();
    EXPECT_NEAR(level.x, 10.0f, kTolerance);
    EXPECT_NEAR(level.y, above.y - above.height / 2.0f - level.height / 2.0f - 2.5f, kTolerance);
  }
}

TEST(MenuLayout, APlayerWhoLikedThePageSeesNoSticker) {
  MenuScene scene;
  PlayerSettings::instance().model.playerLikedFacebookPage = true;
  PlayerSettings::instance().Save();
  scene.engine.LoadSceneNow(Menu::kSceneName);
  scene.backend.RunFrame();
  const MainMenuLayer& main = *scene.menu()->mainMenuLayer;
  ASSERT_NE(main.likeButton, nullptr);
  // The sticker still exists and is hidden through its alpha alone, while the like button stays
  // and can still be found by a tap.
  EXPECT_EQ(main.likeReward->color(), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  EXPECT_NE(TapDriver::Find(scene.canvas(), {"like-button.png"}), nullptr);
}

TEST(MenuLayout, TheDifficultyColumnIsCentredWithItsBackArrowInTheCorner) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(Name(screen));
    MenuScene scene(screen.width, screen.height);
    scene.Tap({"arcade-button.png"});
    const float W = float(screen.width), H = float(screen.height);
    const DifficultySelectLayer& layer = *scene.menu()->difficultyLayer;
    const UiRect first = layer.buttons[0]->screenRect();
    // The column counts as three buttons with a gap after each, the last included, so it sits half
    // a gap above the exact middle. For buttons 50 high on a screen of 320, g is 5, the first top
    // is (320 - 165) / 2 = 77.5 and the last button ends at 237.5, leaving 82.5 below.
    const float g = 0.1f * first.height;
    EXPECT_NEAR(first.y, (H - 3.0f * (first.height + g)) / 2.0f, kTolerance);
    for (int i = 0; i < 3; ++i) {
      const UiRect r = layer.buttons[size_t(i)]->screenRect();
      EXPECT_NEAR(r.center().x, W / 2.0f, kTolerance);
      EXPECT_NEAR(r.y, first.y + float(i) * (first.height + g), kTolerance);
    }
    const UiRect arrow = layer.backArrow->screenRect();
    EXPECT_NEAR(arrow.x, g, kTolerance);
    EXPECT_NEAR(H - arrow.bottom(), g, kTolerance);
  }
}

TEST(MenuLayout, TheDifficultiesRaiseZeroOneTwoFromTopToBottomInAnyOrder) {
  MenuScene scene;
  DifficultySelectLayer& layer = *scene.menu()->difficultyLayer;
  std::vector<int> raised;
  layer.onDifficultySelect.Subscribe([&](PlayerInventory::Item item) { raised.push_back(item); });
  scene.Tap({"arcade-button.png"});
  for (const char* name : {"expert-difficulty.png", "novice-difficulty.png", "intermediate-difficulty.png"}) {
    scene.Tap({name});
    // The choice has also opened the country screen, so the next difficulty can be tapped only
    // after going back.
    scene.Tap({"back-arrow.png"});
  }
  // Tapping out of order shows that the value belongs to the button and is not a count of taps.
  EXPECT_EQ(raised, (std::vector<int>{2, 0, 1}));
  EXPECT_LT(layer.buttons[0]->screenRect().y, layer.buttons[1]->screenRect().y);
  EXPECT_LT(layer.buttons[1]->screenRect().y, layer.buttons[2]->screenRect().y);
}

// The drawn letters of a flag's name, screen pixels (y down).
UiRect NameInk(const UiButton& flag) {
  const UiRect r = flag.screenRect();
  const float k = r.width / flag.sourceWidth();  // the caption is in the sprite's atlas pixels
  const UiRect ink = flag.caption()->inkRect();
  return {r.x + ink.x * k, r.y + ink.y * k, ink.width * k, ink.height * k};
}

bool Overlap(const UiRect& a, const UiRect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

TEST(MenuLayout, FlagsInRowsOfFiveFiveAndFourWithTheirNamesBelowTheLabelNeverEnlarged) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(Name(screen));
    MenuScene scene(screen.width, screen.height);
    const float W = float(screen.width), H = float(screen.height), s = float(screen.scale);
    for (const SelectCountryLayer* layer : {scene.menu()->selectCountry.get(), scene.menu()->selectOpponent.get()}) {
      ASSERT_EQ(layer->flagButtons.size(), 14u);
      const float d = layer->flagButtons[0]->localScale().x;
      EXPECT_LE(d, 1.0f);
      const UiRect label = layer->label->screenRect();
      const UiRect arrow = layer->backArrow->screenRect();
      const UiRect band = layer->band->screenRect();
      for (size_t i = 0; i < 14; ++i) {
        const UiButton& flag = *layer->flagButtons[i];
        EXPECT_EQ(flag.tag, int(i));
        EXPECT_EQ(flag.localScale().x, d);
        const UiRect r = flag.screenRect();
        const UiRect rowStart = layer->flagButtons[i - i % 5]->screenRect();
        const UiRect columnTop = layer->flagButtons[i % 5]->screenRect();
        EXPECT_NEAR(r.y, rowStart.y, kTolerance) << "flag " << i;
        EXPECT_NEAR(r.x, columnTop.x, kTolerance) << "flag " << i;  // the last row left-aligned
        // The name under its own flag, clear of the next row and of the neighbours' names.
        ASSERT_NE(flag.caption(), nullptr) << "flag " << i;
        const UiRect name = NameInk(flag);
        EXPECT_GE(name.y, r.bottom()) << "flag " << i;
        EXPECT_NEAR(name.center().x, r.center().x, 1.0f) << "flag " << i;
        if (i + 5 < 14) {
          EXPECT_LT(name.bottom(), layer->flagButtons[i + 5]->screenRect().y) << "flag " << i;
        }
        if (i % 5 != 4 && i + 1 < 14) {
          EXPECT_LT(name.right(), NameInk(*layer->flagButtons[i + 1]).x) << "flag " << i;
        }
        // All of it on the band, below the label, clear of the back arrow, on the screen.
        for (const UiRect& part : {r, name}) {
          EXPECT_GE(part.x, band.x - kTolerance) << "flag " << i;
          EXPECT_LE(part.right(), band.right() + kTolerance) << "flag " << i;
          EXPECT_GE(part.y, band.y - kTolerance) << "flag " << i;
          EXPECT_LE(part.bottom(), band.bottom() + kTolerance) << "flag " << i;
          EXPECT_GT(part.y, label.bottom()) << "flag " << i;
          EXPECT_FALSE(Overlap(part, arrow)) << "flag " << i;
        }
      }
      EXPECT_GE(band.x, -kTolerance);
      EXPECT_LE(band.right(), W + kTolerance);
      EXPECT_GE(band.y, label.bottom() - kTolerance);
      EXPECT_LE(band.bottom(), H + kTolerance);
      // Five columns centred; the flags fit the limiting size exactly when they shrink.
      const UiRect first = layer->flagButtons[0]->screenRect();
      const UiRect fifth = layer->flagButtons[4]->screenRect();
      const UiRect second = layer->flagButtons[1]->screenRect();
      const float c = second.x - first.right();
      EXPECT_NEAR(first.x - c, W - fifth.right() - c, kTolerance);
      const float T = SelectCountryLayer::kFlagAreaTop * H;
      if (screen.flagsFit == Screen::None) {
        EXPECT_EQ(d, 1.0f);
      }
      if (screen.flagsFit == Screen::Width) {
        EXPECT_NEAR(5.0f * first.width + 6.0f * c, W, 1.0f);
      }
      // Three rows of a flag and its name's box, with the gap at the flags' own size (a tenth
      // of a flag's width) above, between and below them, fill the height under the label.
      if (screen.flagsFit == Screen::Height) {
        const float cell = first.height * (SelectCountryLayer::kNameBox.y + SelectCountryLayer::kNameBox.height);
        EXPECT_NEAR(3.0f * cell + 4.0f * c / d, H - label.bottom(), 1.0f);
      }
      const UiRect last = layer->flagButtons[13]->screenRect();
      EXPECT_NEAR(first.y - label.bottom(), H - (last.y + (last.bottom() - last.y) *
                                                            (SelectCountryLayer::kNameBox.y + SelectCountryLayer::kNameBox.height)),
                  1.0f);  // the grid centred under the label
      EXPECT_NEAR(label.y, T, kTolerance);
      EXPECT_NEAR(label.x, c * s, kTolerance);
      EXPECT_NEAR(arrow.x, c, kTolerance);
      EXPECT_NEAR(H - arrow.bottom(), c, kTolerance);
    }
  }
}

// Each country's name as the player reads it in every shipped language, under its flag, at a
// size that can still be read: long names (the German ones) take two lines before they shrink.
TEST(MenuLayout, EveryCountryIsNamedInThePlayersLanguageLargeEnoughToRead) {
  struct Case {
    const char* language;
    int flag;
    const char* name;
  };
  const Case spotChecks[] = {{"en", 3, "Great Britain"}, {"de", 9, "Vereinigte Staaten"}, {"de", 7, "Südkorea"},
                             {"es", 13, "España"},        {"fr", 9, "États-Unis"},         {"fr", 0, "Tchéquie"}};
  for (const ShippedLanguage& language : Texts::Shipped()) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{480, 320}, {1280, 720}, {2340, 1080}}) {
      SCOPED_TRACE(std::string(language.code) + " " + std::to_string(w) + "x" + std::to_string(h));
      UILanguageManager::Reset();
      ASSERT_TRUE(Texts::Use(language.code));
      MenuScene scene(w, h);
      scene.Tap({"arcade-button.png"});
      scene.Tap({"novice-difficulty.png"});
      const SelectCountryLayer& layer = *scene.menu()->selectCountry;
      ASSERT_EQ(scene.menu()->activeLayer, &layer);
      const std::vector<std::string> shown = scene.canvas().TextsOnScreen();
      for (int i = 0; i < GameConstants::kFlagCount; ++i) {
        const UiButton& flag = *layer.flagButtons[size_t(i)];
        const std::string expected = Texts::Get(GameConstants::Instance().CountryNameTokens[size_t(i)]);
        EXPECT_NE(expected, GameConstants::Instance().CountryNameTokens[size_t(i)]) << "no text for flag " << i;
        EXPECT_EQ(flag.caption()->text(), expected);
        EXPECT_NE(std::find(shown.begin(), shown.end(), expected), shown.end()) << expected << " is not on the screen";
        // Drawn at no less than half the small type's own size.
        EXPECT_GE(flag.caption()->fittedScale() * flag.localScale().y, 0.5f) << expected;
        for (const Case& c : spotChecks) {
          if (c.language == std::string_view(language.code) && c.flag == i) {
            EXPECT_EQ(expected, c.name);
          }
        }
      }
    }
  }
  UILanguageManager::Reset();
  Texts::Use(Texts::kEnglishCode);
}

TEST(MenuLayout, EveryFlagRaisesItsOwnIndex) {
  MenuScene scene;
  std::vector<int> raised;
  scene.menu()->selectCountry->onCountrySelected.Subscribe([&](int flag) { raised.push_back(flag); });
  scene.Tap({"league-button.png"});
  // Tapped by place, the finger does not know the sprites: each flag's centre.
  std::vector<glm::vec2> centres;
  // Read only now, since Tap has let the slide end and the flags are at rest. The same centres
  // serve for all the rounds below.
  for (const UiButton* flag : scene.menu()->selectCountry->flagButtons) centres.push_back(flag->screenRect().center());
  for (int i = 13; i >= 0; --i) {
    const UiButton* flag = scene.menu()->selectCountry->flagButtons[size_t(i)];
    // Tapped through the finger itself, so that a missed flag ends this test; an ASSERT inside
    // scene.Tap returns only from that function.
    ASSERT_TRUE(scene.finger.Tap({flag->normalFrame()->name, centres[size_t(i)]}));
    if (i == 0) break;
    // The league screen came up: back to the main menu and into the country screen again.
    scene.Settle();
    scene.Tap({"back-arrow.png"});
    // Both copies of the league have to go: with the instance still holding it, or the file there
    // to be read back, the league button would open the league screen instead of the countries.
    LeagueController::ResetInstance();
    std::remove(scene.data.File("league.bytes").c_str());
    scene.Tap({"league-button.png"});
  }
  std::vector<int> expected;
  for (int i = 13; i >= 0; --i) expected.push_back(i);
  EXPECT_EQ(raised, expected);
}

// The menu's question as the player opens it (the back key: "Exit App?"; the like button: a
// long invitation), at a desktop window and at a wide phone: its message centred in the box
// and in the room above the buttons, the buttons a pair centred under it, the screen dimmed.
TEST(MenuLayout, TheDialogsTextAndButtonsAreCentredAtEverySize) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1280, 720}, {2340, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    MenuScene scene(w, h);
    const float s = float(scene.canvas().scaleFactor());
    for (const bool like : {false, true}) {
      SCOPED_TRACE(like ? "like invitation" : "exit question");
      if (like) {
        scene.Tap({"like-button.png"});
      } else {
        scene.Back();
      }
      const DialogLayer& dialog = *scene.menu()->dialogLayer;
      ASSERT_EQ(scene.menu()->activeLayer, &dialog);
      const UiRect box = dialog.background()->screenRect();
      EXPECT_NEAR(box.center().x, w / 2.0f, kTolerance);
      EXPECT_NEAR(box.center().y, h / 2.0f, kTolerance);
      const UiRect text = dialog.text()->screenRect();
      const UiRect cancel = dialog.cancel()->screenRect(), yes = dialog.yes()->screenRect();
      ASSERT_NE(TapDriver::Find(scene.canvas(), {"cancel-button.png"}), nullptr);
      ASSERT_NE(TapDriver::Find(scene.canvas(), {"ok-button.png"}), nullptr);
      EXPECT_NEAR(text.center().x, box.center().x, 1.0f);
      EXPECT_NEAR((cancel.x + yes.right()) / 2.0f, box.center().x, 1.0f);
      EXPECT_NEAR(cancel.center().y, yes.center().y, kTolerance);
      // Between the box's top (15 in) and the buttons (8 above them), in the middle.
      const float roomTop = box.y + 15.0f * s, roomBottom = std::min(cancel.y, yes.y) - 8.0f * s;
      EXPECT_GE(text.y, roomTop - 1.0f);
      EXPECT_LE(text.bottom(), roomBottom + 1.0f);
      EXPECT_NEAR(text.center().y, (roomTop + roomBottom) / 2.0f, 1.0f);
      EXPECT_LE(text.width, 0.9f * box.width + 1.0f);
      // The screen behind, dimmed: the shade covers it, in front of the menu's art.
      const UiSprite& shade = *dialog.shade();
      EXPECT_FALSE(shade.hidden());
      EXPECT_LE(shade.screenRect().x, 0.0f);
      EXPECT_LE(shade.screenRect().y, 0.0f);
      EXPECT_GE(shade.screenRect().right(), float(w));
      EXPECT_GE(shade.screenRect().bottom(), float(h));
      EXPECT_GT(shade.color().a, 0.3f);
      EXPECT_LT(shade.depth(), scene.menu()->background->depth());
      scene.Tap({"cancel-button.png"});
      ASSERT_EQ(scene.menu()->activeLayer, scene.menu()->mainMenuLayer.get());
    }
  }
}

// A desktop window and a wide phone: the screens, reached through their buttons, are the same
// shape in the same share of the screen's height (the phone's is 1.5 times as high), so menus
// look as large on the phone as in the window instead of keeping the window's pixels.
TEST(MenuLayout, MenusFillTheSameShareOfTheShorterSideOnADesktopWindowAndAWidePhone) {
  struct Part {
    std::string what;
    UiRect rect;
  };
  auto walk = [](int w, int h) {
    std::vector<Part> parts;
    MenuScene scene(w, h);
    auto button = [&](const char* name) {
      const UiButton* b = TapDriver::Find(scene.canvas(), {name});
      EXPECT_NE(b, nullptr) << name;
      parts.push_back({name, b ? b->screenRect() : UiRect{}});
    };
    for (const char* name : {"arcade-button.png", "league-button.png", "tournament-button.png"}) button(name);
    scene.Back();
    parts.push_back({"exit question", scene.menu()->dialogLayer->background()->screenRect()});
    button("ok-button.png");
    scene.Tap({"cancel-button.png"});
    scene.Tap({"arcade-button.png"});
    button("novice-difficulty.png");
    button("back-arrow.png");
    scene.Tap({"novice-difficulty.png"});
    button("germany-flag.png");
    parts.push_back({"country label", scene.menu()->selectCountry->label->screenRect()});
    scene.Tap({"back-arrow.png"});
    scene.Tap({"back-arrow.png"});
    scene.Tap({"tournament-button.png"});
    button("friendly-button.png");
    scene.Tap({"back-arrow.png"});
    scene.Tap({"league-button.png"});
    scene.Tap({"germany-flag.png"});
    button("play-button.png");
    // Corner buttons keep a margin of screen pixels to the edges: only their size counts.
    scene.Tap({"back-arrow.png"});
    button("settings-button.png");
    button("like-button.png");
    return parts;
  };
  const std::vector<Part> window = walk(1280, 720), phone = walk(2340, 1080);
  ASSERT_EQ(window.size(), phone.size());
  for (size_t i = 0; i < window.size(); ++i) {
    SCOPED_TRACE(window[i].what);
    const UiRect a = window[i].rect, b = phone[i].rect;
    ASSERT_GT(a.height, 0.0f);
    EXPECT_NEAR(b.height / 1080.0f, a.height / 720.0f, 0.002f);
    EXPECT_NEAR(b.width / 1080.0f, a.width / 720.0f, 0.002f);
    if (i + 2 < window.size()) {
      EXPECT_NEAR(b.center().y / 1080.0f, a.center().y / 720.0f, 0.002f);
    }
  }
}

}  // namespace
}  // namespace netcord

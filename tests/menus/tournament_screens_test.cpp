/*
 * Drives the tournament screens by tapping their buttons and compares what they show with the
 * state of TournamentController. Cup carries the route: Start taps from the main menu to a bracket
 * with Italy as the human, and Play opens a match, reports its score directly to the controller
 * and loads the bracket scene again, so no rally is played. The bracket is thus rebuilt from the
 * controller's tournament after a match, and the tests read the new layer through bracket(). The
 * controller and the player settings are singletons shared by the test and the screens, which lets
 * a test prepare or inspect them behind the menu's back. The last test needs no scene: it writes
 * the tournament's fields and asks for the names they give.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/player_settings.h"
#include "career/tournament_controller.h"
#include "match/match_controller.h"
#include "match/records/game_constants.h"
#include "menus/menu_scene_fixture.h"
#include "menus/tournament_layer.h"
#include "menus/tournament_main.h"
#include "menus/tournament_select_layer.h"
#include "platform/toolkit/texture_atlas.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_zoom_button.h"
#include "ui/dialog_layer.h"
#include "ui/tq_zoom_button.h"

namespace netcord {
namespace {

using testing::MenuScene;

// A missing sprite and a sprite without a frame both give "", so an empty bracket slot can be
// compared like a filled one.
std::string Sprite(const UiSprite* sprite) { return sprite && sprite->frame() ? sprite->frame()->name : ""; }
// Turns the member's flag number into the file name a sprite's frame carries; for Italy, number
// 11, that is "italy-flag.png".
std::string Flag(const LeagueMemberDAO& member) { return GameConstants::Instance().FlagFilename(member.flag); }

// The game on the tournament scene, reached as a player reaches it.
class Cup {
 public:
  explicit Cup(int width = 480, int height = 320) : scene(width, height) {}

  // Main menu -> tournament selection -> the token of `type` -> Italy.
  void Start(int type) {
    // Expects the main menu to be showing, so a test that has opened the selection screen must go
    // back before calling Start.
    scene.Tap({"tournament-button.png"});
    scene.Tap({TournamentController::TokenFilenameForTournament(type), type});
    scene.Tap({"italy-flag.png"});
    // An ASSERT macro needs a function returning void, and on failure it leaves this helper, not
    // the test that called it.
    ASSERT_EQ(scene.engine.sceneName(), TournamentMain::kSceneName);
  }
  // Play on the bracket; the match reports the score, and its end loads the bracket again.
  void Play(int human, int opponent) {
    ASSERT_EQ(scene.engine.sceneName(), TournamentMain::kSceneName);
    scene.Tap({"play-button.png"});
    ASSERT_EQ(scene.engine.sceneName(), "MatchScene");
    // The score goes in before the bracket scene loads, because the bracket has to find the round
    // already decided when it is built.
    TournamentController::instance().ReportHumanScore(human, opponent);
    scene.engine.LoadSceneNow(TournamentMain::kSceneName);
    scene.backend.RunFrame();
  }
  // Looks the object up afresh on each call, since Play loads the scene again. Call it only while
  // the tournament scene is loaded, and take references from it or from bracket() after the last
  // Play.
  TournamentMain& main() {
    GameObject* object = scene.engine.Find("TournamentMain");
    return *object->GetComponent<TournamentMain>();
  }
  TournamentLayer& bracket() { return *main().tournamentLayer; }
  TournamentController& cup() { return TournamentController::instance(); }
  // Keeps the slot order, so entry j belongs to the winner of quarter-final pair j; a slot not yet
  // decided gives "".
  std::vector<std::string> SemiFinalFlags() {
    std::vector<std::string> flags;
    for (const TournamentLayer::Slot& slot : bracket().semiFinals) flags.push_back(Sprite(slot.flag));
    return flags;
  }
  static std::vector<std::string> BoxFlags(const TournamentLayer::Box& box) {
    return {Sprite(box.slots[0].flag), Sprite(box.slots[1].flag)};
  }

  MenuScene scene;
};

// The participant list is the bracket's order: members 0 to 7 fill the quarter-final slots from
// first to last. The human is member 0 and meets member 1, whose flags stand left and right of the
// sign between them.
TEST(TournamentScreens, ANewTournamentShowsTheQuarterFinal) {
  Cup game;
  game.Start(TournamentController::Friendly);
  TournamentLayer& b = game.bracket();
  const std::vector<LeagueMemberDAO>& members = *game.cup().tournament->participants;
  EXPECT_EQ(b.roundName->text(), "Quarter Finals");
  EXPECT_EQ(Sprite(b.token), "friendly-button.png");
  EXPECT_EQ(Sprite(b.matchFlags[0]), "italy-flag.png");
  EXPECT_EQ(Sprite(b.matchFlags[1]), Flag(members[1]));
  EXPECT_LT(b.matchFlags[0]->screenRect().center().x, b.vsSign->screenRect().center().x);
  EXPECT_GT(b.matchFlags[1]->screenRect().center().x, b.vsSign->screenRect().center().x);
  // Screen y grows downwards, so a bottom edge smaller than the sign's y means that the round name
  // stands above it.
  EXPECT_LT(b.roundName->screenRect().bottom(), b.vsSign->screenRect().y);
  // The placing text does not exist while the human still has a match to play; the round name and
  // the play button take its place.
  EXPECT_EQ(b.rankingText, nullptr);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(Sprite(b.quarterFinals[i].flag), Flag(members[i])) << i;
    // One star for each step of difficulty: a member of difficulty 3 has three.
    EXPECT_EQ(b.quarterFinals[i].stars.size(), size_t(members[i].difficulty)) << i;
  }
  EXPECT_EQ(game.SemiFinalFlags(), std::vector<std::string>(4, ""));
  EXPECT_EQ(Cup::BoxFlags(b.finalBox), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(Cup::BoxFlags(b.thirdPlaceBox), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(b.finalBox.label->text(), "Finals");
  EXPECT_EQ(b.thirdPlaceBox.label->text(), "Third Place Playoff");
}

TEST(TournamentScreens, PlayStartsTheRoundAndTheWinnersMoveOn) {
  Cup game;
  game.Start(TournamentController::Olympics);
  // A copy, not a reference: the reported score changes the participants, and the opponent is
  // checked against the line-up from before the match.
  const std::vector<LeagueMemberDAO> before = *game.cup().tournament->participants;
  game.Play(11, 6);
  // Read after the return to the bracket; the parameters are still those the play button set for
  // the match.
  const MatchController::MatchParameters p = MatchController::InitParameters();
  EXPECT_EQ(p.gameMode, MatchController::GameModeTournament);
  EXPECT_EQ(p.player1Flag, 11);
  EXPECT_EQ(p.player2Flag, before[1].flag);
  EXPECT_EQ(p.difficulty, PlayerInventory::MediumModeItem);
  EXPECT_EQ(game.bracket().roundName->text(), "Semi Finals");

  // One winner of each quarter-final pair, in participant order: the human first.
  const std::vector<LeagueMemberDAO>& members = *game.cup().tournament->participants;
  const std::vector<std::string> semis = game.SemiFinalFlags();
  for (size_t j = 0; j < 4; ++j) {
    // Pair j is members 2j and 2j + 1, so j = 2 compares members 4 and 5. If the first has no win
    // the second is taken, and the check of its wins below then fails for a pair without a winner.
    const LeagueMemberDAO& winner = members[2 * j].wins == 1 ? members[2 * j] : members[2 * j + 1];
    EXPECT_EQ(winner.wins, 1);
    EXPECT_EQ(semis[j], Flag(winner)) << j;
  }
  EXPECT_EQ(semis[0], "italy-flag.png");
  // The human holds semi-final slot 0, so the neighbour in slot 1 is the one to meet next.
  EXPECT_EQ(Sprite(game.bracket().matchFlags[1]), semis[1]);  // the next opponent
}

// The human wins the quarter-final, then either wins or loses the semi-final. In both runs the
// other matches must be decided too, or the two boxes could not hold four flags.
TEST(TournamentScreens, AfterTheSemiFinalsBothBoxesAreFilled) {
  for (const bool humanWinsSemi : {true, false}) {
    SCOPED_TRACE(humanWinsSemi ? "in the final" : "in the play-off");
    Cup game;
    game.Start(TournamentController::WorldChampionship);
    game.Play(11, 3);
    game.Play(humanWinsSemi ? 11 : 2, humanWinsSemi ? 9 : 11);
    std::vector<std::string> finalists, losers;
    for (const LeagueMemberDAO& m : *game.cup().tournament->participants) {
      // After two rounds the wins tell the groups apart: 2 for a finalist, 1 for a beaten
      // semi-finalist, 0 for those out in the quarter-finals. Walking the participants in order
      // puts the human first in whichever list he lands, which the last check relies on.
      if (m.wins == 2) finalists.push_back(Flag(m));
      if (m.wins == 1) losers.push_back(Flag(m));
    }
    ASSERT_EQ(finalists.size(), 2u);
    ASSERT_EQ(losers.size(), 2u);
    TournamentLayer& b = game.bracket();
    // The round name and the label of the play-off box differ in their capitals: "Third place
    // playoff" here, "Third Place Playoff" on the box.
    EXPECT_EQ(b.roundName->text(), humanWinsSemi ? "Finals" : "Third place playoff");
    EXPECT_EQ(Cup::BoxFlags(b.finalBox), finalists);
    EXPECT_EQ(Cup::BoxFlags(b.thirdPlaceBox), losers);
    EXPECT_EQ(humanWinsSemi ? finalists[0] : losers[0], "italy-flag.png");
  }
}

TEST(TournamentScreens, TheFinalPlacingReplacesTheMatch) {
  struct Case {
    // Scores as human and opponent, one pair for each match the human plays. A quarter-final
    // defeat ends the cup after one; any other path takes three.
    std::vector<std::pair<int, int>> matches;
    std::string placing;
    int gold, silver, bronze;
    bool boxes;  // who played the last round is still shown
  };
  // Two wins can mean second or third place, depending on the order: win, win, loss is silver,
  // while win, loss, win is bronze. Fourth place earns no medal.
  const std::vector<Case> cases = {
      {{{4, 11}}, "Eliminated in Quarter Finals", 0, 0, 0, false},
      {{{11, 4}, {4, 11}, {4, 11}}, "4 Place!", 0, 0, 0, true},
      {{{11, 4}, {4, 11}, {11, 4}}, "3 Place!", 0, 0, 1, true},
      {{{11, 4}, {11, 4}, {4, 11}}, "2 Place!", 0, 1, 0, true},
      {{{11, 4}, {11, 4}, {11, 4}}, "1 Place Winner!", 1, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placing);
    Cup game;
    game.Start(TournamentController::Friendly);
    for (const auto& [human, opponent] : c.matches) game.Play(human, opponent);
    TournamentLayer& b = game.bracket();
    ASSERT_NE(b.rankingText, nullptr);
    EXPECT_EQ(b.rankingText->text(), c.placing);
    EXPECT_EQ(b.playButton, nullptr);
    EXPECT_EQ(b.roundName, nullptr);
    // Searching the canvas as well shows that no button is left to tap, beyond the layer's own
    // pointer being null.
    EXPECT_EQ(TapDriver::Find(game.scene.canvas(), {"play-button.png"}), nullptr);
    const std::vector<std::string> finalBox = Cup::BoxFlags(b.finalBox);
    EXPECT_EQ(!finalBox[0].empty() && !finalBox[1].empty(), c.boxes);
    // The human reaches the final box exactly when he places first or second, and stands in its
    // first slot because he is the first participant.
    EXPECT_EQ(finalBox[0] == "italy-flag.png", c.placing == "1 Place Winner!" || c.placing == "2 Place!");
    EXPECT_EQ(Cup::BoxFlags(b.thirdPlaceBox)[0].empty(), !c.boxes);
    // The medal is saved with the counts.
    testing::TempDataDir::ResetCareer();
    // Fetched through instance() after the reset, not through a reference taken while the cup was
    // being played.
    const ScoreDAO& score = *TournamentController::instance().scoreForTournament(TournamentController::Friendly);
    EXPECT_EQ(score.gold, c.gold);
    EXPECT_EQ(score.silver, c.silver);
    EXPECT_EQ(score.bronze, c.bronze);
  }
}

TEST(TournamentScreens, PodiumsShowTheMedalCountsAndCoinsAreReadOnEntering) {
  MenuScene scene;
  // The medals are set directly and saved before the menu is visited again, so no cup has to be
  // won to get them.
  ScoreDAO& olympics = *TournamentController::instance().scoreForTournament(TournamentController::Olympics);
  olympics.gold = 2, olympics.silver = 5, olympics.bronze = 1;
  TournamentController::instance().Save();
  scene.Revisit();
  scene.Tap({"tournament-button.png"});
  TournamentSelectLayer& select = *scene.menu()->tournamentSelectLayer;
  auto texts = [&select](int type) {
    std::vector<std::string> seen;
    for (const UiTextInstance* t : select.medalTexts[size_t(type)]) seen.push_back(t->text());
    return seen;
  };
  // Silver, gold, bronze from left to right; no medals: three zeros.
  EXPECT_EQ(texts(TournamentController::Friendly), (std::vector<std::string>{"0", "0", "0"}));
  // Gold 2, silver 5 and bronze 1 read "5", "2", "1", because gold stands in the middle.
  EXPECT_EQ(texts(TournamentController::Olympics), (std::vector<std::string>{"5", "2", "1"}));
  const UiRect podium = select.podiums[2]->screenRect();
  const float s = float(scene.canvas().scaleFactor());
  const auto& olympicTexts = select.medalTexts[2];
  // Offsets are in layout units, scaled by s to pixels. Measured from the podium's top edge, the
  // gold count ends 5 above it, silver 1 below and bronze 7 below, like the steps of a podium. The
  // tolerance of 0.51 leaves room for half a pixel.
  EXPECT_NEAR(olympicTexts[1]->screenRect().bottom(), podium.y - 5.0f * s, 0.51f);
  EXPECT_NEAR(olympicTexts[0]->screenRect().bottom(), podium.y + 1.0f * s, 0.51f);
  EXPECT_NEAR(olympicTexts[2]->screenRect().bottom(), podium.y + 7.0f * s, 0.51f);
  EXPECT_LT(olympicTexts[0]->screenRect().center().x, olympicTexts[1]->screenRect().center().x);
  EXPECT_LT(olympicTexts[1]->screenRect().center().x, olympicTexts[2]->screenRect().center().x);
  // Tokens in a row, each on its podium, none above the band.
  for (int k = 0; k < 3; ++k) {
    const UiRect token = select.tokens[size_t(k)]->screenRect();
    EXPECT_NEAR(token.center().x, select.podiums[size_t(k)]->screenRect().center().x, 0.51f);
    EXPECT_LE(token.bottom(), select.podiums[size_t(k)]->screenRect().y);
  }

  EXPECT_EQ(select.coins->text(), "0");
  // Kept from the one-digit text: "1234" is wider and must reach further right, and the coin
  // picture has to move along with it.
  const float oldRight = select.coins->screenRect().right();
  scene.Tap({"back-arrow.png"});
  // Coins earned meanwhile (the like reward reported by the device) show on the next visit.
  PlayerSettings::instance().model.coins = 1234;
  scene.Tap({"tournament-button.png"});
  // The same layer object as before the back tap, so the text must have been refreshed on
  // entering, not merely set when the layer was built.
  EXPECT_EQ(select.coins->text(), "1234");
  EXPECT_GT(select.coins->screenRect().right(), oldRight);
  EXPECT_NEAR(select.coinsCoin->screenRect().x, select.coins->screenRect().right() + 10.0f * s, 0.51f);
}

TEST(TournamentScreens, PodiumsNeverCoverEachOtherAndEverythingStaysOnTheScreen) {
  // Two 3:2 screens, one of 16:9 and a very wide one, so both the narrowest and the widest layouts
  // are tried.
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{480, 320}, {960, 640}, {1280, 720}, {2340, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Cup game(w, h);
    game.scene.Tap({"tournament-button.png"});
    const TournamentSelectLayer& select = *game.scene.menu()->tournamentSelectLayer;
    for (int k = 0; k < 2; ++k) {
      // Three podiums make two neighbouring pairs, hence the loop stops at 2. They may touch, with
      // half a pixel of overlap allowed.
      EXPECT_LE(select.podiums[size_t(k)]->screenRect().right(), select.podiums[size_t(k + 1)]->screenRect().x + 0.51f);
    }
    game.scene.Back();
    game.Start(TournamentController::Friendly);
    // One won match fills the semi-final slots, so their flags are measured as well.
    game.Play(11, 4);
    // Every sprite and text of the bracket screen lies within the screen.
    const UiRect screen{0.0f, 0.0f, float(w), float(h)};
    for (const UiObject* member : game.bracket().members()) {
      // The token is centred on the band, which on the 3:2 screens is a few pixels lower than it.
      if (member == game.bracket().token) continue;
      const UiRect r = member->screenRect();
      EXPECT_TRUE(r.x >= -0.51f && r.y >= -0.51f && r.right() <= screen.width + 0.51f &&
                  r.bottom() <= screen.height + 0.51f)
          << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    for (const UiTextInstance* text : game.bracket().textChildren) {
      const UiRect r = text->screenRect();
      // Texts get no tolerance, unlike the sprites above.
      EXPECT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.right() <= screen.width && r.bottom() <= screen.height)
          << text->text();
    }
  }
}

TEST(TournamentScreens, BackOnAnUnfinishedTournamentAsksBeforeGivingUp) {
  Cup game;
  game.Start(TournamentController::Friendly);
  game.Play(11, 5);
  const std::string medals = game.scene.data.Read("tournamentScores.bytes");
  // Both ways back are tried on one tournament, which works because the answer No leaves it as it
  // was.
  for (const bool key : {true, false}) {
    SCOPED_TRACE(key ? "back key" : "back arrow");
    if (key) {
      game.scene.Back();
    } else {
      game.scene.Tap({"back-arrow.png"});
    }
    DialogLayer& dialog = *game.main().dialog;
    EXPECT_FALSE(dialog.hidden());
    EXPECT_EQ(dialog.text()->text(), "Forfit Tournament and go back?");
    // The bracket is hidden while the question is open, so its play button cannot be tapped behind
    // the dialog.
    EXPECT_TRUE(game.bracket().hidden());
    EXPECT_EQ(TapDriver::Find(game.scene.canvas(), {"play-button.png"}), nullptr);
    // No: the bracket again, the tournament goes on.
    game.scene.Tap({"cancel-button.png"});
    EXPECT_TRUE(dialog.hidden());
    EXPECT_FALSE(game.bracket().hidden());
    EXPECT_EQ(game.scene.engine.sceneName(), TournamentMain::kSceneName);
  }
  // Yes: the menu; the tournament is dropped without a medal.
  game.scene.Back();
  game.scene.Tap({"ok-button.png"});
  EXPECT_EQ(game.scene.engine.sceneName(), Menu::kSceneName);
  // The score file must be the same byte for byte as before the question: giving up records
  // nothing.
  EXPECT_EQ(game.scene.data.Read("tournamentScores.bytes"), medals);
  EXPECT_FALSE(game.cup().isTournamentComplete());
}

// A lost quarter-final already completes the tournament, so there is nothing to forfeit and no
// question is asked. Going back leaves the scene, which is why each way gets a Cup of its own.
TEST(TournamentScreens, BackOnAFinishedTournamentGoesStraightToTheMenu) {
  for (const bool key : {true, false}) {
    SCOPED_TRACE(key ? "back key" : "back arrow");
    Cup game;
    game.Start(TournamentController::Friendly);
    game.Play(0, 11);
    ASSERT_TRUE(game.cup().isTournamentComplete());
    if (key) {
      game.scene.Back();
    } else {
      game.scene.Tap({"back-arrow.png"});
    }
    EXPECT_EQ(game.scene.engine.sceneName(), Menu::kSceneName);
  }
}

TEST(TournamentScreens, WithoutATournamentTheSceneMakesAFriendlyOne) {
  MenuScene scene;
  // Makes sure that no tournament exists beforehand; otherwise the scene would have one to show
  // and the fallback would not be tested.
  ASSERT_FALSE(TournamentController::instance().IsTournamentCreated());
  scene.engine.LoadSceneNow(TournamentMain::kSceneName);
  scene.backend.RunFrame();
  const TournamentController& cup = TournamentController::instance();
  ASSERT_TRUE(cup.IsTournamentCreated());
  EXPECT_EQ(cup.tournament->tournamentType, TournamentController::Friendly);
  EXPECT_EQ(cup.humanPlayer()->flag, 0);
  EXPECT_NE(TapDriver::Find(scene.canvas(), {"play-button.png"}), nullptr);
}

TEST(TournamentScreens, RoundAndPlacingNames) {
  struct Case {
    int machesPlayed, wins, prevRank;
    std::string round, ranking;
  };
  // The round depends on the matches played and, after two, on the wins: 2 lead to the final, 1 to
  // the play-off. For the placing, prevRank separates equal wins: 2 wins give "3 Place!" with
  // prevRank 1 but "2 Place!" with prevRank 2. Combinations that fit no placing, such as 5 wins,
  // give an empty text.
  const std::vector<Case> cases = {
      {0, 0, 0, "Quarter Finals", "Eliminated in Quarter Finals"},
      {1, 1, 0, "Semi Finals", "4 Place!"},
      {2, 2, 1, "Finals", "3 Place!"},
      {2, 1, 1, "Third place playoff", "4 Place!"},
      {3, 2, 2, "", "2 Place!"},
      {3, 3, 2, "", "1 Place Winner!"},
      {3, 2, 0, "", ""},
      {3, 5, 0, "", ""},
  };
  testing::TempDataDir data;
  TournamentController& cup = TournamentController::instance();
  // With no tournament created yet, the round name falls back to the first round and the placing
  // is empty; neither call may depend on participants being there.
  EXPECT_EQ(TournamentLayer::NameForCurrentRound(cup), "Quarter Finals");
  EXPECT_EQ(TournamentLayer::NameForRanking(cup), "");
  for (const Case& c : cases) {
    // A new tournament for each row keeps the fields written for one row from reaching the next.
    cup.CreateTournament(TournamentController::Friendly, 3);
    cup.tournament->machesPlayed = c.machesPlayed;
    (*cup.tournament->participants)[0].wins = c.wins;
    (*cup.tournament->participants)[0].prevRank = c.prevRank;
    // Both names are asked for in each row, even where the bracket would show just one of them.
    EXPECT_EQ(TournamentLayer::NameForCurrentRound(cup), c.round) << c.machesPlayed << " " << c.wins;
    EXPECT_EQ(TournamentLayer::NameForRanking(cup), c.ranking) << c.wins << " " << c.prevRank;
  }
}

}  // namespace
}  // namespace netcord

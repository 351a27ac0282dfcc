#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "career/league_controller.h"
#include "career/player_settings.h"
#include "career/tournament_controller.h"
#include "platform/base/log.h"
#include "platform/device/asset_directory.h"
#include "platform/device/device_settings.h"
#include "platform/device/network_state.h"
#include "platform/device/runtime_platform.h"
#include "referee_fixture.h"
#include "services/config_base.h"
#include "services/game_network.h"
#include "services/tq_game_center.h"

namespace netcord::testing {
namespace {

using M = MatchController;
using P = PlayerInventory;

// A whole match through the referee scene: parameters and career arranged first, then played
// out until the match asks for the next scene.
class MatchRun : public RefereeScene {
 public:
  // The base class has already loaded the scene here, so the parameters arrive after the match
  // object exists but before the test runs a frame.
  MatchRun(M::GameMode mode, P::Item difficulty) {
    MatchController::SetInitParameters({1, 2, difficulty, mode});
    match->onLoadNextLevel.Subscribe([this](const std::string& scene) { nextScene = scene; });
  }
  ~MatchRun() { MatchController::ClearInitParameters(); }

  // With one side taking every point the loop ends at 11-0 after eleven rounds; 40 only bounds a
  // game that fails to finish. A failed ASSERT leaves this helper alone, and the calling test
  // carries on with its own checks.
  void Play(bool humanWins) {
    for (int i = 0; i < 40 && !match->score().isGameWon(); ++i) PlayPointWonBy(humanWins);
    ASSERT_TRUE(backend.RunUntil([this] { return !nextScene.empty(); }, 200000)) << "the match never ended";
  }

  PlayerSettings& profile() { return PlayerSettings::instance(engine); }

  std::string nextScene;
};

// The leaderboard in place of Game Center for a test's lifetime: the scores a match reports.
class RecordedLeaderboard : public TqGameCenter {
 public:
  RecordedLeaderboard() : TqGameCenter(RuntimePlatform::IOS), network_(*this) { GameNetwork::SetInstanceForTests(&network_); }
  ~RecordedLeaderboard() override { GameNetwork::SetInstanceForTests(nullptr); }
  RecordedLeaderboard(const RecordedLeaderboard&) = delete;
  RecordedLeaderboard& operator=(const RecordedLeaderboard&) = delete;
  void reportScore(int score, const std::string& category) override {
    scores.push_back(score);
    EXPECT_EQ(category, GameNetwork::category);
  }
  std::vector<int> scores;

 private:
  GameNetwork network_;
};

// The log open down to debug lines, where the analytics events show.
struct DebugLog {
  DebugLog() { Log::SetLevel(spdlog::level::debug); }
  ~DebugLog() { Log::SetLevel(spdlog::level::info); }
  LogCapture lines;
};

// Each match reports its start with its difficulty; one that pays a reward reports the profile's
// new total score to the leaderboard.
TEST(MatchLifecycle, RewardsFollowTheModeTheResultAndTheDifficulty) {
  struct Case {
    const char* name;
    M::GameMode mode;
    P::Item difficulty;
    bool humanWins;
    int leagueGamesBefore, arcadeGamesBefore;
    std::string text;
    int score, coins;
  };
  const Case cases[] = {
      {"first arcade loss", M::GameModeArcade, P::EasyModeItem, false, 0, 0, "First Arcade Game Complete!", 50, 1},
      {"later arcade loss", M::GameModeArcade, P::EasyModeItem, false, 0, 1, "", 0, 0},
      {"arcade win on Medium", M::GameModeArcade, P::MediumModeItem, true, 0, 3, "You Won!", 75, 1},
      {"first league game won on Easy", M::GameModeLeague, P::EasyModeItem, true, 0, 0, "You Won!", 100, 2},
      {"league win on Hard", M::GameModeLeague, P::HardModeItem, true, 2, 0, "You Won!", 200, 1},
      {"first league game lost", M::GameModeLeague, P::HardModeItem, false, 0, 0, "First League Game Complete!", 100, 2},
      {"later league loss", M::GameModeLeague, P::HardModeItem, false, 3, 0, "", 0, 0},
      {"tournament loss after an arcade game", M::GameModeTournament, P::EasyModeItem, false, 0, 0, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedLeaderboard leaderboard;
    DebugLog log;
    MatchRun run(c.mode, c.difficulty);
    PlayerSettings& settings = run.profile();
    settings.model.score = 40;
    settings.model.leagueGamesPlayed = c.leagueGamesBefore;
    // A tournament game counts as an arcade game: one before it makes this one the second.
    const int arcadeGamesBefore = c.mode == M::GameModeTournament ? 1 : c.arcadeGamesBefore;
    settings.model.arcadeGamesPlayed = arcadeGamesBefore;
    settings.model.shownTutorial = true;
    if (c.mode == M::GameModeLeague) {
      LeagueController::instance().CreateLeagueWithFlag(1);
      LeagueController::instance().AdvanceToNextRound();
    }
    if (c.mode == M::GameModeTournament) {
      TournamentController::instance().CreateTournament(TournamentController::Friendly, 1);
      TournamentController::instance().AdvanceToNextRound();
    }
    run.Play(c.humanWins);
    EXPECT_EQ(run.match->reward().text, c.text);
    EXPECT_EQ(run.match->reward().score, c.score);
    EXPECT_EQ(run.match->reward().coins, c.coins);
    // Counted as a league game or, tournament games too, as an arcade game.
    const bool league = c.mode == M::GameModeLeague;
    EXPECT_EQ(run.profile().model.leagueGamesPlayed, c.leagueGamesBefore + (league ? 1 : 0));
    EXPECT_EQ(run.profile().model.arcadeGamesPlayed, arcadeGamesBefore + (league ? 0 : 1));
    EXPECT_EQ(run.profile().model.score, 40 + c.score);
    EXPECT_EQ(leaderboard.scores, c.text.empty() ? std::vector<int>{} : std::vector<int>{40 + c.score});
    EXPECT_EQ(log.lines.Count("Analytics event MatchStart difficulty=" + std::string(P::ItemName(c.difficulty))), 1);
    EXPECT_EQ(log.lines.Count("Analytics event MatchStart"), 1);
    EXPECT_EQ(run.display->successText, c.text);
    EXPECT_EQ(run.nextScene, c.mode == M::GameModeTournament ? "TournamentScene" : "MenuScene");
  }
}

TEST(MatchLifecycle, TheLastLeagueGamePaysForTheFinalPlaceWonOrLost) {
  // With 8 members: 800, 700, 600, 500, 500, 400, 300, 200 for places 1 to 8.
  const int expected[8] = {800, 700, 600, 500, 500, 400, 300, 200};
  const char* places[8] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th"};
  for (int place : {0, 1, 2, 3, 7}) {
    SCOPED_TRACE(place);
    MatchRun run(M::GameModeLeague, P::EasyModeItem);
    run.profile().model.leagueGamesPlayed = 6;
    LeagueController& league = LeagueController::instance();
    league.CreateLeagueWithFlag(1);
    for (int r = 0; r < 7; ++r) league.AdvanceToNextRound();
    // Arrange the table so that the human ends on `place` whatever this match gives.
    auto& members = *league.model.participants;
    for (size_t i = 0; i < members.size(); ++i) members[i].wins = 20 - static_cast<int>(i) * 2;
    members[0].wins = 20 - place * 2 - (place == 0 ? -5 : 1);
    run.Play(place % 2 == 0);
    const int rank = league.RankForMember(league.HumanPlayer());
    // A league, and the place as the player says it.
    EXPECT_EQ(run.match->reward().text, std::string("League Completed! ") + places[rank] + " Place");
    EXPECT_EQ(run.match->reward().score, expected[rank]);
    EXPECT_EQ(run.match->reward().coins, 1);
  }
}

// A league match with no league in progress (the league reset, or its file unreadable) has no
// final place to pay for: it is paid as any league game.
TEST(MatchLifecycle, ALeagueMatchWithoutALeagueIsPaidForItsResultNotAFinalPlace) {
  for (const bool humanWins : {true, false}) {
    SCOPED_TRACE(humanWins);
    MatchRun run(M::GameModeLeague, P::EasyModeItem);
    run.profile().model.leagueGamesPlayed = 2;
    run.profile().model.shownTutorial = true;
    ASSERT_FALSE(LeagueController::instance().isLeagueInProgress());
    run.Play(humanWins);
    EXPECT_EQ(run.match->reward().text, humanWins ? "You Won!" : "");
    EXPECT_EQ(run.match->reward().score, humanWins ? 100 : 0);
    EXPECT_EQ(run.profile().model.score, humanWins ? 100 : 0);
    EXPECT_EQ(run.nextScene, "MenuScene");
  }
}

// On a new rank the bar ends at 1, not at the progress made inside the new rank, which
// RankProgress would return after the match.
TEST(MatchLifecycle, RankProgressRunsFromTheOldValueToOneOnANewRankAndStaysAtOneAtTheTop) {
  struct Case {
    int scoreBefore;
    bool newRank;
    bool top;
  };
  for (const Case& c : {Case{250, true, false}, Case{100, false, false}, Case{200000000, false, true}}) {
    SCOPED_TRACE(c.scoreBefore);
    MatchRun run(M::GameModeArcade, P::HardModeItem);
    PlayerSettings& settings = run.profile();
    settings.model.score = c.scoreBefore;
    settings.model.arcadeGamesPlayed = 5;
    settings.model.shownTutorial = true;
    // Progress and rank must be read before Play, because the win raises the score they come from.
    const float before = settings.RankProgress();
    const int rankBefore = settings.Rank();
    run.Play(true);
    const float start = run.display->successStart;
    const float end = run.display->successEnd;
    if (c.top) {
      EXPECT_FLOAT_EQ(start, 1.0f);
      EXPECT_FLOAT_EQ(end, 1.0f);
    } else if (c.newRank) {
      EXPECT_GT(settings.Rank(), rankBefore);
      EXPECT_FLOAT_EQ(start, before);
      EXPECT_FLOAT_EQ(end, 1.0f);
    } else {
      EXPECT_EQ(settings.Rank(), rankBefore);
      EXPECT_FLOAT_EQ(start, before);
      EXPECT_FLOAT_EQ(end, settings.RankProgress());
    }
  }
}

TEST(MatchLifecycle, TheRatingPromptNeedsANetwork) {
  // The store build's configuration, which offers the prompt (the desktop's never does).
  const std::string shipped = AssetDirectory::Path();
  AssetDirectory::Override(shipped + "/builds/android");
  ConfigBase::Unload();
  for (bool network : {false, true}) {
    SCOPED_TRACE(network);
    MatchRun run(M::GameModeArcade, P::EasyModeItem);
    DeviceSettings::Apply({run.dataDir.path(), false});
    NetworkState::SetAnswerForTests(network);
    // Back from the background before the match has started: nothing is asked yet.
    run.engine.ApplicationPause(true);
    run.engine.ApplicationPause(false);
    EXPECT_EQ(run.display->rateLayerShown, 0);
    EXPECT_EQ(run.display->pauseMenuShown, 0);
    // The app comes back from the background: rating prompt with a network, pause menu without.
    run.backend.RunFrames(2);
    run.engine.ApplicationPause(true);
    run.engine.ApplicationPause(false);
    EXPECT_EQ(run.display->rateLayerShown, network ? 1 : 0);
    EXPECT_EQ(run.display->pauseMenuShown, network ? 0 : 1);
    run.display->onResume.Raise();
    run.Play(true);
    EXPECT_EQ(run.display->rateLayerShown, network ? 2 : 0);
    EXPECT_EQ(run.nextScene, "MenuScene");
    NetworkState::SetAnswerForTests(std::nullopt);
  }
  AssetDirectory::Override("");
  ConfigBase::Unload();
}

// On the desktop there is no store to rate in: a finished match goes straight on.
TEST(MatchLifecycle, TheDesktopBuildNeverAsksForARating) {
  ConfigBase::Unload();
  MatchRun run(M::GameModeArcade, P::EasyModeItem);
  DeviceSettings::Apply({run.dataDir.path(), false});
  // With a network present, only the configuration can be what keeps the prompt away.
  NetworkState::SetAnswerForTests(true);
  run.Play(true);
  EXPECT_EQ(run.display->rateLayerShown, 0);
  EXPECT_EQ(run.nextScene, "MenuScene");
  NetworkState::SetAnswerForTests(std::nullopt);
}

// The hint comes back within 10.5 game seconds while the serve is held. The further 25 seconds
// would leave time for more showings, so an unchanged count of 2 proves that the stroke ended
// them.
TEST(MatchLifecycle, TheFirstMatchShowsTheHintAndStopsAtTheFirstStroke) {
  MatchRun run(M::GameModeArcade, P::EasyModeItem);
  run.WaitForServe();  // after the game-start message
  EXPECT_EQ(run.display->tutorialShown, 1);
  EXPECT_TRUE(run.profile().model.shownTutorial);  // saved at once
  run.backend.RunGameSeconds(10.5);  // the serve is held: no stroke yet
  EXPECT_EQ(run.display->tutorialShown, 2);
  run.Hit(true);
  EXPECT_EQ(run.display->tutorialHidden, 1);
  run.backend.RunGameSeconds(25.0);
  EXPECT_EQ(run.display->tutorialShown, 2);
}

TEST(MatchLifecycle, PauseStopsTheClockAndResumeRestartsIt) {
  MatchRun run(M::GameModeArcade, P::EasyModeItem);
  run.backend.RunFrames(2);
  run.display->onPause.Raise();
  EXPECT_TRUE(run.match->IsPaused());
  EXPECT_FLOAT_EQ(run.engine.timeScale(), 0.0f);
  const double t = run.engine.time();
  run.backend.RunFrames(100);
  // Exact equality is meant: at time scale 0 a hundred frames must add nothing at all.
  EXPECT_EQ(run.engine.time(), t);
  run.display->onResume.Raise();
  EXPECT_FALSE(run.match->IsPaused());
  // Resuming returns to the match's own double speed, not to 1.
  EXPECT_FLOAT_EQ(run.engine.timeScale(), 2.0f);
}

}  // namespace
}  // namespace netcord::testing

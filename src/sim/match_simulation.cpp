/*
 * Plays whole matches without drawing them and reports the results as JSON. PlaySimGame derives a
 * seed, prepares the match parameters, loads the match scene into a fresh engine and lets an
 * Autopilot play the human's side, frame by frame, until the match asks for its next scene or a
 * limit is reached. Points and the final score arrive through match events during the run; times,
 * the ball hash and the profile are read from the engine afterwards. AddToSummary folds games into
 * running totals, and the two JSON functions write a game or the totals.
 */
#include "sim/match_simulation.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>

#include "career/league_controller.h"
#include "career/player_settings.h"
#include "career/tournament_controller.h"
#include "match/match_scene.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/rigid_body/physics_world.h"
#include "replay/ball_path_hash.h"
#include "replay/replay_recorder.h"
#include "sim/autopilot.h"
#include "ui/match_ui.h"

namespace netcord {

namespace {

const char* ModeName(SimMode mode) {
  switch (mode) {
    case SimMode::League: return "league";
    case SimMode::Tournament: return "tournament";
    default: return "arcade";
  }
}

// The match parameters, and the round started, as the screen that starts the match would.
MatchController::MatchParameters PrepareMatch(const SimOptions& options) {
  MatchController::MatchParameters parameters = MatchController::MatchParameters::CreateDefault();
  parameters.player1Flag = options.humanFlag;
  if (options.mode == SimMode::League) {
    LeagueController& league = LeagueController::instance();
    // The controller is a singleton, so a league still in progress carries on from one simulated
    // game to the next; a new one is made only when there is none or the last is over.
    if (!league.isLeagueInProgress() || league.isLeagueOver()) league.CreateLeagueWithFlag(options.humanFlag);
    // Opponent and flags are read before AdvanceToNextRound, since the next opponent depends on
    // the round.
    const LeagueMemberDAO opponent = league.NextOpponent();
    parameters.difficulty = static_cast<PlayerInventory::Item>(opponent.difficulty);
    parameters.player1Flag = league.HumanPlayer().flag;
    parameters.player2Flag = opponent.flag;
    parameters.gameMode = MatchController::GameModeLeague;
    league.AdvanceToNextRound();
  } else if (options.mode == SimMode::Tournament) {
    TournamentController& cup = TournamentController::instance();
    if (!cup.IsTournamentCreated() || cup.isTournamentComplete()) cup.CreateTournament(options.tournamentType, options.humanFlag);
    const LeagueMemberDAO* opponent = cup.NextOpponent();
    // With no opponent, the default difficulty and second flag stay in place.
    if (opponent) {
      parameters.difficulty = static_cast<PlayerInventory::Item>(opponent->difficulty);
      parameters.player2Flag = opponent->flag;
    }
    // The cup's own human player wins over options.humanFlag, which counts only when a cup is
    // created or has no human player.
    if (const LeagueMemberDAO* human = cup.humanPlayer()) parameters.player1Flag = human->flag;
    parameters.gameMode = MatchController::GameModeTournament;
    cup.AdvanceToNextRound();
  } else {
    parameters.difficulty = options.difficulty;
  }
  return parameters;
}

const char* DifficultyName(PlayerInventory::Item d) {
  switch (d) {
    case PlayerInventory::MediumModeItem: return "medium";
    case PlayerInventory::HardModeItem: return "hard";
    default: return "easy";
  }
}

// Always 16 lower-case hex digits, zero-padded, plus the terminator that makes the buffer 17: 255
// gives "00000000000000ff". As text, the hash survives JSON readers that hold numbers as doubles,
// which are exact only up to 2^53.
std::string BallHashText(uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace

// Mixes seed and index so that neighbouring games get unrelated random sequences. Unsigned
// arithmetic wraps, and each mixing step is reversible, so for one seed different indices never
// give the same result. Changing a constant changes every simulated game.
uint64_t SimSeed(uint64_t seed, uint64_t index) {
  uint64_t z = seed * 0x9E3779B97F4A7C15ULL + index + 0x632BE59BD9B4E019ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}


SimGame PlaySimGame(const SimOptions& options, int index) {
  const uint64_t seed = SimSeed(options.seed, static_cast<uint64_t>(index));
  // Seeding comes before PrepareMatch so that random draws made while setting up a league or cup
  // also follow from this game's seed. The autopilot gets a different seed for its own generator.
  Random::Seed(seed);
  Autopilot autopilot(options.skill, seed ^ 0xA5A5A5A5ULL);

  const MatchController::MatchParameters parameters = PrepareMatch(options);
  MatchController::SetInitParameters(parameters);

  Engine engine;
  HeadlessBackend backend(engine, options.frameSeconds);
  backend.audio.recording = false;
  // Nobody looks at a headless ball: skip turning it for the eye (its flight is the same).
  engine.System<PhysicsWorld>().turnBodies = false;
  const BallPathHash& ballPath = engine.System<BallPathHash>();
  std::optional<ReplayRecorder> recorder;
  std::shared_ptr<ReplayRecord> recording;
  if (options.record) {
    recorder.emplace(engine);
    recorder->onRecorded = [&recording](ReplayRecord&& r) { recording = std::make_shared<ReplayRecord>(std::move(r)); };
  }
  // The real match display runs too, drawing nothing (its canvas reads the art's layouts
  // alone): its timing and its events drive the match.
  RegisterMatchScene(engine, options.realDisplay ? MatchDisplayFactory(AddUndrawnMatchUI) : MatchDisplayFactory());
  // The scenes a match moves on to: the game ends there, so they stay empty.
  for (const char* next : {"MenuScene", "TournamentScene"}) engine.RegisterScene(next, [](Engine&) {});
  // The parameters, the ball hash and the recorder are in place before the scene loads, so they
  // cover the match from its first step.
  engine.LoadSceneNow("MatchScene");
  MatchController* match = MatchController::Find(engine);

  SimGame game;
  game.mode = options.mode;
  game.difficulty = parameters.difficulty;
  game.skill = options.skill;
  // Without a match controller the game returns with only its mode, difficulty and skill filled
  // in.
  if (!match) return game;
  match->onPointAwarded.Subscribe([&game](const MatchController::PointAwarded& p) {
    game.points.push_back({p.humanServed, p.humanWon, p.reason, p.strokes});
  });
  // The match is gone once the scene it asks for has loaded: it is read as it asks.
  match->onLoadNextLevel.Subscribe([&game, match](const std::string& scene) {
    game.nextScene = scene;
    game.finished = match->gameComplete();
    game.humanScore = match->score().player1Score;
    game.computerScore = match->score().player2Score;
    game.reward = match->reward();
  });
  backend.script = [&autopilot](Engine& e, Input& input) { autopilot.Drive(e, input); };

  // The match ends when it asks for the next scene, after its result panel and rating prompt.
  const double start = engine.time();
  const long startSteps = engine.clock().fixedStepCount();
  const double limit = start + options.maxGameSeconds;
  // A stopped clock (a prompt waiting for a tap nobody gives) would never reach the limit, so
  // the frames are counted too: twice the frames the limit takes at the match's speed.
  const long maxFrames = static_cast<long>(options.maxGameSeconds / (options.frameSeconds * 2.0) * 2.0) + 1;
  for (long frame = 0; game.nextScene.empty() && engine.time() < limit && frame < maxFrames; ++frame) {
    backend.RunFrame();
  }
  // A limit ended the run, so the handler above never filled these in. No other scene was asked
  // for, so the match can still be read; finished is not set here.
  if (game.nextScene.empty()) {
    game.humanScore = match->score().player1Score;
    game.computerScore = match->score().player2Score;
    game.reward = match->reward();
  }
  game.gameSeconds = engine.time() - start;
  game.fixedSteps = engine.clock().fixedStepCount() - startSteps;
  game.ballHash = ballPath.hash();
  game.ballSteps = ballPath.steps();
  if (recorder) {
    // Finish comes before the move so that a record handed over during it is still kept.
    recorder->Finish();
    game.recording = std::move(recording);
  }
  const PlayerSettings& profile = PlayerSettings::instance(engine);
  game.profileScore = profile.model.score;
  game.profileCoins = profile.model.coins;
  return game;
}

// An unfinished game still adds its time, points and strokes, but can never count as a win,
// whatever its score. The wall time is not touched here; the caller sets it.
void AddToSummary(SimSummary& summary, const SimGame& game) {
  ++summary.games;
  if (!game.finished) ++summary.unfinished;
  if (game.finished && game.humanWon()) ++summary.humanWins;
  summary.gameSeconds += game.gameSeconds;
  for (const SimPoint& p : game.points) {
    ++summary.points;
    summary.strokes += p.strokes;
    ++summary.reasons[PointReasonName(p.reason)];
  }
}

std::string SimGameJson(const SimGame& game) {
  nlohmann::json points = nlohmann::json::array();
  for (const SimPoint& p : game.points) {
    points.push_back({{"server", p.humanServed ? "human" : "computer"},
                      {"winner", p.humanWon ? "human" : "computer"},
                      {"reason", PointReasonName(p.reason)},
                      {"strokes", p.strokes}});
  }
  nlohmann::json j = {{"mode", ModeName(game.mode)},
                      {"difficulty", DifficultyName(game.difficulty)},
                      {"skill", game.skill},
                      {"score", {game.humanScore, game.computerScore}},
                      // An abandoned game has a score but no winner.
                      {"winner", game.finished ? nlohmann::json(game.humanWon() ? "human" : "computer") : nlohmann::json()},
                      {"finished", game.finished},
                      {"game_seconds", game.gameSeconds},
                      {"points", points},
                      {"reward", {{"text", game.reward.text}, {"score", game.reward.score}, {"coins", game.reward.coins}}},
                      {"profile", {{"score", game.profileScore}, {"coins", game.profileCoins}}},
                      {"next_scene", game.nextScene},
                      {"ball_hash", BallHashText(game.ballHash)}};
  if (!game.screens.empty()) j["screens"] = game.screens;
  return j.dump();
}

std::string SimSummaryJson(const SimSummary& s) {
  nlohmann::json reasons = nlohmann::json::object();
  // The four reasons are written even when they never occurred, with a count of 0, so summaries
  // have the same keys. The texts must match those of PointReasonName, which AddToSummary uses as
  // keys; a reason under another text would count in the points but not appear here.
  for (const char* r : {"out", "missed", "double bounce", "hit before bounce"}) {
    auto it = s.reasons.find(r);
    reasons[r] = it == s.reasons.end() ? 0 : it->second;
  }
  nlohmann::json j = {{"summary", true},
                      {"games", s.games},
                      {"unfinished", s.unfinished},
                      {"human_win_rate", s.humanWinRate()},
                      {"mean_strokes_per_point", s.meanStrokesPerPoint()},
                      {"reasons", reasons},
                      {"game_seconds", s.gameSeconds},
                      {"wall_seconds", s.wallSeconds},
                      {"game_seconds_per_wall_second", s.gameSecondsPerWallSecond()}};
  return j.dump();
}

}  // namespace netcord

#include "sim/replay_simulation.h"

#include "career/player_settings.h"
#include "match/match_scene.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/engine.h"
#include "platform/rigid_body/physics_world.h"
#include "replay/ball_path_hash.h"
#include "replay/replay_playback.h"
#include "ui/match_ui.h"

namespace netcord {

SimGame ReplaySimGame(const ReplayRecord& record) {
  Engine engine;
  HeadlessBackend backend(engine);
  backend.audio.recording = false;
  engine.System<PhysicsWorld>().turnBodies = false;
  const BallPathHash& ballPath = engine.System<BallPathHash>();
  RegisterMatchScene(engine, AddMatchUI);
  // The scenes a match moves on to; a playback ends there, so they stay empty.
  for (const char* next : {"MenuScene", "TournamentScene"}) engine.RegisterScene(next, [](Engine&) {});

  ReplayPlayback playback(engine, record);
  playback.Begin();
  MatchController* match = MatchController::Find(engine);
  SimGame game;
  game.mode = record.gameMode == MatchController::GameModeLeague       ? SimMode::League
              : record.gameMode == MatchController::GameModeTournament ? SimMode::Tournament
                                                                       : SimMode::Arcade;
  game.difficulty = static_cast<PlayerInventory::Item>(record.difficulty);
  if (!match) return game;
  // The match is gone once the scene it asks for has loaded: read it as its events come.
  match->onPointAwarded.Subscribe([&game](const MatchController::PointAwarded& p) {
    game.points.push_back({p.humanServed, p.humanWon, p.reason, p.strokes});
    game.humanScore = p.score.player1Score;
    game.computerScore = p.score.player2Score;
  });
  // Finished: the game was won and its closing message ran. The result panel that may follow
  // depends on the career, so the next scene need not come within the recorded frames.
  match->onGameWon.Subscribe([&game] { game.finished = true; });
  match->onLoadNextLevel.Subscribe([&game, match](const std::string& scene) {
    game.nextScene = scene;
    game.reward = match->reward();
  });
  const double start = engine.time();
  while (!playback.done()) playback.Step();
  game.gameSeconds = engine.time() - start;
  game.ballHash = ballPath.hash();
  game.ballSteps = ballPath.steps();
  const PlayerSettings& profile = PlayerSettings::instance();
  game.profileScore = profile.model.score;
  game.profileCoins = profile.model.coins;
  return game;
}

}  // namespace netcord

#include "sim/menu_pilot.h"

#include <memory>
#include <optional>

#include "career/league_controller.h"
#include "career/player_settings.h"
#include "career/tournament_controller.h"
#include "match/match_scene.h"
#include "match/records/game_constants.h"
#include "menus/difficulty_select_layer.h"
#include "menus/league_layer.h"
#include "menus/main_menu_layer.h"
#include "menus/menu.h"
#include "menus/select_country_layer.h"
#include "menus/settings_layer.h"
#include "menus/tournament_main.h"
#include "menus/tournament_select_layer.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/rigid_body/physics_world.h"
#include "platform/toolkit/ui_canvas.h"
#include "replay/ball_path_hash.h"
#include "sim/autopilot.h"
#include "sim/tap_driver.h"
#include "ui/dialog_layer.h"
#include "ui/match_ui.h"
#include "ui/sprite_captions.h"

namespace netcord {

namespace {

// Frames the walk between two matches may take (a slide is 8 frames) before it counts as stuck.
constexpr long kMaxWalkFrames = 20000;

}  // namespace

std::string ScreenName(Engine& engine) {
  const std::string& scene = engine.sceneName();
  if (scene == "MatchScene") return "match";
  if (scene == TournamentMain::kSceneName) {
    GameObject* object = engine.Find("TournamentMain");
    TournamentMain* main = object ? object->GetComponent<TournamentMain>() : nullptr;
    if (main && main->dialog && !main->dialog->hidden()) return "forfeit question";
    return "bracket";
  }
  if (scene != Menu::kSceneName) return scene;
  GameObject* object = engine.Find("Menu");
  const Menu* menu = object ? object->GetComponent<Menu>() : nullptr;
  if (!menu || !menu->activeLayer) return "";  // not started yet
  const LayerBase* layer = menu->activeLayer;
  if (layer == menu->mainMenuLayer.get()) return "main menu";
  if (layer == menu->difficultyLayer.get()) return "difficulty";
  if (layer == menu->selectCountry.get()) return "country";
  if (layer == menu->selectOpponent.get()) return "opponent";
  if (layer == menu->tournamentSelectLayer.get()) return "tournament selection";
  if (layer == menu->leagueLayer.get()) return "league";
  if (layer == menu->dialogLayer.get()) return "dialog";
  if (layer == menu->settingsLayer.get()) return "settings";
  return "menu";
}

std::vector<SimGame> MenuPilot::Run(const std::function<void(const SimGame&)>& onGame) {
  std::vector<SimGame> games;
  problem_.clear();
  const bool league = options_.mode == SimMode::League;
  const std::string flag = GameConstants::Instance().FlagFilename(options_.humanFlag);

  Engine engine;
  HeadlessBackend backend(engine, options_.frameSeconds);
  backend.audio.recording = false;
  engine.System<PhysicsWorld>().turnBodies = false;
  BallPathHash& ballPath = engine.System<BallPathHash>();
  // The player's screens, their art's words included.
  if (options_.realDisplay) InstallSpriteCaptions(engine.System<UiCanvas>());
  RegisterMenuScene(engine);
  RegisterMatchScene(engine, options_.realDisplay ? MatchDisplayFactory(AddMatchUI) : MatchDisplayFactory());
  RegisterTournamentScene(engine);
  engine.fallbackScene = Menu::kSceneName;

  TapDriver finger;
  std::unique_ptr<Autopilot> autopilot;
  std::optional<SimGame> game;  // the match being walked to or played
  std::vector<std::string> screens;
  long sceneLoad = -1;
  long walkFrames = 0;
  bool done = false;
  double matchStart = 0.0;
  const long maxMatchFrames = static_cast<long>(options_.maxGameSeconds / (options_.frameSeconds * 2.0) * 2.0) + 1;
  long matchFrames = 0;

  auto seedFor = [this](size_t index) {
    // As PlaySimGame seeds game `index`: the round's draws come right after.
    Random::Seed(SimSeed(options_.seed, index));
  };

  std::string previousScene;
  auto arrive = [&] {
    const std::string& scene = engine.sceneName();
    const bool fromMatch = previousScene == "MatchScene";
    previousScene = scene;
    if (scene == "MatchScene") {
      // A fresh clock, as a match launched on its own has.
      const float scale = engine.timeScale();
      engine.clock() = GameClock{};
      engine.SetTimeScale(scale);
      matchStart = engine.time();
      matchFrames = 0;
      // Arrived before the match's first step: its fingerprint is the direct run's.
      ballPath.Restart();
      const uint64_t seed = SimSeed(options_.seed, games.size());
      autopilot = std::make_unique<Autopilot>(options_.skill, seed ^ 0xA5A5A5A5ULL);
      if (!game) game.emplace();
      game->mode = options_.mode;
      game->skill = options_.skill;
      game->difficulty = MatchController::InitParameters().difficulty;
      MatchController* match = MatchController::Find(engine);
      if (!match) {
        problem_ = "no match in the match scene";
        done = true;
        return;
      }
      match->onPointAwarded.Subscribe([&game](const MatchController::PointAwarded& p) {
        game->points.push_back({p.humanServed, p.humanWon, p.reason, p.strokes});
      });
      match->onLoadNextLevel.Subscribe([&, match](const std::string& next) {
        game->nextScene = next;
        game->finished = match->gameComplete();
        game->humanScore = match->score().player1Score;
        game->computerScore = match->score().player2Score;
        game->gameSeconds = engine.time() - matchStart;
        game->ballHash = ballPath.hash();
        game->ballSteps = ballPath.steps();
        game->reward = match->reward();
        const PlayerSettings& profile = PlayerSettings::instance(engine);
        game->profileScore = profile.model.score;
        game->profileCoins = profile.model.coins;
        game->screens = screens;
        screens.clear();
        games.push_back(*game);
        if (onGame) onGame(games.back());
        game.reset();
        autopilot.reset();
        const bool cupOver = !league && TournamentController::instance().isTournamentComplete();
        if (int(games.size()) >= options_.matches || cupOver) done = true;
      });
      return;
    }
    walkFrames = 0;
    if (int(games.size()) >= options_.matches) {
      done = true;
      return;
    }
    if (scene == Menu::kSceneName) {
      if (league) {
        const LeagueController& l = LeagueController::instance();
        // A league match returns to the league table; otherwise the way in is the league button.
        if (!(fromMatch && l.isLeagueInProgress())) finger.Queue({"league-button.png"});
        if (!l.isLeagueInProgress()) {
          finger.Queue({flag, options_.humanFlag});
        } else if (l.isLeagueOver()) {
          finger.Queue({"restart-button.png"});  // the menu again, then a new league
          return;
        }
        seedFor(games.size());
        finger.Queue({"play-button.png"});
      } else {
        finger.Queue({"tournament-button.png"});
        finger.Queue({TournamentController::TokenFilenameForTournament(options_.tournamentType),
                      options_.tournamentType});
        finger.Queue({flag, options_.humanFlag});
      }
    } else if (scene == TournamentMain::kSceneName) {
      if (TournamentController::instance().isTournamentComplete()) {
        done = true;
        return;
      }
      seedFor(games.size());
      finger.Queue({"play-button.png"});
    }
  };

  backend.script = [&](Engine& e, Input& input) {
    if (sceneLoad != e.sceneLoadCount()) {
      sceneLoad = e.sceneLoadCount();
      arrive();
    }
    const std::string name = ScreenName(e);
    if (!name.empty() && (screens.empty() || screens.back() != name)) screens.push_back(name);
    if (autopilot && e.sceneName() == "MatchScene") {
      autopilot->Drive(e, input);
    } else {
      finger.Drive(e, input);
    }
  };

  engine.LoadSceneNow(Menu::kSceneName);
  while (!done) {
    backend.RunFrame();
    if (onFrame) onFrame(engine);
    if (engine.sceneName() == "MatchScene") {
      if (++matchFrames > maxMatchFrames) {
        problem_ = "a match ran past its time limit";
        break;
      }
    } else if (++walkFrames > kMaxWalkFrames) {
      problem_ = "stuck on the " + ScreenName(engine) + " screen with " + std::to_string(finger.pending()) +
                 " taps to make";
      break;
    }
  }
  if (MatchController* match = game ? MatchController::Find(engine) : nullptr) {
    // Abandoned mid-match: reported as unfinished.
    game->humanScore = match->score().player1Score;
    game->computerScore = match->score().player2Score;
    game->gameSeconds = engine.time() - matchStart;
    game->screens = screens;
    games.push_back(*game);
    if (onGame) onGame(games.back());
  }
  if (!problem_.empty()) Log::Error("Menu pilot: {}", problem_);
  return games;
}

}  // namespace netcord

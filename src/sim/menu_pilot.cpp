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

namespace {

// One run through the menus: what it has played, where it is, and the steps it takes.
class MenuWalk {
 public:
  MenuWalk(const SimOptions& options, std::string& problem, const std::function<void(Engine&)>& onFrame,
           const std::function<void(const SimGame&)>& onGame)
      : options_(options),
        problem_(problem),
        onFrame_(onFrame),
        onGame_(onGame),
        league_(options.mode == SimMode::League),
        flag_(GameConstants::Instance().FlagFilename(options.humanFlag)),
        backend_(engine_, options.frameSeconds),
        maxMatchFrames_(static_cast<long>(options.maxGameSeconds / (options.frameSeconds * 2.0) * 2.0) + 1) {
    BuildGame();
  }

  std::vector<SimGame> Play() {
    engine_.LoadSceneNow(Menu::kSceneName);
    while (!done_ && RunFrame()) {
    }
    ReportAbandonedMatch();
    return std::move(games_);
  }

 private:
  // The game as the player has it: its scenes, undrawn, the art's words on the screens.
  void BuildGame() {
    backend_.audio.recording = false;
    engine_.System<PhysicsWorld>().turnBodies = false;
    ballPath_ = &engine_.System<BallPathHash>();  // stepped after the physics
    if (options_.realDisplay) InstallSpriteCaptions(engine_.System<UiCanvas>());
    RegisterMenuScene(engine_);
    RegisterMatchScene(engine_, options_.realDisplay ? MatchDisplayFactory(AddMatchUI) : MatchDisplayFactory());
    RegisterTournamentScene(engine_);
    engine_.fallbackScene = Menu::kSceneName;
    backend_.script = [this](Engine& e, Input& input) { Script(e, input); };
  }

  // Before each frame: a new scene is arrived at, the screen is noted, the finger or the
  // autopilot moves.
  void Script(Engine& e, Input& input) {
    if (sceneLoad_ != e.sceneLoadCount()) {
      sceneLoad_ = e.sceneLoadCount();
      Arrive();
    }
    const std::string name = ScreenName(e);
    if (!name.empty() && (screens_.empty() || screens_.back() != name)) screens_.push_back(name);
    if (autopilot_ && e.sceneName() == "MatchScene") {
      autopilot_->Drive(e, input);
    } else {
      finger_.Drive(e, input);
    }
  }

  // One frame; false when the walk has taken too long (the problem says where).
  bool RunFrame() {
    backend_.RunFrame();
    if (onFrame_) onFrame_(engine_);
    if (engine_.sceneName() == "MatchScene") {
      if (++matchFrames_ > maxMatchFrames_) {
        problem_ = "a match ran past its time limit";
        return false;
      }
    } else if (++walkFrames_ > kMaxWalkFrames) {
      problem_ = "stuck on the " + ScreenName(engine_) + " screen with " + std::to_string(finger_.pending()) +
                 " taps to make";
      return false;
    }
    return true;
  }

  void Arrive() {
    const std::string& scene = engine_.sceneName();
    const bool fromMatch = previousScene_ == "MatchScene";
    previousScene_ = scene;
    if (scene == "MatchScene") {
      ArriveAtMatch();
      return;
    }
    walkFrames_ = 0;
    if (int(games_.size()) >= options_.matches) {
      done_ = true;
      return;
    }
    if (scene == Menu::kSceneName) {
      if (league_) {
        QueueLeagueTaps(fromMatch);
      } else {
        QueueTournamentTaps();
      }
    } else if (scene == TournamentMain::kSceneName) {
      if (TournamentController::instance().isTournamentComplete()) {
        done_ = true;
        return;
      }
      SeedForNextGame();
      finger_.Queue({"play-button.png"});
    }
  }

  // As PlaySimGame seeds the next game: the round's draws come right after.
  void SeedForNextGame() { Random::Seed(SimSeed(options_.seed, games_.size())); }

  // From the menu to the next league match (or to a new league once one is over).
  void QueueLeagueTaps(bool fromMatch) {
    const LeagueController& l = LeagueController::instance();
    // A league match returns to the league table; otherwise the way in is the league button.
    if (!(fromMatch && l.isLeagueInProgress())) finger_.Queue({"league-button.png"});
    if (!l.isLeagueInProgress()) {
      finger_.Queue({flag_, options_.humanFlag});
    } else if (l.isLeagueOver()) {
      finger_.Queue({"restart-button.png"});  // the menu again, then a new league
      return;
    }
    SeedForNextGame();
    finger_.Queue({"play-button.png"});
  }

  // From the menu to the bracket of a new tournament of the chosen type.
  void QueueTournamentTaps() {
    finger_.Queue({"tournament-button.png"});
    finger_.Queue({TournamentController::TokenFilenameForTournament(options_.tournamentType), options_.tournamentType});
    finger_.Queue({flag_, options_.humanFlag});
  }

  void ArriveAtMatch() {
    // A fresh clock, as a match launched on its own has.
    const float scale = engine_.timeScale();
    engine_.clock() = GameClock{};
    engine_.SetTimeScale(scale);
    matchStart_ = engine_.time();
    matchFrames_ = 0;
    // Arrived before the match's first step: its fingerprint is the direct run's.
    ballPath_->Restart();
    const uint64_t seed = SimSeed(options_.seed, games_.size());
    autopilot_ = std::make_unique<Autopilot>(options_.skill, seed ^ 0xA5A5A5A5ULL);
    if (!game_) game_.emplace();
    game_->mode = options_.mode;
    game_->skill = options_.skill;
    game_->difficulty = MatchController::InitParameters().difficulty;
    MatchController* match = MatchController::Find(engine_);
    if (!match) {
      problem_ = "no match in the match scene";
      done_ = true;
      return;
    }
    match->onPointAwarded.Subscribe([this](const MatchController::PointAwarded& p) {
      game_->points.push_back({p.humanServed, p.humanWon, p.reason, p.strokes});
    });
    match->onLoadNextLevel.Subscribe([this, match](const std::string& next) { EndMatch(*match, next); });
  }

  // The match asks for the next scene: its game is complete, and perhaps the run.
  void EndMatch(const MatchController& match, const std::string& next) {
    game_->nextScene = next;
    game_->finished = match.gameComplete();
    game_->humanScore = match.score().player1Score;
    game_->computerScore = match.score().player2Score;
    game_->gameSeconds = engine_.time() - matchStart_;
    game_->ballHash = ballPath_->hash();
    game_->ballSteps = ballPath_->steps();
    game_->reward = match.reward();
    const PlayerSettings& profile = PlayerSettings::instance(engine_);
    game_->profileScore = profile.model.score;
    game_->profileCoins = profile.model.coins;
    game_->screens = screens_;
    screens_.clear();
    games_.push_back(*game_);
    if (onGame_) onGame_(games_.back());
    game_.reset();
    autopilot_.reset();
    const bool cupOver = !league_ && TournamentController::instance().isTournamentComplete();
    if (int(games_.size()) >= options_.matches || cupOver) done_ = true;
  }

  // Stopped mid-match: the match is reported as unfinished.
  void ReportAbandonedMatch() {
    MatchController* match = game_ ? MatchController::Find(engine_) : nullptr;
    if (!match) return;
    game_->humanScore = match->score().player1Score;
    game_->computerScore = match->score().player2Score;
    game_->gameSeconds = engine_.time() - matchStart_;
    game_->screens = screens_;
    games_.push_back(*game_);
    if (onGame_) onGame_(games_.back());
  }

  const SimOptions& options_;
  std::string& problem_;
  const std::function<void(Engine&)>& onFrame_;
  const std::function<void(const SimGame&)>& onGame_;
  const bool league_;
  const std::string flag_;
  Engine engine_;
  HeadlessBackend backend_;
  BallPathHash* ballPath_ = nullptr;
  const long maxMatchFrames_;
  TapDriver finger_;
  std::unique_ptr<Autopilot> autopilot_;
  std::optional<SimGame> game_;  // the match being walked to or played
  std::vector<SimGame> games_;
  std::vector<std::string> screens_;
  std::string previousScene_;
  long sceneLoad_ = -1;
  long walkFrames_ = 0;
  long matchFrames_ = 0;
  double matchStart_ = 0.0;
  bool done_ = false;
};

}  // namespace

std::vector<SimGame> MenuPilot::Run(const std::function<void(const SimGame&)>& onGame) {
  problem_.clear();
  std::vector<SimGame> games = MenuWalk(options_, problem_, onFrame, onGame).Play();
  if (!problem_.empty()) Log::Error("Menu pilot: {}", problem_);
  return games;
}

}  // namespace netcord

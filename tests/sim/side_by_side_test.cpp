// Whole games in game states of their own, built without resetting anything: two matches
// played frame by frame in turn end exactly as each does alone, each pays only its own profile
// in its own data directory, and the process's own game is left as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "career/player_settings.h"
#include "match/match_controller.h"
#include "match/match_scene.h"
#include "persistence/player_model.h"
#include "persistence/proto_io.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/base/game_state.h"
#include "platform/device/device_settings.h"
#include "platform/device/files.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/rigid_body/physics_world.h"
#include "replay/ball_path_hash.h"
#include "sim/autopilot.h"
#include "ui/match_ui.h"

namespace netcord {
namespace {

struct Outcome {
  uint64_t ballHash = 0;
  int humanScore = 0;
  int computerScore = 0;
  int rewardScore = 0;
  int rewardCoins = 0;
  std::string nextScene;
};

// An arcade match from its parameters to the scene it asks for next, in a game of its own.
struct WholeGame {
  WholeGame(uint64_t seed, PlayerInventory::Item difficulty) : autopilot(0.6f, seed ^ 0x77) {
    dir = Files::MakeTemporaryDirectory("netcord-side-by-side");
    GameState::Scope in(state);
    DeviceSettings::Apply({dir, true});
    Random::Seed(seed);
    MatchController::MatchParameters parameters;
    parameters.difficulty = difficulty;
    parameters.player1Flag = 3;
    parameters.player2Flag = 9;
    MatchController::SetInitParameters(parameters);
    backend.audio.recording = false;
    engine.System<PhysicsWorld>().turnBodies = false;
    ballPath = &engine.System<BallPathHash>();
    RegisterMatchScene(engine, AddUndrawnMatchUI);
    for (const char* next : {"MenuScene", "TournamentScene"}) engine.RegisterScene(next, [](Engine&) {});
    engine.LoadSceneNow("MatchScene");
    MatchController* match = MatchController::Find(engine);
    EXPECT_NE(match, nullptr);
    if (!match) return;
    match->onLoadNextLevel.Subscribe([this, match](const std::string& scene) {
      outcome.nextScene = scene;
      outcome.humanScore = match->score().player1Score;
      outcome.computerScore = match->score().player2Score;
      outcome.rewardScore = match->reward().score;
      outcome.rewardCoins = match->reward().coins;
    });
    backend.script = [this](Engine& e, Input& input) { autopilot.Drive(e, input); };
  }
  ~WholeGame() { std::filesystem::remove_all(dir); }

  bool over() const { return !outcome.nextScene.empty(); }
  void Frame() {
    if (over()) return;
    backend.RunFrame();
    outcome.ballHash = ballPath->hash();
  }
  void PlayOut() {
    for (int frame = 0; frame < 400000 && !over(); ++frame) Frame();
  }
  // The profile this game saved, read from its directory by a game that has just started.
  std::optional<PlayerModel> SavedProfile() const {
    GameState reader;
    GameState::Scope in(reader);
    DeviceSettings::Apply({dir, true});
    return ProtoIO::LoadFromFile<PlayerModel>(PlayerSettings::kFileName);
  }

  std::string dir;
  Autopilot autopilot;
  GameState state;
  Engine engine{state};
  HeadlessBackend backend{engine};
  const BallPathHash* ballPath = nullptr;
  Outcome outcome;
};

void ExpectSameGame(const Outcome& got, const Outcome& alone, const char* which) {
  EXPECT_EQ(got.ballHash, alone.ballHash) << which;
  EXPECT_EQ(got.humanScore, alone.humanScore) << which;
  EXPECT_EQ(got.computerScore, alone.computerScore) << which;
  EXPECT_EQ(got.rewardScore, alone.rewardScore) << which;
  EXPECT_EQ(got.nextScene, alone.nextScene) << which;
}

TEST(SideBySide, TwoWholeGamesInTurnEndAsEachAloneAndKeepTheirCareersApart) {
  const std::string processDir = DeviceSettings::Current().dataDir;
  const MatchController::MatchParameters processNext = MatchController::InitParameters();
  const Random::State processRandom = Random::GetState();

  Outcome aloneEasy, aloneHard;
  {
    WholeGame easy(101, PlayerInventory::EasyModeItem);
    easy.PlayOut();
    aloneEasy = easy.outcome;
  }
  {
    WholeGame hard(202, PlayerInventory::HardModeItem);
    hard.PlayOut();
    aloneHard = hard.outcome;
  }
  ASSERT_EQ(aloneEasy.nextScene, "MenuScene");
  ASSERT_EQ(aloneHard.nextScene, "MenuScene");
  ASSERT_NE(aloneEasy.ballHash, aloneHard.ballHash);

  WholeGame easy(101, PlayerInventory::EasyModeItem);
  WholeGame hard(202, PlayerInventory::HardModeItem);
  for (int frame = 0; frame < 400000 && !(easy.over() && hard.over()); ++frame) {
    easy.Frame();
    hard.Frame();
  }
  ExpectSameGame(easy.outcome, aloneEasy, "easy");
  ExpectSameGame(hard.outcome, aloneHard, "hard");

  // Each profile holds its own match's pay and nothing of the other's (a first arcade match
  // pays even when lost).
  for (const WholeGame* game : {&easy, &hard}) {
    const std::optional<PlayerModel> saved = game->SavedProfile();
    ASSERT_TRUE(saved) << game->dir;
    EXPECT_EQ(saved->score, game->outcome.rewardScore) << game->dir;
    EXPECT_EQ(saved->coins, game->outcome.rewardCoins) << game->dir;
    EXPECT_EQ(saved->arcadeGamesPlayed, 1) << game->dir;
  }
  EXPECT_GT(easy.outcome.rewardScore, 0);

  EXPECT_EQ(DeviceSettings::Current().dataDir, processDir);
  EXPECT_EQ(MatchController::InitParameters().difficulty, processNext.difficulty);
  EXPECT_EQ(MatchController::InitParameters().player1Flag, processNext.player1Flag);
  EXPECT_EQ(Random::GetState().state, processRandom.state);
}

}  // namespace
}  // namespace netcord

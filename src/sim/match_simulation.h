#pragma once
// Whole games played headless as fast as the CPU allows, the human side driven by the
// Autopilot through the pointer. Each game runs from its first serve until the referee has
// declared it won and its closing message has run.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "match/match_controller.h"
#include "match/records/player_inventory.h"
#include "persistence/replay_record.h"

namespace netcord {

enum class SimMode { Arcade, League, Tournament };

struct SimOptions {
  int matches = 1;
  SimMode mode = SimMode::Arcade;
  int tournamentType = 0;  // TournamentController::Tournaments
  int humanFlag = 0;
  uint64_t seed = 1;
  PlayerInventory::Item difficulty = PlayerInventory::EasyModeItem;
  float skill = 0.5f;
  // Real seconds per frame; with the match clock at 2 a 60 Hz phone frame is 1/60.
  float frameSeconds = 1.0f / 60.0f;
  // A game still running after this much game time is abandoned (and reported as such).
  double maxGameSeconds = 3600.0;
  // The match display the window shows (built, never drawn); false: the timing-only stand-in.
  bool realDisplay = true;
  // Keep each game's recording in SimGame::recording.
  bool record = false;
};

struct SimPoint {
  bool humanServed = false;
  bool humanWon = false;
  PointReason reason = PointReason::BallOut;
  int strokes = 0;
};

struct SimGame {
  SimMode mode = SimMode::Arcade;
  PlayerInventory::Item difficulty = PlayerInventory::EasyModeItem;
  float skill = 0.0f;
  int humanScore = 0;
  int computerScore = 0;
  bool finished = false;
  double gameSeconds = 0.0;
  long fixedSteps = 0;  // of the game's clock, counted (not part of the game's record)
  std::vector<SimPoint> points;
  MatchController::Reward reward;  // what the match credited
  int profileScore = 0;            // the profile after the match
  int profileCoins = 0;
  std::string nextScene;
  // The screens passed through on the way to this match and in it (runs through the menus).
  std::vector<std::string> screens;
  uint64_t ballHash = 0;  // BallPathHash of the whole game
  long ballSteps = 0;
  std::shared_ptr<ReplayRecord> recording;  // when SimOptions::record
  // Only a finished game has a winner.
  bool humanWon() const { return finished && humanScore > computerScore; }
};

struct SimSummary {
  int games = 0;
  int humanWins = 0;
  int unfinished = 0;
  long points = 0;
  long strokes = 0;
  std::map<std::string, long> reasons;
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  double humanWinRate() const { return games ? static_cast<double>(humanWins) / games : 0.0; }
  double meanStrokesPerPoint() const { return points ? static_cast<double>(strokes) / points : 0.0; }
  double gameSecondsPerWallSecond() const { return wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0; }
};

// Plays game number `index` of a run; the same options and index give the same game. The
// game runs with the real match lifecycle: the profile, league and tournament of the current
// data directory are read and written as the game does, and in league and tournament mode the
// round is started the way the league screen and the bracket screen start it.
SimGame PlaySimGame(const SimOptions& options, int index);

// The seed of the game's generator for game number `index` of a run seeded `seed`.
uint64_t SimSeed(uint64_t seed, uint64_t index);

std::string SimGameJson(const SimGame& game);
std::string SimSummaryJson(const SimSummary& summary);
void AddToSummary(SimSummary& summary, const SimGame& game);

}  // namespace netcord

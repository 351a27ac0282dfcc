#include <chrono>
#include <iostream>
#include <map>
#include <string>

#include "app/commands.h"
#include "platform/engine/log.h"
#include "sim/match_simulation.h"

namespace netcord::app {

namespace {

struct SimArguments {
  int matches = 10;
  uint64_t seed = 1;
  std::string difficulty = "easy";
  float skill = 0.5f;
  bool json = false;
};

}  // namespace

CommandRun AddSimCommand(CLI::App& app) {
  auto args = std::make_shared<SimArguments>();
  CLI::App* cmd = app.add_subcommand("sim", "Play headless matches as fast as the CPU allows");
  cmd->add_option("--matches", args->matches, "Number of games")->check(CLI::Range(1, 1000000));
  cmd->add_option("--seed", args->seed, "Seed: the same seed plays the same games");
  cmd->add_option("--difficulty", args->difficulty, "Opponent")
      ->check(CLI::IsMember({"easy", "medium", "hard"}));
  cmd->add_option("--skill", args->skill, "How well the autopilot plays, 0 to 1")->check(CLI::Range(0.0f, 1.0f));
  cmd->add_flag("--json", args->json, "One JSON object per game, then a summary line");
  return [args] {
    // Diagnostics would interleave with the JSON lines: keep only the problems.
    Log::SetLevel(spdlog::level::warn);
    SimOptions options;
    options.matches = args->matches;
    options.seed = args->seed;
    options.skill = args->skill;
    static const std::map<std::string, PlayerInventory::Item> kDifficulties = {
        {"easy", PlayerInventory::EasyModeItem},
        {"medium", PlayerInventory::MediumModeItem},
        {"hard", PlayerInventory::HardModeItem}};
    options.difficulty = kDifficulties.at(args->difficulty);

    SimSummary summary;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < options.matches; ++i) {
      SimGame game = PlaySimGame(options, i);
      AddToSummary(summary, game);
      if (args->json) {
        std::cout << SimGameJson(game) << '\n';
      } else {
        std::cout << "game " << i + 1 << ": " << game.humanScore << "-" << game.computerScore
                  << (game.finished ? "" : " (abandoned)") << '\n';
      }
    }
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (args->json) {
      std::cout << SimSummaryJson(summary) << '\n';
    } else {
      std::cout << summary.games << " games, human won " << summary.humanWins << ", "
                << summary.meanStrokesPerPoint() << " strokes a point, " << summary.gameSecondsPerWallSecond()
                << " game seconds per second\n";
    }
    return summary.unfinished == 0 ? 0 : 1;
  };
}

}  // namespace netcord::app

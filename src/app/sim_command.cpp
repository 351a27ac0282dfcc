#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include "app/commands.h"
#include "app/option_checks.h"
#include "persistence/proto_io.h"
#include "platform/base/log.h"
#include "platform/device/device_settings.h"
#include "platform/device/files.h"
#include "replay/replay_library.h"
#include "sim/match_simulation.h"
#include "sim/menu_pilot.h"

namespace netcord::app {

namespace {

struct SimArguments {
  int matches = 10;
  uint64_t seed = 1;
  std::string difficulty = "easy";
  float skill = 0.5f;
  bool json = false;
  std::string mode = "arcade";
  std::string type = "friendly";
  std::string dataDir;
  bool throughMenus = false;
  std::string recordDir;
  int fps = 60;
};

}  // namespace

CommandRun AddSimCommand(CLI::App& app) {
  auto args = std::make_shared<SimArguments>();
  CLI::App* cmd = app.add_subcommand("sim", "Play headless matches as fast as the CPU allows");
  cmd->add_option("--matches", args->matches, "Number of games")->check(CLI::Range(1, 1000000));
  cmd->add_option("--seed", args->seed, "Seed: the same seed plays the same games")->check(SeedCheck());
  CLI::Option* difficulty = cmd->add_option("--difficulty", args->difficulty, "Opponent in arcade games (league and "
                                                                             "tournament opponents have their own)")
                                ->check(CLI::IsMember({"easy", "medium", "hard"}));
  cmd->add_option("--skill", args->skill, "How well the autopilot plays, 0 to 1")->check(NumberCheck(0.0, 1.0));
  cmd->add_flag("--json", args->json, "One JSON object per game, then a summary line");
  cmd->add_option("--mode", args->mode, "How results are used")->check(CLI::IsMember({"arcade", "league", "tournament"}));
  CLI::Option* type = cmd->add_option("--type", args->type, "Tournament type (with --mode tournament)")
                          ->check(CLI::IsMember({"friendly", "world", "olympics"}));
  cmd->add_option("--data-dir", args->dataDir, "Where the profile, league and medals are read and written "
                                                 "(default: a fresh temporary directory)");
  cmd->add_flag("--through-menus", args->throughMenus,
                "League and tournament: start at the menu and reach every match by tapping the real screens");
  cmd->add_option("--record", args->recordDir, "Write a recording of every game to this directory");
  cmd->add_option("--fps", args->fps, "Frames per real second the match is played at (default 60)")
      ->check(CLI::Range(1, 1000));
  return [args, difficulty, type] {
    if (args->throughMenus && !args->recordDir.empty()) {
      std::cerr << "sim: --record records games played directly, not --through-menus\n";
      return 2;
    }
    if (args->throughMenus && args->mode == "arcade") {
      std::cerr << "sim: --through-menus needs --mode league or --mode tournament\n";
      return 2;
    }
    // Diagnostics would interleave with the JSON lines: keep only the problems.
    Log::SetLevel(spdlog::level::warn);
    // League and tournament opponents come with their own difficulty: asking for another one
    // would silently mean nothing.
    if (difficulty->count() > 0 && args->mode != "arcade") {
      std::cerr << "sim: --difficulty chooses the opponent of arcade games; in " << args->mode
                << " games each opponent has its own difficulty\n";
      return 2;
    }
    if (type->count() > 0 && args->mode != "tournament") {
      std::cerr << "sim: --type chooses the kind of tournament; it needs --mode tournament\n";
      return 2;
    }
    SimOptions options;
    options.matches = args->matches;
    options.seed = args->seed;
    options.skill = args->skill;
    options.frameSeconds = 1.0f / static_cast<float>(args->fps);
    static const std::map<std::string, PlayerInventory::Item> kDifficulties = {
        {"easy", PlayerInventory::EasyModeItem},
        {"medium", PlayerInventory::MediumModeItem},
        {"hard", PlayerInventory::HardModeItem}};
    options.difficulty = kDifficulties.at(args->difficulty);
    static const std::map<std::string, SimMode> kModes = {
        {"arcade", SimMode::Arcade}, {"league", SimMode::League}, {"tournament", SimMode::Tournament}};
    options.mode = kModes.at(args->mode);
    static const std::map<std::string, int> kTypes = {{"friendly", 0}, {"world", 1}, {"olympics", 2}};
    options.tournamentType = kTypes.at(args->type);

    // The career lives in the data directory; offline, so that no run depends on the network.
    // Without --data-dir the career lives in a scratch directory that goes when the run ends.
    std::string dataDir = args->dataDir;
    std::string scratch;
    if (dataDir.empty()) {
      std::string error;
      dataDir = scratch = Files::MakeTemporaryDirectory("netcord-sim", &error);
      if (dataDir.empty()) {
        std::cerr << "sim: cannot make a temporary data directory: " << error << '\n';
        return 1;
      }
      // Nothing in it outlives the run: its saves need not wait for the disk.
      Files::SetScratchDirectory(scratch);
    } else if (!Files::IsDirectory(dataDir) && !Files::CreateDirectories(dataDir)) {
      std::cerr << "sim: cannot use data directory " << dataDir << '\n';
      return 1;
    }
    DeviceSettings::Apply({dataDir, true});
    options.record = !args->recordDir.empty();
    if (options.record && !Files::IsDirectory(args->recordDir) && !Files::CreateDirectories(args->recordDir)) {
      std::cerr << "sim: cannot use recording directory " << args->recordDir << '\n';
      return 1;
    }
    int failedRecordings = 0;

    SimSummary summary;
    const auto start = std::chrono::steady_clock::now();
    int index = 0;
    int played = 0;
    auto report = [&](const SimGame& game) {
      AddToSummary(summary, game);
      ++played;
      if (game.recording) {
        char name[32];
        std::snprintf(name, sizeof name, "/game-%04d.replay", played);
        std::string why;
        if (!ReplayLibrary::SaveTo(args->recordDir + name, *game.recording, &why)) {
          std::cerr << "sim: the recording " << args->recordDir << name << " could not be written: " << why << '\n';
          ++failedRecordings;
        }
      }
      if (args->json) {
        std::cout << SimGameJson(game) << '\n';
      } else {
        std::cout << "game " << ++index << ": " << game.humanScore << "-" << game.computerScore
                  << (game.finished ? "" : " (abandoned)") << '\n';
      }
    };
    bool stuck = false;
    if (args->throughMenus) {
      MenuPilot pilot(options);
      pilot.Run(report);
      if (!pilot.problem().empty()) {
        std::cerr << "sim: " << pilot.problem() << '\n';
        stuck = true;
      }
    } else {
      for (int i = 0; i < options.matches; ++i) report(PlaySimGame(options, i));
    }
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (args->json) {
      std::cout << SimSummaryJson(summary) << '\n';
    } else {
      std::cout << summary.games << " games, human won " << summary.humanWins << ", "
                << summary.meanStrokesPerPoint() << " strokes a point, " << summary.gameSecondsPerWallSecond()
                << " game seconds played per second (the game clock runs at twice real time)\n";
    }
    if (!scratch.empty()) {
      Files::SetScratchDirectory("");
      std::string error;
      if (!Files::RemoveAll(scratch, &error)) std::cerr << "sim: cannot remove " << scratch << ": " << error << '\n';
    }
    // The games were played, but what they earned is not all on disk: that is no success.
    if (const int failed = ProtoIO::FailedSaves(); failed > 0) {
      std::cerr << "sim: " << failed << (failed == 1 ? " save" : " saves") << " of the career failed (see the errors above)\n";
      return 1;
    }
    if (failedRecordings > 0) return 1;
    // A record that could not be read was played from a default and left as it was: the
    // games did not play the career asked for (its error line is above).
    if (!ProtoIO::HeldRecords().empty()) return 1;
    return summary.unfinished == 0 && !stuck ? 0 : 1;
  };
}

}  // namespace netcord::app

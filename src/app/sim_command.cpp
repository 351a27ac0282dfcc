#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "app/commands.h"
#include "app/option_checks.h"
#include "localisation/game_texts.h"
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
  std::string language;
};

// The options whose use the run checks itself (they mean nothing in some modes).
struct SimChoices {
  CLI::Option* difficulty = nullptr;
  CLI::Option* type = nullptr;
};

SimChoices AddSimOptions(CLI::App& cmd, SimArguments& args) {
  SimChoices choices;
  cmd.add_option("--matches", args.matches, "Number of games")->check(CLI::Range(1, 1000000));
  cmd.add_option("--seed", args.seed, "Seed: the same seed plays the same games")->check(SeedCheck());
  choices.difficulty = cmd.add_option("--difficulty", args.difficulty, "Opponent in arcade games (league and "
                                                                       "tournament opponents have their own)")
                           ->check(CLI::IsMember({"easy", "medium", "hard"}));
  cmd.add_option("--skill", args.skill, "How well the autopilot plays, 0 to 1")->check(NumberCheck(0.0, 1.0));
  cmd.add_flag("--json", args.json, "One JSON object per game, then a summary line");
  cmd.add_option("--mode", args.mode, "How results are used")->check(CLI::IsMember({"arcade", "league", "tournament"}));
  choices.type = cmd.add_option("--type", args.type, "Tournament type (with --mode tournament)")
                     ->check(CLI::IsMember({"friendly", "world", "olympics"}));
  cmd.add_option("--data-dir", args.dataDir, "Where the profile, league and medals are read and written "
                                             "(default: a fresh temporary directory)");
  cmd.add_flag("--through-menus", args.throughMenus,
               "League and tournament: start at the menu and reach every match by tapping the real screens");
  cmd.add_option("--record", args.recordDir, "Write a recording of every game to this directory");
  cmd.add_option("--fps", args.fps, "Frames per real second the match is played at (default 60)")
      ->check(CLI::Range(1, 1000));
  cmd.add_option("--language", args.language,
                 "The texts' language (en, de, es, fr, pseudo; default en): the reward's text is in it, the play "
                 "is the same")
      ->check(LanguageCheck());
  return choices;
}

// Options that cannot go together: a line saying why, and the usage error's exit code.
std::optional<int> RefuseConflicts(const SimArguments& args, const SimChoices& choices) {
  if (args.throughMenus && !args.recordDir.empty()) {
    std::cerr << "sim: --record records games played directly, not --through-menus\n";
    return 2;
  }
  if (args.throughMenus && args.mode == "arcade") {
    std::cerr << "sim: --through-menus needs --mode league or --mode tournament\n";
    return 2;
  }
  // League and tournament opponents come with their own difficulty: asking for another one
  // would silently mean nothing.
  if (choices.difficulty->count() > 0 && args.mode != "arcade") {
    std::cerr << "sim: --difficulty chooses the opponent of arcade games; in " << args.mode
              << " games each opponent has its own difficulty\n";
    return 2;
  }
  if (choices.type->count() > 0 && args.mode != "tournament") {
    std::cerr << "sim: --type chooses the kind of tournament; it needs --mode tournament\n";
    return 2;
  }
  return std::nullopt;
}

SimOptions OptionsFor(const SimArguments& args) {
  SimOptions options;
  options.matches = args.matches;
  options.seed = args.seed;
  options.skill = args.skill;
  options.frameSeconds = 1.0f / static_cast<float>(args.fps);
  static const std::map<std::string, PlayerInventory::Item> kDifficulties = {
      {"easy", PlayerInventory::EasyModeItem},
      {"medium", PlayerInventory::MediumModeItem},
      {"hard", PlayerInventory::HardModeItem}};
  options.difficulty = kDifficulties.at(args.difficulty);
  static const std::map<std::string, SimMode> kModes = {
      {"arcade", SimMode::Arcade}, {"league", SimMode::League}, {"tournament", SimMode::Tournament}};
  options.mode = kModes.at(args.mode);
  static const std::map<std::string, int> kTypes = {{"friendly", 0}, {"world", 1}, {"olympics", 2}};
  options.tournamentType = kTypes.at(args.type);
  options.record = !args.recordDir.empty();
  return options;
}

// The career lives in the data directory; offline, so that no run depends on the network.
// Without --data-dir it lives in a scratch directory that goes when the run ends.
class SimDataDirectory {
 public:
  // False (with a line saying why) when no directory can be used.
  bool Use(const std::string& chosen) {
    std::string dataDir = chosen;
    if (dataDir.empty()) {
      std::string error;
      dataDir = scratch_ = Files::MakeTemporaryDirectory("netcord-sim", &error);
      if (dataDir.empty()) {
        std::cerr << "sim: cannot make a temporary data directory: " << error << '\n';
        return false;
      }
      // Nothing in it outlives the run: its saves need not wait for the disk.
      Files::SetScratchDirectory(scratch_);
    } else if (!Files::IsDirectory(dataDir) && !Files::CreateDirectories(dataDir)) {
      std::cerr << "sim: cannot use data directory " << dataDir << '\n';
      return false;
    }
    DeviceSettings::Apply({dataDir, true});
    return true;
  }
  ~SimDataDirectory() {
    if (scratch_.empty()) return;
    Files::SetScratchDirectory("");
    std::string error;
    if (!Files::RemoveAll(scratch_, &error)) std::cerr << "sim: cannot remove " << scratch_ << ": " << error << '\n';
  }

 private:
  std::string scratch_;
};

// Each game as it ends: into the summary, its recording written, its line printed.
class SimReport {
 public:
  explicit SimReport(const SimArguments& args) : args_(args) {}

  void Game(const SimGame& game) {
    AddToSummary(summary_, game);
    ++played_;
    if (game.recording) WriteRecording(*game.recording);
    if (args_.json) {
      std::cout << SimGameJson(game) << '\n';
    } else {
      std::cout << "game " << played_ << ": " << game.humanScore << "-" << game.computerScore
                << (game.finished ? "" : " (abandoned)") << '\n';
    }
  }

  void Summary() {
    summary_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    if (args_.json) {
      std::cout << SimSummaryJson(summary_) << '\n';
    } else {
      std::cout << summary_.games << " games, human won " << summary_.humanWins << ", "
                << summary_.meanStrokesPerPoint() << " strokes a point, " << summary_.gameSecondsPerWallSecond()
                << " game seconds played per second (the game clock runs at twice real time)\n";
    }
  }

  int unfinished() const { return summary_.unfinished; }
  int failedRecordings() const { return failedRecordings_; }

 private:
  void WriteRecording(const ReplayRecord& recording) {
    char name[32];
    std::snprintf(name, sizeof name, "/game-%04d.replay", played_);
    std::string why;
    if (!ReplayLibrary::SaveTo(args_.recordDir + name, recording, &why)) {
      std::cerr << "sim: the recording " << args_.recordDir << name << " could not be written: " << why << '\n';
      ++failedRecordings_;
    }
  }

  const SimArguments& args_;
  SimSummary summary_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  int played_ = 0;
  int failedRecordings_ = 0;
};

// The games, directly or through the menus; false when the walk through the menus got stuck.
bool PlayGames(const SimArguments& args, const SimOptions& options, SimReport& report) {
  if (!args.throughMenus) {
    for (int i = 0; i < options.matches; ++i) report.Game(PlaySimGame(options, i));
    return true;
  }
  MenuPilot pilot(options);
  pilot.Run([&report](const SimGame& game) { report.Game(game); });
  if (pilot.problem().empty()) return true;
  std::cerr << "sim: " << pilot.problem() << '\n';
  return false;
}

// A run succeeds only when every game finished and all it earned is on disk as asked.
int ExitCode(const SimReport& report, bool walked) {
  // The games were played, but what they earned is not all on disk: that is no success.
  if (const int failed = ProtoIO::FailedSaves(); failed > 0) {
    std::cerr << "sim: " << failed << (failed == 1 ? " save" : " saves") << " of the career failed (see the errors above)\n";
    return 1;
  }
  if (report.failedRecordings() > 0) return 1;
  // A record that could not be read was played from a default and left as it was: the
  // games did not play the career asked for (its error line is above).
  if (!ProtoIO::HeldRecords().empty()) return 1;
  return report.unfinished() == 0 && walked ? 0 : 1;
}

}  // namespace

CommandRun AddSimCommand(CLI::App& app) {
  auto args = std::make_shared<SimArguments>();
  CLI::App* cmd = app.add_subcommand("sim", "Play headless matches as fast as the CPU allows");
  const SimChoices choices = AddSimOptions(*cmd, *args);
  return [args, choices] {
    if (std::optional<int> refused = RefuseConflicts(*args, choices)) return *refused;
    // Diagnostics would interleave with the JSON lines: keep only the problems.
    Log::SetLevel(spdlog::level::warn);
    if (!args->language.empty()) Texts::Use(args->language);  // checked by the parser
    const SimOptions options = OptionsFor(*args);
    SimDataDirectory dataDir;
    if (!dataDir.Use(args->dataDir)) return 1;
    if (options.record && !Files::IsDirectory(args->recordDir) && !Files::CreateDirectories(args->recordDir)) {
      std::cerr << "sim: cannot use recording directory " << args->recordDir << '\n';
      return 1;
    }
    SimReport report(*args);
    const bool walked = PlayGames(*args, options, report);
    report.Summary();
    return ExitCode(report, walked);
  };
}

}  // namespace netcord::app

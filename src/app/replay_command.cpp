// `netcord replay FILE`: a recorded match played again in a window, frame for frame;
// `--json` plays it headless and prints it as `netcord sim --json` prints a game. Without a
// display the window form says so and plays headless.
//
// A playback never touches the player's career: it runs in a scratch data directory, with the
// two profile flags the match read (first-match hint, rating prompt) set as they were.

#include <algorithm>
#include <chrono>
#include <vector>
#include <iostream>
#include <memory>
#include <string>

#include "app/commands.h"
#include "app/option_checks.h"
#include "app/game_scenes.h"
#include "platform/backend/sdl/openal_audio.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sound_directory.h"
#include "platform/base/log.h"
#include "platform/device/device_settings.h"
#include "platform/device/files.h"
#include "platform/engine/engine.h"
#include "replay/replay_library.h"
#include "replay/replay_playback.h"
#include "sim/replay_simulation.h"

namespace netcord::app {

namespace {

struct ReplayArguments {
  std::vector<std::string> files;
  bool json = false;
  double exitAfter = -1.0;
  std::string screenshot;
  bool verbose = false;
};

// One JSON line per recording, then the summary; wall seconds count the playing only.
int PlayHeadless(const std::vector<ReplayRecord>& records) {
  SimSummary summary;
  for (const ReplayRecord& record : records) {
    const auto start = std::chrono::steady_clock::now();
    const SimGame game = ReplaySimGame(record);
    summary.wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    AddToSummary(summary, game);
    std::cout << SimGameJson(game) << '\n';
  }
  std::cout << SimSummaryJson(summary) << '\n';
  // As sim: a match that did not finish is no success.
  return summary.unfinished == 0 ? 0 : 1;
}

int PlayInWindow(const ReplayRecord& record, const ReplayArguments& args) {
  Engine engine;
  RegisterGameScenes(engine);
  SdlBackend backend(engine);
  WindowOptions window;
  window.width = record.screen.width;
  window.height = record.screen.height;
  window.title = "Netcord replay";
  if (!backend.Open(window)) {
    Log::Warning("No display: the recording is played headless instead");
    return PlayHeadless({record});
  }
  OpenAlAudio audio(SoundDirectory::Default());
  engine.SetAudioOutput(&audio);
  ReplayPlayback playback(engine, record);
  playback.Begin();
  float seconds = 0.0f;
  double played = 0.0;  // real seconds of the recording played so far
  // The recording stands in for the finger and the keys, and its frames for the clock.
  backend.script = [&playback, &seconds, &played](Engine&, Input& input) {
    input.BeginFrame();
    seconds = playback.ApplyFrame(input);
    played += seconds;
  };
  backend.frameLength = [&seconds](float) { return seconds; };
  // A display slower than the recording's would show it in slow motion: the frames it cannot
  // draw are played undrawn, so the match keeps to the recording's own time.
  const auto start = std::chrono::steady_clock::now();
  backend.beforeFrame = [&] {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    while (!playback.done() && played + playback.nextSeconds() < elapsed) {
      played += playback.nextSeconds();
      playback.Step();
    }
    if (playback.done()) engine.Quit();
  };
  const int code = backend.Run(args.exitAfter, args.screenshot);
  engine.SetAudioOutput(nullptr);
  return code;
}

}  // namespace

CommandRun AddReplayCommand(CLI::App& app) {
  auto args = std::make_shared<ReplayArguments>();
  CLI::App* cmd = app.add_subcommand("replay", "Play a recorded match again");
  cmd->add_option("files", args->files, "The recording (a .replay file); with --json, any number of them")->required();
  cmd->add_flag("--json", args->json, "Play it headless and print it as `netcord sim --json` does");
  cmd->add_option("--exit-after", args->exitAfter, "Stop after this many seconds (0 to 86400)")
      ->check(NumberCheck(0.0, 86400.0, "a number of seconds"));
  cmd->add_option("--screenshot", args->screenshot, "Write the last frame to this PNG file");
  cmd->add_flag("--verbose", args->verbose, "Also show the game's diagnostic lines");
  return [args] {
    // As in the game, a viewer sees warnings and errors; the diagnostics are for --verbose.
    if (args->json || !args->verbose) Log::SetLevel(spdlog::level::warn);
    std::string error;
    if (!args->json && args->files.size() != 1) {
      std::cerr << "replay: the window plays one recording at a time\n";
      return 2;
    }
    std::vector<ReplayRecord> records;
    for (const std::string& file : args->files) {
      std::optional<ReplayRecord> record = ReplayLibrary::Load(file, &error);
      if (!record) {
        std::cerr << error << '\n';
        return 1;
      }
      records.push_back(std::move(*record));
    }
    const bool rateOffered = std::any_of(records.begin(), records.end(), [](const ReplayRecord& r) { return r.rateOffered; });
    const std::string scratch = Files::MakeTemporaryDirectory("netcord-replay", &error);
    if (scratch.empty()) {
      std::cerr << "replay: cannot make a scratch data directory: " << error << '\n';
      return 1;
    }
    DeviceSettings::Apply({scratch, !rateOffered});
    const int code = args->json ? PlayHeadless(records) : PlayInWindow(records.front(), *args);
    if (!Files::RemoveAll(scratch, &error)) std::cerr << "replay: cannot remove " << scratch << ": " << error << '\n';
    return code;
  };
}

}  // namespace netcord::app

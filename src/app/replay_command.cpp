// `netcord replay FILE`: a recorded match played again in a window, frame for frame;
// `--json` plays it headless and prints it as `netcord sim --json` prints a game. Without a
// display the window form says so and plays headless.
//
// A playback never touches the player's career: it runs in a scratch data directory, with the
// two profile flags the match read (first-match hint, rating prompt) set as they were.

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

#include "app/commands.h"
#include "app/game_scenes.h"
#include "platform/backend/sdl/openal_audio.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sound_directory.h"
#include "platform/device/device_settings.h"
#include "platform/device/files.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "replay/replay_library.h"
#include "replay/replay_playback.h"
#include "sim/replay_simulation.h"

namespace netcord::app {

namespace {

struct ReplayArguments {
  std::string file;
  bool json = false;
};

int PlayHeadless(const ReplayRecord& record) {
  SimSummary summary;
  const auto start = std::chrono::steady_clock::now();
  const SimGame game = ReplaySimGame(record);
  summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  AddToSummary(summary, game);
  std::cout << SimGameJson(game) << '\n' << SimSummaryJson(summary) << '\n';
  return 0;
}

int PlayInWindow(const ReplayRecord& record) {
  Engine engine;
  RegisterGameScenes(engine);
  SdlBackend backend(engine);
  WindowOptions window;
  window.width = record.screen.width;
  window.height = record.screen.height;
  window.title = "Netcord replay";
  if (!backend.Open(window)) {
    Log::Warning("No display: the recording is played headless instead");
    return PlayHeadless(record);
  }
  OpenAlAudio audio(SoundDirectory::Default());
  engine.SetAudioOutput(&audio);
  ReplayPlayback playback(engine, record);
  playback.Begin();
  float seconds = 0.0f;
  // The recording stands in for the finger and the keys, and its frames for the clock.
  backend.script = [&playback, &seconds](Engine&, Input& input) {
    input.BeginFrame();
    seconds = playback.ApplyFrame(input);
  };
  backend.frameLength = [&seconds](float) { return seconds; };
  backend.beforeFrame = [&playback, &engine] {
    if (playback.done()) engine.Quit();
  };
  const int code = backend.Run();
  engine.SetAudioOutput(nullptr);
  return code;
}

}  // namespace

CommandRun AddReplayCommand(CLI::App& app) {
  auto args = std::make_shared<ReplayArguments>();
  CLI::App* cmd = app.add_subcommand("replay", "Play a recorded match again");
  cmd->add_option("file", args->file, "The recording (a .replay file)")->required();
  cmd->add_flag("--json", args->json, "Play it headless and print it as `netcord sim --json` does");
  return [args] {
    if (args->json) Log::SetLevel(spdlog::level::warn);
    std::string error;
    const std::optional<ReplayRecord> record = ReplayLibrary::Load(args->file, &error);
    if (!record) {
      std::cerr << error << '\n';
      return 1;
    }
    const std::string scratch = Files::MakeTemporaryDirectory("netcord-replay", &error);
    if (scratch.empty()) {
      std::cerr << "replay: cannot make a scratch data directory: " << error << '\n';
      return 1;
    }
    DeviceSettings::Apply({scratch, !record->rateOffered});
    return args->json ? PlayHeadless(*record) : PlayInWindow(*record);
  };
}

}  // namespace netcord::app

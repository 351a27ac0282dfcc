// `netcord`: the game in a window, opening on the splash screen, which refreshes the ad bundle
// and goes on to the menu; a finished match returns to the menu.
// Without a display it says so and plays a whole headless match instead (the autopilot against
// the computer, in a fraction of a second).
//
// Automation: `--taps` taps the menus' buttons in order through the pointer, each as soon as it
// is on the screen and still, and `--autopilot` plays the matches in between.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/game_scenes.h"
#include "app/option_checks.h"
#include "career/player_settings.h"
#include "localisation/game_texts.h"
#include "match/match_controller.h"
#include "match/match_scene.h"
#include "match/records/game_constants.h"
#include "platform/backend/sdl/openal_audio.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sound_directory.h"
#include "platform/base/log.h"
#include "platform/device/device_settings.h"
#include "platform/device/files.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/toolkit/ui_canvas.h"
#include "promo/ad_bundle.h"
#include "promo/splash_screen.h"
#include "replay/last_point_viewer.h"
#include "replay/replay_library.h"
#include "replay/replay_recorder.h"
#include "services/tq_support_menu.h"
#include "sim/autopilot.h"
#include "sim/match_simulation.h"
#include "sim/tap_driver.h"
#include "sim/window_pilot.h"
#include "ui/match_ui.h"

namespace netcord::app {

namespace {

struct GameOptions {
  std::string size = "1280x720";
  bool fullscreen = false;
  std::string difficulty = "easy";
  std::string screenshot;
  double exitAfter = -1.0;  // real seconds; negative: play until the window closes
  double speed = 1.0;  // the game's time per real second: automation plays a long match in less time
  std::optional<uint64_t> seed;
  std::string dataDir;
  bool offline = false;
  std::string soundDir;
  std::optional<float> autopilot;  // skill of the autopilot that plays the human side
  std::string scene = SplashScreen::kSceneName;
  std::string taps;  // comma-separated sprite names ("name#tag" for one of several, "back" for the back key)
  std::string adEndpoint;  // the ad-bundle server for this run
  std::string adCertificates;  // certificates to trust for it instead of the system's
  int galleryPage = 0;
  std::vector<std::string> resizes;  // "WIDTHxHEIGHT@SECONDS": the window is resized then
  bool verbose = false;  // the game's diagnostic lines too, not only warnings and errors
  std::string language;  // the texts' language for this run only ("de"); empty: the player's
  std::string textures = "auto";  // "png": the atlases' PNG pixels even where the GPU takes ASTC; "astc": the blocks
                                  // on a software renderer too
};

constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;

struct TimedResize {
  int width = 0;
  int height = 0;
  double atSeconds = 0.0;  // real seconds after the loop starts
};

bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  try {
    size_t used = 0;
    width = std::stoi(text.substr(0, x), &used);
    if (used != x) return false;
    const std::string rest = text.substr(x + 1);
    height = std::stoi(rest, &used);
    if (used != rest.size()) return false;
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Empty when `text` is a window size the game can open; otherwise what is wrong with it.
std::string CheckSize(const std::string& text) {
  int width = 0, height = 0;
  if (!ParseSize(text, width, height)) return "wants WIDTHxHEIGHT in pixels, for example 1280x720, not \"" + text + "\"";
  if (width < kMinWindowSide || height < kMinWindowSide || width > kMaxWindowSide || height > kMaxWindowSide) {
    return "wants each side from " + std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
           " pixels, not " + text;
  }
  return {};
}

std::optional<TimedResize> ParseResize(const std::string& text) {
  const size_t at = text.find('@');
  if (at == std::string::npos) return std::nullopt;
  TimedResize resize;
  if (!CheckSize(text.substr(0, at)).empty() || !ParseSize(text.substr(0, at), resize.width, resize.height)) {
    return std::nullopt;
  }
  try {
    size_t used = 0;
    const std::string when = text.substr(at + 1);
    resize.atSeconds = std::stod(when, &used);
    if (used != when.size() || !(resize.atSeconds >= 0.0)) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return resize;
}

PlayerInventory::Item Difficulty(const std::string& name) {
  if (name == "medium") return PlayerInventory::MediumModeItem;
  if (name == "hard") return PlayerInventory::HardModeItem;
  return PlayerInventory::EasyModeItem;
}

// "arcade-button.png,novice-difficulty.png,chech-flag.png#0,back,?arcade-button.png,quit": taps in
// order; "back" is the back key, "?name" waits for a button without tapping it, "!name" waits for
// any sprite (the result panel's "dialog.png") or a text that reads so, "quit" ends the game.
void QueueTaps(const std::string& list, TapDriver& finger) {
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string item = list.substr(start, end - start);
    start = end + 1;
    if (item.empty()) continue;
    if (item == "back") {
      finger.QueueBack();
      continue;
    }
    if (item == "quit") {
      finger.QueueQuit();
      continue;
    }
    if (item.front() == '!') {
      finger.QueueWaitForSight(item.substr(1));
      continue;
    }
    const bool waitOnly = item.front() == '?';
    const std::string name = waitOnly ? item.substr(1) : item;
    const size_t hash = name.find('#');
    std::optional<ButtonQuery> query;
    if (hash == std::string::npos) {
      query.emplace(name);
    } else {
      try {
        query.emplace(name.substr(0, hash), std::stoi(name.substr(hash + 1)));
      } catch (const std::exception&) {
        Log::Error("--taps: \"{}\" wants a number after '#'", item);
        continue;
      }
    }
    if (waitOnly) {
      finger.QueueWaitFor(*query);
    } else {
      finger.Queue(*query);
    }
  }
}

int RunHeadless(const GameOptions& options) {
  // The autopilot plays this match: it must not count on the player's own profile, and its
  // scratch directory goes when the match ends.
  std::string scratch;
  if (options.dataDir.empty()) {
    scratch = Files::MakeTemporaryDirectory("netcord-headless");
    if (!scratch.empty()) DeviceSettings::Apply({scratch, true});
  }
  SimOptions sim;
  sim.difficulty = Difficulty(options.difficulty);
  sim.seed = options.seed.value_or(1);
  sim.skill = options.autopilot.value_or(0.5f);
  const SimGame game = PlaySimGame(sim, 0);
  // A player would have watched the game seconds at the game clock's speed.
  const double minutes = game.gameSeconds / GameConstants::kTimeScale / 60.0;
  char played[96];
  std::snprintf(played, sizeof played, "%ld game seconds (%.1f minutes of play: the game clock runs at twice real time)",
                static_cast<long>(game.gameSeconds + 0.5), minutes);
  std::cout << "Headless match: you " << game.humanScore << " - computer " << game.computerScore << " after " << played
            << (game.finished ? "" : " (stopped early)") << "\n";
  if (!scratch.empty()) Files::RemoveAll(scratch);
  return 0;
}

// Everything a game in the window holds while it runs. It lives on the heap: in a browser the
// page's frame callback drives the loop after RunGame has handed over to the browser, and what
// the game holds must outlive RunGame's stack.
struct GameRun {
  Engine engine;
  SdlBackend backend{engine};
  std::optional<ReplayRecorder> recorder;
  std::optional<LastPointViewer> lastPoint;
  std::future<std::unique_ptr<OpenAlAudio>> opening;
  std::unique_ptr<OpenAlAudio> audio;
  std::unique_ptr<Autopilot> autopilot;
  TapDriver finger;
  std::optional<WindowPilot> pilot;
  std::vector<TimedResize> resizes;
  std::chrono::steady_clock::time_point loopStart;

  // The sound device opens on a worker thread; the game is heard from the frame it is ready on.
  // Without threads (a browser) it opens in the first frame after the first picture.
  void AttachAudio(bool wait) {
    if (audio || !opening.valid()) return;
    if (!wait && opening.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
    audio = opening.get();
    engine.SetAudioOutput(audio.get());
  }
};

int RunGame(const GameOptions& options) {
  // A player sees what helps them: warnings and errors. The diagnostics are for --verbose.
  if (!options.verbose) Log::SetLevel(spdlog::level::warn);
  WindowOptions window;
  if (!ParseSize(options.size, window.width, window.height)) return 2;  // checked by the parser
  window.fullscreen = options.fullscreen;
  window.releaseUploadedPixels = true;
  window.textures = options.textures == "png"    ? UiTextures::Png
                    : options.textures == "astc" ? UiTextures::Astc
                                                 : UiTextures::Auto;

  DeviceSettings settings;
  settings.dataDir = options.dataDir;
  settings.offline = options.offline;
  DeviceSettings::Apply(settings);
  if (options.seed) Random::Seed(*options.seed);
  if (!options.adEndpoint.empty()) AdBundle::SetPublisherServer(options.adEndpoint);
  if (!options.adCertificates.empty()) AdBundle::requestOptions().caBundleFile = options.adCertificates;

  // What "--scene MatchScene" plays; the menu writes its own parameters before a match.
  MatchController::MatchParameters parameters = MatchController::InitParameters();
  parameters.difficulty = Difficulty(options.difficulty);
  parameters.gameMode = MatchController::GameModeArcade;
  MatchController::SetInitParameters(parameters);

  // The art decodes on worker threads, an atlas each. The first picture's atlases decode while
  // the window and the GL driver come up. Behind the splash, the splash's own small atlas is the
  // only one: the menu's three start decoding once its picture is on the screen, and are there by
  // the time the splash moves on. Decoded beside the driver's start, they took the cores and the
  // memory it wants: on a busy machine the splash took half as long again to come up. (Without
  // threads each atlas is decoded when first drawn.)
  std::vector<std::string> atlases = {"Atlas-Sprites", "Atlas-Fonts", "Atlas-Sprites2"};
  std::vector<std::string> afterFirstPicture;
  if (options.scene == SplashScreen::kSceneName) {
    afterFirstPicture = std::move(atlases);
    atlases.assign(std::begin(SplashScreen::kAtlases), std::end(SplashScreen::kAtlases));
  }
  UiCanvas::PrefetchAtlases(atlases, window.width, window.height);
  auto run = std::make_unique<GameRun>();
  Engine& engine = run->engine;
  SdlBackend& backend = run->backend;
  RegisterGameScenes(engine, options.galleryPage);
  // A usage error, with a display or without one.
  if (!engine.HasScene(options.scene)) {
    Log::Error("There is no scene \"{}\" to show (try SplashScene, MenuScene, MatchScene or gallery)", options.scene);
    return 2;
  }
  if (!backend.Open(window)) {
    // A player without a display is told what the game needs and what they get instead.
    char skill[16];
    std::snprintf(skill, sizeof skill, "%g", options.autopilot.value_or(0.5f));
    std::cerr << "Netcord needs a display to open its window: start it from a desktop session. Instead the autopilot "
                 "(skill "
              << skill << ") plays one headless match against " << options.difficulty << "; `netcord sim --matches 1"
              << " --difficulty " << options.difficulty << " --skill " << skill
              << (options.seed ? " --seed " + std::to_string(*options.seed) : std::string()) << " --json` plays the same"
              << " match and shows its every point.\n";
    return RunHeadless(options);
  }
  // The texts' language, before the first screen.
  if (!options.language.empty()) {
    Texts::Use(options.language);  // checked by the parser
  } else {
    const std::string system = TqSupportMenu::instance().GetSystemLocale();
    PlayerSettings::instance().ApplyLanguage(system.empty() ? SdlBackend::PreferredLocales()
                                                            : std::vector<std::string>{system});
  }
  // Every match is recorded into the data directory's replays folder, the last ones kept.
  ReplayRecorder& recorder = run->recorder.emplace(engine);
  recorder.onRecorded = [](ReplayRecord&& recording) { ReplayLibrary::Save(recording); };
  // The pause overlay's replay button shows the last point again over the paused match.
  LastPointViewer& lastPoint = run->lastPoint.emplace(recorder, AddMatchUI);
  backend.cover = [&lastPoint](Input& input, float realSeconds) { return lastPoint.Frame(input, realSeconds); };
  engine.LoadSceneNow(options.scene);
  // The first scene is on the screen before its first frame (the splash moves on to the menu
  // in it). The menu's art and the sound device open on worker threads meanwhile.
  backend.Present();
  UiCanvas::PrefetchAtlases(afterFirstPicture, window.width, window.height);
  run->opening = OpenAlAudio::OpenAsync(options.soundDir.empty() ? SoundDirectory::Default() : options.soundDir);

  if (options.autopilot) {
    run->autopilot = std::make_unique<Autopilot>(*options.autopilot, options.seed.value_or(1) ^ 0x5EEDu);
  }
  QueueTaps(options.taps, run->finger);
  WindowPilot& pilot = run->pilot.emplace(&run->finger, run->autopilot.get(), &lastPoint);
  if (run->autopilot || !options.taps.empty()) {
    // The finger has the pointer while it taps; the autopilot plays the matches in between.
    backend.script = [&pilot](Engine& e, Input& input) { pilot.Drive(e, input); };
  }
  for (const std::string& text : options.resizes) run->resizes.push_back(*ParseResize(text));  // checked by the parser
  if (options.speed != 1.0) {
    backend.frameLength = [speed = static_cast<float>(options.speed)](float real) { return real * speed; };
  }
  run->loopStart = std::chrono::steady_clock::now();
  GameRun* state = run.get();
  backend.beforeFrame = [state] {
    state->AttachAudio(false);
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - state->loopStart).count();
    while (!state->resizes.empty() && state->resizes.front().atSeconds <= now) {
      state->backend.ResizeWindow(state->resizes.front().width, state->resizes.front().height);
      state->resizes.erase(state->resizes.begin());
    }
  };
#if defined(__EMSCRIPTEN__)
  // The browser runs the frames from here on, and the game lasts as long as the page.
  run.release();
  return backend.Run(options.exitAfter, options.screenshot);
#else
  const int code = backend.Run(options.exitAfter, options.screenshot);
  recorder.Finish();
  run->AttachAudio(true);  // the worker is done before the output goes
  engine.SetAudioOutput(nullptr);
  return code;
#endif
}

}  // namespace

CommandRun AddGameCommand(CLI::App& app) {
  auto options = std::make_shared<GameOptions>();
  app.add_option("--size", options->size, "Window size in pixels, WIDTHxHEIGHT, each side 64 to 16384")
      ->check(CLI::Validator([](std::string& text) { return CheckSize(text); }, "WIDTHxHEIGHT"))
      ->capture_default_str();
  app.add_flag("--fullscreen", options->fullscreen, "Fill the screen");
  app.add_option("--difficulty", options->difficulty, "The opponent: easy, medium or hard")
      ->check(CLI::IsMember({"easy", "medium", "hard"}))
      ->capture_default_str();
  app.add_option("--screenshot", options->screenshot, "Write the last frame to this PNG file");
  app.add_option("--exit-after", options->exitAfter, "Quit after this many seconds (0 to 86400)")
      ->check(NumberCheck(0.0, 86400.0, "a number of seconds"));
  app.add_option("--speed", options->speed,
                 "Run the game this many times faster than real time, from 1 to 8 (for automation: every frame "
                 "covers more of the game)")
      ->check(NumberCheck(1.0, 8.0));
  app.add_option("--seed", options->seed, "Seed of the game's random draws")->check(SeedCheck());
  app.add_option("--data-dir", options->dataDir, "Directory of the game's files");
  app.add_flag("--offline", options->offline, "Behave as if there were no network");
  app.add_option("--sound-dir", options->soundDir, "Directory of the sound clips (WAV)");
  app.add_option("--autopilot", options->autopilot, "Let the autopilot play the human side, with this skill (0 to 1)")
      ->check(NumberCheck(0.0, 1.0));
  app.add_option("--ad-endpoint", options->adEndpoint,
                 "The ad-bundle server (https://host[:port], or http:// for one on this machine; the endpoint path "
                 "is fixed), instead of the configured one")
      ->check(AdServerCheck());
  app.add_option("--ad-ca", options->adCertificates,
                 "Trust the certificates of this PEM file for the ad-bundle server instead of the system's")
      ->check(ReadableFileCheck());
  app.add_option("--gallery-page", options->galleryPage, "The gallery's first page (counted from 0)");
  app.add_option("--resize", options->resizes,
                 "Resize the window to WIDTHxHEIGHT this many seconds after it opens, WIDTHxHEIGHT@SECONDS "
                 "(repeatable; for testing layouts)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            return ParseResize(text) ? std::string() : "wants WIDTHxHEIGHT@SECONDS, for example 1000x600@2, not " + text;
          },
          "WIDTHxHEIGHT@SECONDS"));
  app.add_flag("--verbose", options->verbose, "Also show the game's diagnostic lines");
  app.add_option("--language", options->language,
                 "The texts' language for this run: en, de, es, fr, or pseudo (longer, accented texts for testing "
                 "layouts); without it the language chosen in the settings, else the desktop's")
      ->check(LanguageCheck());
  app.add_option("--textures", options->textures,
                 "auto: the atlases' ASTC blocks where the GPU takes them, their PNG otherwise (a software renderer "
                 "unpacks blocks on the CPU: it gets the PNG); png: always the PNG; astc: the blocks wherever the "
                 "driver takes them, a software renderer's included (to compare)")
      ->check(CLI::IsMember({"auto", "png", "astc"}))
      ->capture_default_str();
  app.add_option("--scene", options->scene,
                 "The scene to open: SplashScene (the first), MenuScene, MatchScene (an arcade match of --difficulty), "
                 "or gallery (every sprite of every atlas)")
      ->capture_default_str();
  app.add_option("--taps", options->taps,
                 "Buttons to tap in order, by sprite name, comma-separated (name#tag for one of several, back for "
                 "the back key, ?name to wait for a button, !name to wait for any sprite or a text that reads so, "
                 "quit to end); each is tapped once it is on the screen and still");
  return [options] { return RunGame(*options); };
}

}  // namespace netcord::app

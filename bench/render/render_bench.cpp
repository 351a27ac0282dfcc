// Figures of the game on screen. Run from the release build:
//   build/<dir>/bench/render/render_bench
//   xvfb-run -a build/<dir>/bench/render/render_bench   (BM_FirstFrameOnX11 needs an X display)
// BM_FirstPresentedFrame and BM_FirstFrameOnX11 start the real executable; the others play the
// match in-process with the autopilot on the human side, one 60 Hz frame at a time.
// NETCORD_BENCH_GAME=<path> starts another build's executable instead, for a side-by-side run;
// NETCORD_BENCH_ARGS="--textures png" adds options (space-separated) to the game's command line.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "match/match_scene.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/mesh_library.h"
#include "platform/backend/sdl/motion_history.h"
#include "platform/backend/sdl/scene_draw_list.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/trail_tracker.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "sim/autopilot.h"
#include "ui/match_ui.h"
#include "ui/ui_gallery.h"

// Last: Xlib defines macros (None, Status, Bool) that would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace netcord {

namespace {
const char* GameExecutable() {
  const char* other = std::getenv("NETCORD_BENCH_GAME");
  return other && *other ? other : NETCORD_EXECUTABLE;
}
}  // namespace
namespace {

long long MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// The child's command line: a scratch data directory (nothing of the player's own is read or
// written), no network, and the first frame. The directory is kept across the launches of one
// benchmark, and an untimed first launch creates its profile: the timed starts are a returning
// player's (the very first start of an install also writes the new profile, fsyncs included).
struct Launch {
  std::string dataDir;
  std::vector<std::string> args;
  std::vector<char*> argv;
  Launch() {
    char pattern[] = "/tmp/netcord-bench-XXXXXX";
    if (const char* dir = mkdtemp(pattern)) dataDir = dir;
    // --verbose: the game reports its first presented frame as a diagnostic line.
    args = {GameExecutable(), "--size", "1280x720", "--exit-after", "0", "--offline", "--data-dir", dataDir, "--verbose"};
    if (const char* extra = std::getenv("NETCORD_BENCH_ARGS")) {
      std::istringstream words(extra);
      for (std::string word; words >> word;) args.push_back(word);
    }
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
  }
  ~Launch() {
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
  }
};

// One untimed launch: the scratch directory gets its profile, the files their place in the cache.
void WarmUp(Launch& launch) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, GameExecutable(), &actions, nullptr, launch.argv.data(), environ) == 0) {
    waitpid(pid, nullptr, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
}

// Starts `argv` and returns the nanoseconds from its start to the frame it reports presented
// ("monotonic <ns>" on its output), or -1 when it reported none.
long long TimeToPresentedFrame(char* const* argv) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const long long start = MonotonicNs();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  if (rc == 0) waitpid(pid, nullptr, 0);
  const size_t at = text.find("monotonic ");
  if (rc != 0 || at == std::string::npos) return -1;
  return std::atoll(text.c_str() + at + 10) - start;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Process start to the first frame of `netcord` on SDL's offscreen driver, as the game reports
// it: the frame's pixels finished by the driver and presented. Each iteration also starts the
// bare window (bench/render/bare_window.cpp: an SDL2 + GL ES window, one clear, one swap): the
// counters give both medians and their ratio, measured side by side in one run.
void BM_FirstPresentedFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  Launch launch;
  WarmUp(launch);
  std::string bare = NETCORD_BARE_WINDOW;
  char* bareArgv[] = {bare.data(), nullptr};
  TimeToPresentedFrame(bareArgv);  // its libraries into the cache, as the game's warm-up does
  std::vector<double> gameMs, bareMs;
  for (auto _ : state) {
    const long long game = TimeToPresentedFrame(launch.argv.data());
    const long long floor = TimeToPresentedFrame(bareArgv);
    if (game < 0 || floor < 0) {
      state.SkipWithError(game < 0 ? "netcord did not present a frame" : "the bare window did not present a frame");
      return;
    }
    gameMs.push_back(static_cast<double>(game) / 1e6);
    bareMs.push_back(static_cast<double>(floor) / 1e6);
    state.SetIterationTime(static_cast<double>(game) / 1e9);
  }
  const double g = Median(gameMs), b = Median(bareMs);
  state.counters["game_ms_median"] = g;
  state.counters["bare_window_ms_median"] = b;
  state.counters["game_over_bare"] = b > 0.0 ? g / b : 0.0;
}
BENCHMARK(BM_FirstPresentedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

// A pixel of the root's background (Xvfb's black and white weave) or of a window not yet drawn.
bool IsBlank(unsigned long pixel) {
  const unsigned long rgb = pixel & 0xFFFFFFul;
  return rgb == 0 || rgb == 0xFFFFFFul;
}

// The game's window on the X display, once mapped: the largest viewable child of the root.
Window FindGameWindow(Display* display) {
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable && a.width >= 640) {
      found = children[i];
    }
  }
  if (children) XFree(children);
  return found;
}

// Process start to the first frame really on the X display, seen from outside the game: the
// benchmark polls the window's pixels (a grid of 5 x 4 points) until most of them show the
// game's colours. menu_ms: start to the first frame with the menu's art on it: the grid shows at
// least four colours, and at most two of its points keep the first frame's main colour (the
// splash's background, or the one plain colour a game without a splash shows first). Needs an X
// display (run under xvfb-run -a); skipped without one.
void BM_FirstFrameOnX11(benchmark::State& state) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    state.SkipWithError("no X display (run under xvfb-run -a)");
    return;
  }
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // a window may go between calls
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  Launch staying;  // quits 1.5 s after start, time enough for the menu to come up
  staying.args[4] = "1.5";
  staying.argv.clear();
  for (std::string& arg : staying.args) staying.argv.push_back(arg.data());
  staying.argv.push_back(nullptr);
  WarmUp(staying);
  std::vector<double> menuMs;
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const long long start = MonotonicNs();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, GameExecutable(), &actions, nullptr, staying.argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    long long seen = 0, menu = 0;
    unsigned long firstColour = 0;  // the first frame's most frequent colour
    while (rc == 0 && menu == 0 && MonotonicNs() - start < 10'000'000'000LL) {
      if (Window w = FindGameWindow(display)) {
        XWindowAttributes a{};
        XGetWindowAttributes(display, w, &a);
        int drawn = 0;
        std::vector<unsigned long> colours, grid;
        for (int gy = 1; gy <= 4; ++gy) {
          for (int gx = 1; gx <= 5; ++gx) {
            if (XImage* image = XGetImage(display, w, a.width * gx / 6, a.height * gy / 5, 1, 1, AllPlanes, ZPixmap)) {
              const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
              drawn += IsBlank(pixel) ? 0 : 1;
              grid.push_back(pixel);
              if (std::find(colours.begin(), colours.end(), pixel) == colours.end()) colours.push_back(pixel);
              XDestroyImage(image);
            }
          }
        }
        if (drawn >= 12 && seen == 0) {
          seen = MonotonicNs();
          size_t most = 0;
          for (unsigned long c : grid) {
            const size_t n = static_cast<size_t>(std::count(grid.begin(), grid.end(), c));
            if (!IsBlank(c) && n > most) {
              most = n;
              firstColour = c;
            }
          }
        } else if (seen != 0 && drawn >= 12 && colours.size() >= 4 &&
                   std::count(grid.begin(), grid.end(), firstColour) <= 2) {
          menu = MonotonicNs();
        }
      }
      if (menu == 0) usleep(200);
    }
    // Started with --exit-after 0 the game quits after its first frame: the menu is timed by a
    // launch that stays up.
    if (rc == 0) waitpid(pid, nullptr, 0);
    if (seen == 0 || menu == 0) {
      state.SkipWithError("no frame (or no menu) of netcord appeared on the display");
      break;
    }
    state.SetIterationTime(static_cast<double>(seen - start) / 1e9);
    menuMs.push_back(static_cast<double>(menu - start) / 1e6);
  }
  XCloseDisplay(display);
  std::sort(menuMs.begin(), menuMs.end());
  if (!menuMs.empty()) state.counters["menu_ms_median"] = menuMs[menuMs.size() / 2];
}
BENCHMARK(BM_FirstFrameOnX11)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// One frame of the match in the window, the match display drawn over it, each frame finished
// by the driver before it is presented (Mesa draws in software here: the drawing happens while
// the frame is waited for). Iteration time is the whole frame; the counters split it, in
// milliseconds per frame, and process_cpu_ms is the CPU of every thread of the process
// (the driver's drawing threads included) per frame.
double ProcessCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void BM_MatchFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Log::SetLevel(spdlog::level::warn);
  Random::Seed(3);
  Engine engine;
  SdlBackend backend(engine);
  WindowOptions options;
  options.width = static_cast<int>(state.range(0));
  options.height = static_cast<int>(state.range(1));
  options.vsync = false;
  if (!backend.Open(options)) {
    state.SkipWithError("no window");
    return;
  }
  backend.fixedFrameSeconds = 1.0f / 60.0f;
  backend.finishFrames = true;
  RegisterMatchScene(engine, AddMatchUI);
  engine.LoadSceneNow("MatchScene");
  Autopilot autopilot(0.8f, 3);
  backend.script = [&autopilot](Engine& e, Input& input) { autopilot.Drive(e, input); };
  for (int i = 0; i < 120; ++i) backend.RunFrame();  // into the first rally
  double game = 0, list = 0, submit = 0, finish = 0, present = 0;
  int maxCalls = 0;
  long frames = 0;
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    backend.RunFrame();
    const FrameStats& s = backend.stats();
    game += s.gameMs;
    list += s.drawListMs;
    submit += s.submitMs;
    finish += s.finishMs;
    present += s.presentMs;
    maxCalls = std::max(maxCalls, s.drawCalls);
    ++frames;
  }
  const double n = static_cast<double>(std::max(frames, 1L));
  state.counters["game_ms"] = game / n;
  state.counters["drawlist_ms"] = list / n;
  state.counters["gl_submit_ms"] = submit / n;
  state.counters["gl_finish_ms"] = finish / n;
  state.counters["present_ms"] = present / n;
  state.counters["process_cpu_ms"] = (ProcessCpuMs() - cpuStart) / n;
  state.counters["draw_calls_max"] = maxCalls;
}
BENCHMARK(BM_MatchFrame)->Args({1280, 720})->Unit(benchmark::kMillisecond)->Iterations(300);

// Reading the match scene into the draw list alone, without any GL: the CPU the renderer
// spends per frame before the driver sees anything.
void BM_BuildDrawList(benchmark::State& state) {
  Log::SetLevel(spdlog::level::warn);
  Random::Seed(3);
  Engine engine;
  HeadlessBackend headless(engine);
  MotionHistory& motion = engine.System<MotionHistory>();
  RegisterMatchScene(engine);
  engine.LoadSceneNow("MatchScene");
  Autopilot autopilot(0.8f, 3);
  headless.script = [&autopilot](Engine& e, Input& input) { autopilot.Drive(e, input); };
  headless.RunFrames(600);
  MeshLibrary meshes;
  SceneDrawList list(meshes);
  TrailTracker trails;
  for (auto _ : state) {
    list.Build(engine, &motion, trails);
    benchmark::DoNotOptimize(list.itemCount());
  }
  state.counters["items"] = list.itemCount();
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// The GPU memory the UI's textures take once every page of the gallery has been drawn (every
// atlas on the GPU), in a 2x window: argument 1 uploads the atlases' ASTC blocks where the driver
// takes them, 0 their RGBA8 pixels. Counters in KB; rgba_kb is what the same textures take as
// RGBA8, so rgba_kb / gpu_kb is the saving. The time is one pass through the pages. Blocks
// first: atlases read for a window without ASTC come without their blocks.
void BM_AtlasTextureMemory(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Log::SetLevel(spdlog::level::warn);
  Engine engine;
  SdlBackend backend(engine);
  WindowOptions options;
  options.width = 960;
  options.height = 640;
  options.vsync = false;
  // The blocks forced: this machine's renderer is a software one, which would get the PNG.
  options.textures = state.range(0) != 0 ? UiTextures::Astc : UiTextures::Png;
  if (!backend.Open(options)) {
    state.SkipWithError("no window");
    return;
  }
  backend.fixedFrameSeconds = 1.0f / 60.0f;
  RegisterGalleryScene(engine);
  engine.LoadSceneNow(UiGallery::kSceneName);
  backend.RunFrame();  // the gallery lays out its pages when it starts
  UiGallery* gallery = nullptr;
  for (const auto& object : engine.objects()) {
    if (auto* g = object->GetComponent<UiGallery>()) gallery = g;
  }
  if (!gallery) {
    state.SkipWithError("no gallery");
    return;
  }
  for (auto _ : state) {
    for (int page = 0; page < gallery->pageCount(); ++page) {
      gallery->ShowPage(page);
      backend.RunFrame();
    }
  }
  const GlesRenderer::TextureMemory memory = backend.textureMemory();
  state.counters["gpu_kb"] = static_cast<double>(memory.bytes) / 1024.0;
  state.counters["rgba_kb"] = static_cast<double>(memory.rgbaBytes) / 1024.0;
  state.counters["textures"] = memory.textures;
  state.counters["astc_textures"] = memory.compressedTextures;
}
BENCHMARK(BM_AtlasTextureMemory)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace netcord

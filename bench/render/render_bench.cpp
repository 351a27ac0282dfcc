// Figures of the game on screen. Run from the release build:
//   build/<dir>/bench/render/render_bench
// BM_FirstPresentedFrame starts the real executable; the others play the match in-process
// with the autopilot on the human side, one 60 Hz frame at a time.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "match/match_scene.h"
#include "platform/backend/sdl/mesh_library.h"
#include "platform/backend/sdl/motion_history.h"
#include "platform/backend/sdl/scene_draw_list.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/trail_tracker.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "sim/autopilot.h"

extern char** environ;

namespace netcord {
namespace {

long long MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Process start to the first presented frame of `netcord`, as the game reports it.
void BM_FirstPresentedFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(NETCORD_EXECUTABLE), const_cast<char*>("--size"), const_cast<char*>("1280x720"),
                    const_cast<char*>("--exit-after"), const_cast<char*>("0"), nullptr};
    const long long start = MonotonicNs();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, NETCORD_EXECUTABLE, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    if (rc == 0) waitpid(pid, nullptr, 0);
    const size_t at = text.find("monotonic ");
    if (rc != 0 || at == std::string::npos) {
      state.SkipWithError("netcord did not present a frame");
      return;
    }
    const long long presented = std::atoll(text.c_str() + at + 10);
    state.SetIterationTime(static_cast<double>(presented - start) / 1e9);
  }
}
BENCHMARK(BM_FirstPresentedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// One frame of the match in the window: game, draw list, GL submission and presenting, with
// the parts reported separately as milliseconds per frame.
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
  RegisterMatchScene(engine);
  engine.LoadSceneNow("MatchScene");
  Autopilot autopilot(0.8f, 3);
  backend.script = [&autopilot](Engine& e, Input& input) { autopilot.Drive(e, input); };
  for (int i = 0; i < 120; ++i) backend.RunFrame();  // into the first rally
  double game = 0, list = 0, submit = 0, present = 0;
  int maxCalls = 0;
  long frames = 0;
  for (auto _ : state) {
    backend.RunFrame();
    const FrameStats& s = backend.stats();
    game += s.gameMs;
    list += s.drawListMs;
    submit += s.submitMs;
    present += s.presentMs;
    maxCalls = std::max(maxCalls, s.drawCalls);
    ++frames;
  }
  const double n = static_cast<double>(std::max(frames, 1L));
  state.counters["game_ms"] = game / n;
  state.counters["drawlist_ms"] = list / n;
  state.counters["gl_submit_ms"] = submit / n;
  state.counters["present_ms"] = present / n;
  state.counters["draw_calls_max"] = maxCalls;
}
BENCHMARK(BM_MatchFrame)->Args({1280, 720})->Unit(benchmark::kMillisecond)->Iterations(600);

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

}  // namespace
}  // namespace netcord

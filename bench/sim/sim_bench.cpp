// Simulated game time per wall-clock second: whole games, headless, the autopilot against the
// computer, on one core. Run: build/release/bench/sim/sim_bench (pin it with taskset for steadier figures).
//
// Fixed steps are counted from the game's clock, not derived from game time. Wall time holds
// everything a game does, the profile's saves (and their fsyncs) included; the CPU time of the
// process is reported beside it, so that a slow disk or a busy machine shows as the gap between them.

#include <benchmark/benchmark.h>

#include <time.h>

#include "platform/base/log.h"
#include "platform/device/device_settings.h"
#include "platform/device/files.h"
#include "sim/match_simulation.h"

namespace netcord {
namespace {

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double WallSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void BM_WholeGames(benchmark::State& state) {
  Log::SetLevel(spdlog::level::err);
  // A scratch career, offline, as netcord sim plays: nothing of the player's own is touched.
  const std::string dataDir = Files::MakeTemporaryDirectory("netcord-bench");
  DeviceSettings::Apply({dataDir, true});
  SimOptions options;
  options.seed = 1;
  options.difficulty = static_cast<PlayerInventory::Item>(state.range(0));
  options.realDisplay = state.range(1) != 0;
  double gameSeconds = 0.0;
  long points = 0;
  long steps = 0;
  int index = 0;
  const double cpuStart = ProcessCpuSeconds();
  const double wallStart = WallSeconds();
  for (auto _ : state) {
    SimGame game = PlaySimGame(options, index++);
    gameSeconds += game.gameSeconds;
    steps += game.fixedSteps;
    points += static_cast<long>(game.points.size());
    benchmark::DoNotOptimize(game);
  }
  const double cpu = ProcessCpuSeconds() - cpuStart;
  const double wall = WallSeconds() - wallStart;
  state.counters["game_s_per_wall_s"] = gameSeconds / wall;
  state.counters["game_s_per_cpu_s"] = cpu > 0.0 ? gameSeconds / cpu : 0.0;
  state.counters["steps_per_wall_s"] = static_cast<double>(steps) / wall;
  state.counters["steps_per_cpu_s"] = cpu > 0.0 ? static_cast<double>(steps) / cpu : 0.0;
  state.counters["cpu_per_wall"] = cpu / wall;
  state.counters["points_per_game"] = benchmark::Counter(static_cast<double>(points) / index);
}
// Args: difficulty, and whether the real match display runs (1) or its timing-only stand-in (0).
BENCHMARK(BM_WholeGames)->Args({0, 1})->Args({2, 1})->Args({0, 0})->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace netcord

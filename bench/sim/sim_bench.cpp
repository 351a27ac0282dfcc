// Simulated game time per wall-clock second: whole games, headless, the autopilot against the
// computer, on one core. Run: build/release/bench/sim/sim_bench (pin it with taskset for steadier figures).

#include <benchmark/benchmark.h>

#include "platform/device/device_settings.h"
#include "platform/device/files.h"
#include "platform/engine/log.h"
#include "sim/match_simulation.h"

namespace netcord {
namespace {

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
  int index = 0;
  for (auto _ : state) {
    SimGame game = PlaySimGame(options, index++);
    gameSeconds += game.gameSeconds;
    points += static_cast<long>(game.points.size());
    benchmark::DoNotOptimize(game);
  }
  state.counters["game_seconds_per_wall_second"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["fixed_steps_per_wall_second"] =
      benchmark::Counter(gameSeconds / 0.02, benchmark::Counter::kIsRate);
  state.counters["points_per_game"] = benchmark::Counter(static_cast<double>(points) / index);
}
// Args: difficulty, and whether the real match display runs (1) or its timing-only stand-in (0).
BENCHMARK(BM_WholeGames)->Args({0, 1})->Args({2, 1})->Args({0, 0})->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace netcord

// What a match scene's display costs to build: in a fresh engine (its canvas reads and decodes
// the three atlases and the score font first) and again in an engine whose canvas already holds
// them (the second match of a session). The difference is the art's loading; a simulation that
// built the real display for every game would pay the first figure each time.

#include <benchmark/benchmark.h>

#include "match/match_controller.h"
#include "platform/engine/engine.h"
#include "platform/toolkit/ui_canvas.h"
#include "ui/match_ui.h"

namespace netcord {
namespace {

void BuildDisplay(Engine& engine) {
  GameObject& match = engine.CreateObject("Match");
  MatchUI& ui = match.AddComponent<MatchUI>();
  ui.Init(1, 2);
  benchmark::DoNotOptimize(ui.successDialog.get());
  engine.Destroy(match);
  engine.Frame(0.0f);  // the object goes at the end of the frame
}

void SetScreen(Engine& engine, const benchmark::State& state) {
  engine.screen().width = int(state.range(0));
  engine.screen().height = int(state.range(1));
}

void BM_MatchUiInFreshEngine(benchmark::State& state) {
  MatchController::SetInitParameters({1, 2, PlayerInventory::EasyModeItem, MatchController::GameModeArcade});
  for (auto _ : state) {
    Engine engine;
    SetScreen(engine, state);
    BuildDisplay(engine);
  }
  state.counters["scale"] = double(UiCanvas::ScaleFactorForScreen(int(state.range(0)), int(state.range(1))));
  MatchController::ClearInitParameters();
}

void BM_MatchUiWithLoadedArt(benchmark::State& state) {
  MatchController::SetInitParameters({1, 2, PlayerInventory::EasyModeItem, MatchController::GameModeArcade});
  Engine engine;
  SetScreen(engine, state);
  BuildDisplay(engine);  // reads the art once
  for (auto _ : state) BuildDisplay(engine);
  MatchController::ClearInitParameters();
}

void Screens(benchmark::internal::Benchmark* b) {
  b->Args({480, 320})->Args({1280, 720})->Args({2560, 1440})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_MatchUiInFreshEngine)->Apply(Screens);
BENCHMARK(BM_MatchUiWithLoadedArt)->Apply(Screens);

}  // namespace
}  // namespace netcord

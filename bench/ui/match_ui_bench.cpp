// What a match scene's display costs to build: in a fresh engine (its canvas finds the atlases
// decoded already, they are shared by the whole process, but reads the score font again) and in
// an engine whose canvas already holds them (the second match of a session). What decoding the
// art itself costs is BM_DecodeMatchAtlases: the three atlases read and decoded from disk.

#include <benchmark/benchmark.h>

#include "match/match_controller.h"
#include "platform/engine/engine.h"
#include "platform/toolkit/texture_atlas.h"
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

void BM_MatchUiInFreshEngineArtShared(benchmark::State& state) {
  MatchController::SetInitParameters({1, 2, PlayerInventory::EasyModeItem, MatchController::GameModeArcade});
  {
    Engine first;  // the process's first display decodes the art; it is not what this measures
    SetScreen(first, state);
    BuildDisplay(first);
  }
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

// The match display's three atlases, read from the asset directory and decoded, at the scale
// of the screen: what the first match of a process waits for.
void BM_DecodeMatchAtlases(benchmark::State& state) {
  const int scale = UiCanvas::AtlasScaleForScreen(int(state.range(0)), int(state.range(1)));
  long bytes = 0;
  for (auto _ : state) {
    for (const char* name : {"Atlas-Sprites", "Atlas-Sprites2", "Atlas-Fonts"}) {
      AtlasLoadResult loaded = TextureAtlas::Load(UiCanvas::DefaultAssetDirectory(), name, scale);
      if (!loaded.atlas) {
        state.SkipWithError(loaded.error.c_str());
        return;
      }
      bytes += long(loaded.atlas->image().rgba.size());
      benchmark::DoNotOptimize(loaded.atlas.get());
    }
  }
  state.counters["scale"] = double(scale);
  state.counters["rgba_MB"] = double(bytes) / 1e6 / double(state.iterations());
}

void Screens(benchmark::internal::Benchmark* b) {
  b->Args({480, 320})->Args({1280, 720})->Args({2560, 1440})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_MatchUiInFreshEngineArtShared)->Apply(Screens);
BENCHMARK(BM_MatchUiWithLoadedArt)->Apply(Screens);
BENCHMARK(BM_DecodeMatchAtlases)->Apply(Screens);

}  // namespace
}  // namespace netcord

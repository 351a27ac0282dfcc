// Building the overlay's draw list for a busy screen: 200 sprites from the three atlases and 20
// texts, the way a menu screen mixes them. Reports draw calls (batches) per frame next to the
// CPU time; the goal is one draw call per atlas in use.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_text.h"
#include "platform/toolkit/ui_text_instance.h"

namespace netcord {
namespace {

struct BusyScreen {
  Engine engine;
  std::vector<std::unique_ptr<UiObject>> objects;
  std::vector<UiSprite*> sprites;

  // `overlapping`: sprites of different atlases stacked on one another at alternating depths
  // (the worst case for batching) instead of laid out side by side as screens are.
  explicit BusyScreen(bool overlapping) {
    engine.screen().width = 1280;
    engine.screen().height = 720;
    UiCanvas& canvas = engine.System<UiCanvas>();
    const char* atlases[] = {"Atlas-Sprites", "Atlas-Sprites2", "Atlas-Fonts"};
    const char* names[3][4] = {{"small-star.png", "ball.png", "up-arrow.png", "down-arrow.png"},
                               {"coin.png", "exclamation-badge.png", "coin.png", "exclamation-badge.png"},
                               {"line-arrow.png", "hline.png", "vline.png", "line-arrow.png"}};
    for (int i = 0; i < 200; ++i) {
      const int a = i % 3;
      UiToolkit& toolkit = canvas.Toolkit(atlases[a]);
      // Laid out: a grid of icons under a band of texts, each in its own place.
      const float x = overlapping ? 300.0f + float(i % 7) * 6.0f : float(i % 20) * 62.0f + 8.0f;
      const float y = overlapping ? 200.0f + float(i % 5) * 6.0f : float(i / 20) * 46.0f + 250.0f;
      auto sprite = toolkit.AddSprite(names[a][(i / 3) % 4], x, y, overlapping ? i % 9 : 3);
      if (!overlapping) sprite->SetLocalScale({0.75f, 0.75f});
      sprites.push_back(sprite.get());
      objects.push_back(std::move(sprite));
    }
    UiText font(canvas.Toolkit("Atlas-Fonts"), "futura-19", "futura-19.png");
    for (int i = 0; i < 20; ++i) {
      objects.push_back(font.AddTextInstance("Matches Remaining: " + std::to_string(i), 20.0f + float(i % 4) * 310.0f,
                                             10.0f + float(i / 4) * 46.0f, 1.0f, 1));
    }
  }
};

void Run(benchmark::State& state, bool overlapping) {
  BusyScreen screen(overlapping);
  UiCanvas& canvas = screen.engine.System<UiCanvas>();
  size_t batches = 0, quads = 0;
  float t = 0.0f;
  for (auto _ : state) {
    // Something moves every frame, as animations do.
    t += 1.0f;
    UiSprite& moving = *screen.sprites[size_t(t) % screen.sprites.size()];
    moving.SetLocalPosition(moving.localPosition() + glm::vec2(overlapping ? 1.0f : 0.0f, 0.0f));
    const UiDrawList& list = canvas.BuildDrawList(1280, 720);
    batches = list.batches.size();
    quads = list.indices.size() / 6;
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["draw_calls"] = double(batches);
  state.counters["quads"] = double(quads);
  state.counters["atlases"] = 3;
}

void BM_ScreenOf200SpritesAnd20Texts(benchmark::State& state) { Run(state, false); }
void BM_StackedSpritesOfThreeAtlases(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_ScreenOf200SpritesAnd20Texts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StackedSpritesOfThreeAtlases)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace netcord

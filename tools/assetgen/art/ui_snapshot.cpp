// netcord_ui_snapshot OUT_DIR [WIDTHxHEIGHT ...]
// Renders every page of the gallery scene on the CPU, at each screen size given (by default one
// per UI scale factor: 480x320, 1280x720 and 2560x1440), into OUT_DIR/gallery-<w>x<h>-<page>.png:
// a look at the art in place before, or without, a GPU.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/base/log.h"
#include "platform/toolkit/png_codec.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_software_renderer.h"
#include "ui/ui_gallery.h"

using namespace netcord;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: netcord_ui_snapshot OUT_DIR [WIDTHxHEIGHT ...]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  std::vector<std::pair<int, int>> sizes;
  for (int i = 2; i < argc; ++i) {
    int w = 0, h = 0;
    if (std::sscanf(argv[i], "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 8192 && h <= 8192) sizes.push_back({w, h});
  }
  if (sizes.empty()) sizes = {{480, 320}, {1280, 720}, {2560, 1440}};
  int written = 0;
  for (auto [w, h] : sizes) {
    Engine engine;
    engine.screen().width = w;
    engine.screen().height = h;
    HeadlessBackend backend(engine);
    RegisterGalleryScene(engine);
    engine.LoadSceneNow(UiGallery::kSceneName);
    backend.RunFrame();
    UiGallery* gallery = engine.Find("Gallery")->GetComponent<UiGallery>();
    for (int page = 0; page < gallery->pageCount(); ++page) {
      gallery->ShowPage(page);
      UiImage image = UiSoftwareRenderer::Blank(w, h, {20, 28, 48, 255});
      UiSoftwareRenderer::Draw(engine.System<UiCanvas>().BuildDrawList(w, h), image);
      const std::vector<uint8_t> png = PngCodec::Encode(image);
      const auto file = out / ("gallery-" + std::to_string(w) + "x" + std::to_string(h) + "-" + std::to_string(page + 1) + ".png");
      std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
      std::printf("%s  %s  (%zu batches)\n", file.string().c_str(), gallery->pageTitle(page).c_str(),
                  engine.System<UiCanvas>().drawList().batches.size());
      ++written;
    }
  }
  return written > 0 ? 0 : 1;
}

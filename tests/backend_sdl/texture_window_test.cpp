// The atlases drawn from their ASTC blocks and from their PNG, in real windows on Mesa's software
// GL (which offers ASTC): the same pictures, in a fraction of the GPU memory.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backend_sdl/virtual_display.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/engine/engine.h"
#include "ui/ui_gallery.h"

// Mesa's shader compiler keeps memory until its library is unloaded at exit, where the leak
// checker can no longer name it; leaks of the game's own code are caught by the other tests.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace netcord {
namespace {

struct Drawn {
  std::vector<std::vector<uint8_t>> pages;  // the captured frames, RGBA8
  GlesRenderer::TextureMemory memory;
};

// The gallery's first page (sprites) and its last (the message dialog, its buttons and text), at the
// 2x scale of the art, in a window whose renderer takes ASTC blocks or not.
Drawn DrawGallery(UiTextures textures) {
  Drawn drawn;
  Engine engine;
  SdlBackend backend(engine);
  WindowOptions options;
  options.width = 960;
  options.height = 640;
  options.vsync = false;
  options.textures = textures;
  if (!backend.Open(options)) {
    ADD_FAILURE() << "no window";
    return drawn;
  }
  backend.fixedFrameSeconds = 1.0f / 60.0f;
  RegisterGalleryScene(engine);
  if (!engine.LoadSceneNow(UiGallery::kSceneName)) {
    ADD_FAILURE() << "no gallery";
    return drawn;
  }
  UiGallery* gallery = nullptr;
  for (const auto& object : engine.objects()) {
    if (auto* g = object->GetComponent<UiGallery>()) gallery = g;
  }
  if (!gallery) {
    ADD_FAILURE() << "no gallery";
    return drawn;
  }
  for (int i = 0; i < 3; ++i) backend.RunFrame();
  for (int page : {0, gallery->pageCount() - 1}) {
    gallery->ShowPage(page);
    for (int i = 0; i < 3; ++i) backend.RunFrame();
    backend.RunFrame(true);
    drawn.pages.push_back(backend.capturedFrame());
    if (const char* dir = std::getenv("NETCORD_SCREENSHOT_DIR")) {
      backend.SaveScreenshot(std::string(dir) + "/gallery-" + std::to_string(page) +
                             (textures == UiTextures::Astc ? "-astc.png" : "-png.png"));
    }
  }
  drawn.memory = backend.textureMemory();
  return drawn;
}

// Peak signal to noise over the colour channels, in dB (infinite for equal pictures).
double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double squares = 0.0;
  size_t count = 0;
  for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      const double d = double(a[i + c]) - double(b[i + c]);
      squares += d * d;
      ++count;
    }
  }
  if (squares == 0.0) return INFINITY;
  return 10.0 * std::log10(255.0 * 255.0 / (squares / double(count)));
}

TEST(AtlasTextures, AstcBlocksDrawThePngsPicturesInAFifthOfTheMemory) {
  testing::VirtualDisplay display;
  // The PNG first: the atlases are then kept without their blocks, and the window that follows
  // with ASTC must have them read again with the blocks; the blocks' window keeps them without
  // RGBA, and the software renderer's own choice that follows must have them read again with
  // their pixels.
  const Drawn png = DrawGallery(UiTextures::Png);
  const Drawn astc = DrawGallery(UiTextures::Astc);
  const Drawn chosen = DrawGallery(UiTextures::Auto);
  ASSERT_EQ(astc.pages.size(), 2u);
  ASSERT_EQ(png.pages.size(), 2u);
  ASSERT_EQ(chosen.pages.size(), 2u);

  // Mesa's llvmpipe unpacks blocks on the CPU: left to choose, the game gives it the PNG.
  EXPECT_EQ(chosen.memory.compressedTextures, 0) << "a software renderer should get the PNG";
  EXPECT_TRUE(chosen.pages == png.pages) << "the PNG's pixels, as when asked for";

  EXPECT_GT(astc.memory.compressedTextures, 0) << "Mesa's software GL offers ASTC: the blocks should be drawn";
  EXPECT_EQ(astc.memory.compressedTextures, astc.memory.textures) << "every atlas comes as blocks";
  EXPECT_LE(astc.memory.bytes * 5, astc.memory.rgbaBytes);
  EXPECT_EQ(png.memory.compressedTextures, 0);
  EXPECT_EQ(png.memory.bytes, png.memory.rgbaBytes);
  EXPECT_EQ(png.memory.rgbaBytes, astc.memory.rgbaBytes) << "the same atlases on both";

  for (size_t page = 0; page < 2; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const double psnr = Psnr(astc.pages[page], png.pages[page]);
    // The blocks are a lossy copy: close, never the same bytes.
    EXPECT_GE(psnr, 38.0);
    EXPECT_TRUE(std::isfinite(psnr)) << "the blocks were not what was drawn";
    // Something is drawn: the page is not one colour.
    const std::vector<uint8_t>& frame = png.pages[page];
    size_t differing = 0;
    for (size_t i = 0; i + 3 < frame.size(); i += 4) {
      differing += frame[i] != frame[0] || frame[i + 1] != frame[1] || frame[i + 2] != frame[2];
    }
    EXPECT_GT(differing, frame.size() / 4 / 20);
  }
}

}  // namespace
}  // namespace netcord

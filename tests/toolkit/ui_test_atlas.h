#pragma once
// Small in-memory atlases and a monospaced font for toolkit tests: every sprite and glyph has
// round sizes, so expected positions can be written down by hand.

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/toolkit/bitmap_font.h"
#include "platform/toolkit/texture_atlas.h"
#include "platform/toolkit/ui_canvas.h"

namespace netcord::testing {

struct TestSprite {
  std::string name;
  int width;
  int height;
};

// Sprites side by side in one row of a white image.
inline std::unique_ptr<TextureAtlas> MakeAtlas(const std::string& name, const std::vector<TestSprite>& sprites) {
  nlohmann::json frames = nlohmann::json::object();
  int x = 0, height = 1;
  for (const TestSprite& s : sprites) {
    frames[s.name] = {{"frame", {{"x", x}, {"y", 0}, {"w", s.width}, {"h", s.height}}},
                      {"rotated", false},
                      {"trimmed", false},
                      {"spriteSourceSize", {{"x", 0}, {"y", 0}, {"w", s.width}, {"h", s.height}}},
                      {"sourceSize", {{"w", s.width}, {"h", s.height}}}};
    x += s.width;
    height = std::max(height, s.height);
  }
  UiImage image;
  image.width = std::max(1, x);
  image.height = height;
  image.rgba.assign(size_t(image.width) * image.height * 4, 255);
  nlohmann::json doc = {{"frames", frames}, {"meta", {{"image", name + ".png"}}}};
  return TextureAtlas::FromMemory(name, doc.dump(), std::move(image), 1).atlas;
}

// "mono": every printable ASCII glyph 10 pixels wide and advancing 10; lines 20 high.
inline std::unique_ptr<BitmapFont> MakeMonoFont(const std::string& name = "mono") {
  std::string text = "info face=\"mono\" size=16\ncommon lineHeight=20 base=16 scaleW=960 scaleH=20 pages=1\n";
  text += "page id=0 file=\"" + name + ".png\"\n";
  for (int c = 32; c < 127; ++c) {
    text += "char id=" + std::to_string(c) + " x=" + std::to_string((c - 32) * 10) +
            " y=0 width=10 height=20 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";
  }
  return BitmapFont::Parse(name, text).font;
}

// A canvas on a 480 x 320 screen at scale 1 with "Test-Atlas" (and its font page) ready. The
// screen is a plain rectangle (a device that reports no insets), so anchors measure from its
// very edges.
inline UiCanvas& PrepareCanvas(Engine& engine, int width = 480, int height = 320, float scale = 1.0f) {
  engine.screen().width = width;
  engine.screen().height = height;
  engine.screen().deviceInsets = ScreenInsets{};
  UiCanvas& canvas = engine.System<UiCanvas>();
  canvas.SetScaleFactor(scale);
  canvas.AddToolkit(MakeAtlas("Test-Atlas", {{"box.png", 100, 50},
                                             {"box-down.png", 100, 50},
                                             {"square.png", 40, 40},
                                             {"bar.png", 200, 20},
                                             {"mono.png", 950, 20}}));
  canvas.AddToolkit(MakeAtlas("Other-Atlas", {{"dot.png", 10, 10}}));
  canvas.AddFont(MakeMonoFont());
  return canvas;
}

}  // namespace netcord::testing

#include "atlas_packer.h"

#include "png_writer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace netcord::art {

namespace {
constexpr int kGap = 3;  // pixels between sprites, one of them filled by the repeated edge

// Fills shelves left to right and starts a new one when a sprite and its right margin no longer
// fit. At width 128, sprites of 60x40, 50x30 and 20x10 land at (3,3), (66,3) and (3,46), and
// usedHeight becomes 46 + 10 + 3 = 59.
bool TryPack(std::vector<PackedSprite*>& order, int width, int& usedHeight) {
  int x = kGap, y = kGap, shelf = 0;
  for (PackedSprite* s : order) {
    const int w = cairo_image_surface_get_width(s->surface), h = cairo_image_surface_get_height(s->surface);
    if (w + 2 * kGap > width) return false;
    if (x + w + kGap > width) {
      x = kGap;
      y += shelf + kGap;
      shelf = 0;
    }
    s->x = x;
    s->y = y;
    x += w + kGap;
    shelf = std::max(shelf, h);
  }
  usedHeight = y + shelf + kGap;
  return true;
}

// GL ES 3 and WebGL 2 take textures of any size: an atlas is only as tall as its shelves (to
// whole rows of 4, ASTC's finest blocks), not the next power of two, so that its decoding, its
// upload and its GPU memory pay for no empty rows.
int WholeBlockRows(int v) { return (v + 3) / 4 * 4; }

}  // namespace

bool AtlasPacker::Pack(std::vector<PackedSprite>& sprites, int maxSide, int& width, int& height) {
  std::vector<PackedSprite*> order;
  for (auto& s : sprites) order.push_back(&s);
  std::stable_sort(order.begin(), order.end(), [](PackedSprite* a, PackedSprite* b) {
    return cairo_image_surface_get_height(a->surface) > cairo_image_surface_get_height(b->surface);
  });
  for (width = 128; width <= maxSide; width *= 2) {
    int used = 0;
    if (TryPack(order, width, used) && used <= width) {
      height = WholeBlockRows(used);
      return true;
    }
  }
  return false;
}

bool AtlasPacker::Write(const std::vector<PackedSprite>& sprites, int width, int height, const std::string& directory,
                        const std::string& stem, int scale) {
  cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_flush(atlas);
  unsigned char* dst = cairo_image_surface_get_data(atlas);
  const int dstStride = cairo_image_surface_get_stride(atlas);
  std::memset(dst, 0, size_t(dstStride) * height);
  nlohmann::ordered_json frames = nlohmann::ordered_json::object();
  for (const PackedSprite& s : sprites) {
    cairo_surface_flush(s.surface);
    const int w = cairo_image_surface_get_width(s.surface), h = cairo_image_surface_get_height(s.surface);
    const unsigned char* src = cairo_image_surface_get_data(s.surface);
    const int srcStride = cairo_image_surface_get_stride(s.surface);
    auto put = [&](int dx, int dy, int sx, int sy) {
      std::memcpy(dst + size_t(dy) * dstStride + size_t(dx) * 4, src + size_t(sy) * srcStride + size_t(sx) * 4, 4);
    };
    // Runs one pixel past each side and clamps the source coordinate, so edges and corners are
    // repeated. This needs sprites of at least 1 x 1 and the margin that TryPack leaves.
    for (int yy = -1; yy <= h; ++yy) {
      for (int xx = -1; xx <= w; ++xx) {
        put(s.x + xx, s.y + yy, std::clamp(xx, 0, w - 1), std::clamp(yy, 0, h - 1));
      }
    }
    nlohmann::ordered_json f;
    f["frame"] = {{"x", s.x}, {"y", s.y}, {"w", w}, {"h", h}};
    f["rotated"] = false;
    f["trimmed"] = false;
    f["spriteSourceSize"] = {{"x", 0}, {"y", 0}, {"w", w}, {"h", h}};
    f["sourceSize"] = {{"w", w}, {"h", h}};
    // The frame excludes the repeated edge. A duplicate name would replace the earlier entry.
    frames[s.name] = f;
  }
  cairo_surface_mark_dirty(atlas);
  const std::string png = directory + "/" + stem + ".png";
  const bool pngOk = PngWriter::Write(atlas, png);
  cairo_surface_destroy(atlas);
  if (!pngOk) return false;
  nlohmann::ordered_json doc;
  doc["frames"] = frames;
  doc["meta"] = {{"app", "netcord artgen"},
                 {"version", "1.0"},
                 {"image", stem + ".png"},
                 {"format", "RGBA8888"},
                 {"size", {{"w", width}, {"h", height}}},
                 {"scale", std::to_string(scale)}};
  std::ofstream out(directory + "/" + stem + ".json");
  // No indentation: nobody reads the shipped descriptors by eye, and it is a third of their bytes.
  out << doc.dump() << "\n";
  return bool(out);
}

}  // namespace netcord::art

#include "png_writer.h"

#include <spng.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <memory>

namespace netcord::art {

namespace {

struct Attempt {
  int filters;
  int strategy;
};
// Flat fills and wide transparent margins often compress best unfiltered; the gradients of the
// backgrounds prefer the row above; the adaptive choice with the filtered strategy wins on the rest.
constexpr Attempt kAttempts[] = {{SPNG_DISABLE_FILTERING, Z_DEFAULT_STRATEGY},
                                 {SPNG_FILTER_CHOICE_UP, Z_DEFAULT_STRATEGY},
                                 {SPNG_FILTER_CHOICE_ALL, Z_FILTERED}};

struct ContextFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

std::vector<uint8_t> Encode(const std::vector<uint8_t>& rgba, int width, int height, Attempt attempt) {
  std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return {};
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 9);
  spng_set_option(ctx.get(), SPNG_IMG_MEM_LEVEL, 9);
  spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, attempt.filters);
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_STRATEGY, attempt.strategy);
  spng_ihdr ihdr{};
  ihdr.width = uint32_t(width);
  ihdr.height = uint32_t(height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  if (spng_set_ihdr(ctx.get(), &ihdr) != 0) return {};
  if (spng_encode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) return {};
  size_t length = 0;
  int err = 0;
  void* buffer = spng_get_png_buffer(ctx.get(), &length, &err);
  if (!buffer || err != 0) {
    std::free(buffer);
    return {};
  }
  std::vector<uint8_t> png(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + length);
  std::free(buffer);
  return png;
}

}  // namespace

std::vector<uint8_t> PngWriter::StraightRgba(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t pixel;
      std::memcpy(&pixel, data + size_t(y) * stride + size_t(x) * 4, 4);
      const uint32_t alpha = pixel >> 24;
      uint8_t* out = &rgba[(size_t(y) * width + x) * 4];
      if (alpha == 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        continue;
      }
      // Cairo's own unpremultiplication, rounding to nearest.
      out[0] = uint8_t((((pixel >> 16) & 0xff) * 255 + alpha / 2) / alpha);
      out[1] = uint8_t((((pixel >> 8) & 0xff) * 255 + alpha / 2) / alpha);
      out[2] = uint8_t(((pixel & 0xff) * 255 + alpha / 2) / alpha);
      out[3] = uint8_t(alpha);
    }
  }
  return rgba;
}

bool PngWriter::Write(cairo_surface_t* surface, const std::string& path) {
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  if (width <= 0 || height <= 0 || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    std::fprintf(stderr, "artgen: %s has no ARGB32 pixels\n", path.c_str());
    return false;
  }
  const std::vector<uint8_t> rgba = StraightRgba(surface);
  std::vector<std::future<std::vector<uint8_t>>> runs;
  for (const Attempt& attempt : kAttempts) {
    runs.push_back(std::async(std::launch::async, [&rgba, width, height, attempt] {
      return Encode(rgba, width, height, attempt);
    }));
  }
  std::vector<uint8_t> best;
  for (auto& run : runs) {
    std::vector<uint8_t> png = run.get();
    if (!png.empty() && (best.empty() || png.size() < best.size())) best = std::move(png);
  }
  if (best.empty()) {
    std::fprintf(stderr, "artgen: libspng could not encode %s\n", path.c_str());
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(best.data()), std::streamsize(best.size()));
  out.flush();
  if (!out) {
    std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace netcord::art

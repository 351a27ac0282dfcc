/*
 * Writes a cairo surface as a small 8-bit RGBA PNG. Write converts the pixels to straight alpha,
 * then encodes them once per entry of kAttempts on parallel threads, where Encode makes a valid
 * PNG and Redeflate tries to pack its rows tighter. The smallest result goes to disk. The helpers
 * signal failure with an empty vector, so one failed attempt is skipped and only the loss of all
 * of them fails the write.
 */
#include "png_writer.h"

#include <libdeflate.h>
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

// One combination of libspng filter choice and zlib strategy to try.
struct Attempt {
  int filters;
  int strategy;
};
// Flat fills and wide transparent margins compress best unfiltered, the gradients of the
// backgrounds against the row above. (libspng's adaptive choice of a filter per row
// does no better once libdeflate packs the rows.)
constexpr Attempt kAttempts[] = {{SPNG_DISABLE_FILTERING, Z_DEFAULT_STRATEGY}, {SPNG_FILTER_CHOICE_UP, Z_DEFAULT_STRATEGY}};

struct ContextFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

// Compresses into memory so that the caller can compare sizes before anything touches the disk.
std::vector<uint8_t> Encode(const std::vector<uint8_t>& rgba, int width, int height, Attempt attempt) {
  std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return {};
  // Without this option libspng has no buffer of its own to hand back below.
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
  // The buffer now belongs to this function and is not freed with the context, hence the explicit
  // free on both paths.
  void* buffer = spng_get_png_buffer(ctx.get(), &length, &err);
  if (!buffer || err != 0) {
    std::free(buffer);
    return {};
  }
  std::vector<uint8_t> png(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + length);
  std::free(buffer);
  return png;
}

uint32_t BigEndian(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The length counts only the data, while the checksum covers the type and the data. A 13-byte IHDR
// therefore takes 4 + 4 + 13 + 4 = 25 bytes. The type must have four characters.
void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t length) {
  for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t(length >> shift));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + length);
  const uint32_t crc = uint32_t(crc32(0, out.data() + start, uInt(out.size() - start)));
  for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t(crc >> shift));
}

// The same PNG with its filtered rows deflated again by libdeflate's strongest level, which
// packs these atlases about a tenth tighter than zlib's level 9. Empty when the PNG is not
// the plain IHDR, IDAT..., IEND file libspng writes.
std::vector<uint8_t> Redeflate(const std::vector<uint8_t>& png, size_t filteredBytes) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) return {};
  std::vector<uint8_t> header, deflated;
  for (size_t at = 8; at + 12 <= png.size();) {
    const size_t length = BigEndian(&png[at]);
    // The loop condition guarantees at least 12 bytes from here, so the subtraction can't wrap
    // round, and a length running past the end is refused.
    if (length > png.size() - at - 12) return {};
    const uint8_t* type = &png[at + 4];
    const uint8_t* data = &png[at + 8];
    if (std::memcmp(type, "IHDR", 4) == 0) {
      header.assign(data, data + length);
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // The IDAT chunks are slices of a single zlib stream and must be joined before inflating.
      deflated.insert(deflated.end(), data, data + length);
    } else if (std::memcmp(type, "IEND", 4) != 0) {
      // Any other chunk would be lost in the rebuilt file, so the caller keeps the original PNG
      // instead.
      return {};
    }
    at += length + 12;
  }
  if (header.size() != 13 || deflated.empty()) return {};
  std::vector<uint8_t> filtered(filteredBytes);
  uLongf inflated = uLongf(filtered.size());
  // The size must match exactly: each row is one filter byte plus four bytes per pixel, so 128 x
  // 64 gives 64 x 513 = 32832. The filter bytes are carried over untouched, so the pixels stay the
  // same.
  if (uncompress(filtered.data(), &inflated, deflated.data(), uLong(deflated.size())) != Z_OK ||
      inflated != filtered.size()) {
    return {};
  }
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(12);
  if (!compressor) return {};
  std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(compressor, filtered.size()));
  // The compressor returns 0 on failure, which leaves packed empty for the check below.
  packed.resize(libdeflate_zlib_compress(compressor, filtered.data(), filtered.size(), packed.data(), packed.size()));
  libdeflate_free_compressor(compressor);
  if (packed.empty()) return {};
  std::vector<uint8_t> out(kSignature, kSignature + 8);
  PutChunk(out, "IHDR", header.data(), header.size());
  PutChunk(out, "IDAT", packed.data(), packed.size());
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace

// Expects ARGB32, whose pixels are native 32-bit words with alpha in the top byte. Reading whole
// words and shifting gives R, G, B, A on any byte order.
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
      // Handled apart because the division below would be by zero.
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
  // Checked before any pixel is read, since StraightRgba assumes four bytes per pixel.
  if (width <= 0 || height <= 0 || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    std::fprintf(stderr, "artgen: %s has no ARGB32 pixels\n", path.c_str());
    return false;
  }
  const std::vector<uint8_t> rgba = StraightRgba(surface);
  std::vector<std::future<std::vector<uint8_t>>> runs;
  for (const Attempt& attempt : kAttempts) {
    // The tasks share rgba by reference. It is declared before runs, so it outlives them: these
    // futures wait for their threads when destroyed.
    runs.push_back(std::async(std::launch::async, [&rgba, width, height, attempt] {
      std::vector<uint8_t> png = Encode(rgba, width, height, attempt);
      std::vector<uint8_t> tighter = Redeflate(png, size_t(height) * (1 + size_t(width) * 4));
      // Falls back to libspng's own PNG when repacking failed or gained nothing.
      return !tighter.empty() && tighter.size() < png.size() ? tighter : png;
    }));
  }
  std::vector<uint8_t> best;
  for (auto& run : runs) {
    std::vector<uint8_t> png = run.get();
    // On a tie the earlier attempt wins, so the output doesn't depend on which thread ends first.
    if (!png.empty() && (best.empty() || png.size() < best.size())) best = std::move(png);
  }
  if (best.empty()) {
    std::fprintf(stderr, "artgen: libspng could not encode %s\n", path.c_str());
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(best.data()), std::streamsize(best.size()));
  // Flushing first brings write errors held back by buffering into the check below.
  out.flush();
  if (!out) {
    std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace netcord::art

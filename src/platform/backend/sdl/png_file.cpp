/*
 * Writing encodes the pixels to a complete PNG in memory before touching the disk, then puts the
 * bytes in place by way of a second file name. Reading goes the other way: the whole file is
 * loaded under a byte limit, its header is checked against the side limits, and only then is pixel
 * memory allocated. Both leave through the same helper on failure, and the spng context is
 * released on each path by its owner.
 */
#include "platform/backend/sdl/png_file.h"

#include <spng.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/device/files.h"

namespace netcord {

namespace {

struct ContextFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

// The reason is dropped when the caller passed no string. The result is false, so a caller can
// report and return in one statement.
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

}  // namespace

bool PngFile::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                    std::string* error) {
  // The factors are widened before multiplying, so large sides do not overflow an int. A 2 by 3
  // image needs exactly 24 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return Fail(error, "the image has no pixels or the wrong number of them");
  }
  Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return Fail(error, "out of memory");
  // Without this option spng keeps no output buffer, and the later request for the finished PNG
  // would fail.
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<uint32_t>(width);
  ihdr.height = static_cast<uint32_t>(height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx.get(), &ihdr);
  int rc = spng_encode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  if (rc) return Fail(error, spng_strerror(rc));
  size_t size = 0;
  void* png = spng_get_png_buffer(ctx.get(), &size, &rc);
  if (!png) return Fail(error, spng_strerror(rc));
  // The buffer passes to the caller once it is fetched and comes from malloc, so it needs free and
  // not delete.
  std::unique_ptr<void, decltype(&std::free)> owned(png, &std::free);
  const std::string temporary = path + ".tmp";
  {
    // The block closes the stream before the rename. The flush pushes out buffered bytes first, so
    // that a full disk shows up in the stream's state.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(png), static_cast<std::streamsize>(size));
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      return Fail(error, "cannot write " + temporary);
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::remove(temporary.c_str());
    return Fail(error, "cannot move the image to " + path + ": " + ec.message());
  }
  return true;
}

bool PngFile::Read(const std::string& path, PngImage& image, std::string* error) {
  std::string bytes;
  std::string why;
  if (!Files::ReadAll(path, bytes, &why, kMaxFileBytes)) return Fail(error, why);
  Context ctx(spng_ctx_new(0));
  if (!ctx) return Fail(error, "out of memory");
  // Set before the header is read, so that an oversized image is refused there. At 8192 by 8192
  // the RGBA8 pixels take 256 MiB.
  spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
  spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
  spng_ihdr ihdr{};
  if (int rc = spng_get_ihdr(ctx.get(), &ihdr)) return Fail(error, spng_strerror(rc));
  size_t size = 0;
  if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size)) return Fail(error, spng_strerror(rc));
  std::vector<uint8_t> pixels(size);
  if (int rc = spng_decode_image(ctx.get(), pixels.data(), size, SPNG_FMT_RGBA8, 0)) {
    return Fail(error, spng_strerror(rc));
  }
  // The caller's image is changed only from here on; a failed read leaves it as it was.
  image.width = static_cast<int>(ihdr.width);
  image.height = static_cast<int>(ihdr.height);
  image.rgba = std::move(pixels);
  return true;
}

}  // namespace netcord

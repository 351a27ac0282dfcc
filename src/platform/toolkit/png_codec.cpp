/*
 * Decodes PNG bytes to RGBA8 pixels, or reads only their size, and encodes RGBA8 images, all
 * through libspng. Both public decoders go through DecodeImage, which sets its limits on a fresh
 * context before handing over the bytes, and checks the header and the decoded size before it
 * allocates pixels. Decoding runs in one call, or row by row when a stop flag is given. Decoding
 * reports failure as a message, Encode as an empty vector.
 */
#include "platform/toolkit/png_codec.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

namespace netcord {

namespace {

// Lets each early return free the context.
struct ContextDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

PngDecodeResult Failure(std::string why) {
  PngDecodeResult result;
  result.error = std::move(why);
  return result;
}

}  // namespace

PngDecodeResult PngCodec::Decode(std::span<const uint8_t> bytes, const PngLimits& limits) {
  return DecodeImage(bytes, limits, true);
}

PngDecodeResult PngCodec::DecodeSize(std::span<const uint8_t> bytes, const PngLimits& limits) {
  return DecodeImage(bytes, limits, false);
}

PngDecodeResult PngCodec::DecodeImage(std::span<const uint8_t> bytes, const PngLimits& limits, bool pixels) {
  if (bytes.empty()) return Failure("no bytes");
  // Skips only the checksum of the compressed stream; chunk CRCs are still enforced below.
  Context ctx(spng_ctx_new(limits.verifyStreamChecksum ? 0 : SPNG_CTX_IGNORE_ADLER32));
  if (!ctx) return Failure("out of memory");
  // A chunk limit above the cache limit is silently ignored by libspng: keep them ordered.
  const size_t chunk = std::min(limits.maxChunkBytes, limits.maxCacheBytes);
  if (int err = spng_set_chunk_limits(ctx.get(), chunk, limits.maxCacheBytes); err != 0) {
    return Failure(std::string("chunk limits: ") + spng_strerror(err));
  }
  if (int err = spng_set_image_limits(ctx.get(), limits.maxWidth, limits.maxHeight); err != 0) {
    return Failure(std::string("image limits: ") + spng_strerror(err));
  }
  spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
  // libspng reads from this memory without copying it, so the bytes must stay alive until decoding
  // ends.
  if (int err = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()); err != 0) {
    return Failure(spng_strerror(err));
  }
  spng_ihdr ihdr{};
  if (int err = spng_get_ihdr(ctx.get(), &ihdr); err != 0) return Failure(spng_strerror(err));
  size_t size = 0;
  if (int err = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size); err != 0) {
    return Failure(spng_strerror(err));
  }
  if (size != size_t(ihdr.width) * ihdr.height * 4) return Failure("unexpected decoded size");
  // Checked before the resize, so a tiny file that claims huge dimensions cannot force a huge
  // allocation.
  if (size > limits.maxDecodedBytes) {
    return Failure(std::to_string(ihdr.width) + "x" + std::to_string(ihdr.height) + " decodes past " +
                   std::to_string(limits.maxDecodedBytes) + " bytes");
  }
  PngDecodeResult result;
  result.image.width = int(ihdr.width);
  result.image.height = int(ihdr.height);
  // A size request ends here with rgba empty; damage in the pixel data goes unnoticed.
  if (!pixels) {
    result.ok = true;
    return result;
  }
  result.image.rgba.resize(size);
  // An interlaced image comes in passes of other widths: it is decoded whole.
  if (!limits.stop || ihdr.interlace_method != 0) {
    if (int err = spng_decode_image(ctx.get(), result.image.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
        err != 0) {
      return Failure(spng_strerror(err));
    }
    result.ok = true;
    return result;
  }
  // Row by row, so that a decode nobody waits for any more ends early.
  if (int err = spng_decode_image(ctx.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
      err != 0) {
    return Failure(spng_strerror(err));
  }
  const size_t row = size_t(ihdr.width) * 4;
  for (;;) {
    // Tested once per row. Relaxed order is enough, as only the flag itself is read, not data
    // published with it.
    if (limits.stop->load(std::memory_order_relaxed)) return Failure("stopped: the pixels are not wanted");
    spng_row_info info{};
    if (int err = spng_get_row_info(ctx.get(), &info); err != 0) return Failure(spng_strerror(err));
    // Rows are packed without padding: at width 100 a row is 400 bytes, and row 3 starts at byte
    // 1200.
    const int err = spng_decode_row(ctx.get(), result.image.rgba.data() + size_t(info.row_num) * row, row);
    // The last row is reported with SPNG_EOI rather than 0, and its pixels are already written by
    // then.
    if (err == SPNG_EOI) break;
    if (err != 0) return Failure(spng_strerror(err));
  }
  result.ok = true;
  return result;
}

std::vector<uint8_t> PngCodec::Encode(const UiImage& image) {
  // The encoder is given the buffer as it is, so its size must match the dimensions: 2x2 needs
  // exactly 16 bytes.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != size_t(image.width) * image.height * 4) return {};
  Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return {};
  // Must come before encoding: it makes libspng keep the output in memory for spng_get_png_buffer.
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = uint32_t(image.width);
  ihdr.height = uint32_t(image.height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  if (spng_set_ihdr(ctx.get(), &ihdr) != 0) return {};
  if (spng_encode_image(ctx.get(), image.rgba.data(), image.rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) {
    return {};
  }
  size_t length = 0;
  int err = 0;
  // Ownership of the buffer passes to this function, which must release it with free, not delete;
  // free accepts null on the failure path.
  void* buffer = spng_get_png_buffer(ctx.get(), &length, &err);
  if (!buffer || err != 0) {
    std::free(buffer);
    return {};
  }
  std::vector<uint8_t> out(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + length);
  std::free(buffer);
  return out;
}

}  // namespace netcord

#pragma once
// PNG decoding and encoding for the UI's atlas images and for screenshots. Decoding treats its
// input as untrusted: the image size and the bytes spent on metadata chunks are capped, and a
// failure gives an empty result with the reason instead of a half-decoded image.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "platform/toolkit/ui_draw_list.h"

namespace netcord {

struct PngLimits {
  uint32_t maxWidth = 4096;    // pixels
  uint32_t maxHeight = 4096;
  size_t maxChunkBytes = 1u << 20;   // one ancillary chunk
  size_t maxCacheBytes = 4u << 20;   // all ancillary chunks together
  size_t maxDecodedBytes = SIZE_MAX;  // the RGBA8 image, checked before any pixel is decoded
  // The zlib stream's Adler-32 over the inflated bytes. The chunks' CRCs are checked either way.
  bool verifyStreamChecksum = true;
  // When set and true, decoding gives up between rows (its result is then a failure): the
  // pixels are no longer wanted.
  const std::atomic<bool>* stop = nullptr;
};

struct PngDecodeResult {
  bool ok = false;
  UiImage image;       // RGBA8, straight alpha, rows top to bottom
  std::string error;   // why it failed, for the log
};

class PngCodec {
 public:
  static PngDecodeResult Decode(std::span<const uint8_t> bytes, const PngLimits& limits = {});
  // The header alone, checked as Decode checks it: the image's width and height, no pixels.
  static PngDecodeResult DecodeSize(std::span<const uint8_t> bytes, const PngLimits& limits = {});
  // RGBA8 to PNG bytes; empty on failure.
  static std::vector<uint8_t> Encode(const UiImage& image);

 private:
  static PngDecodeResult DecodeImage(std::span<const uint8_t> bytes, const PngLimits& limits, bool pixels);
};

}  // namespace netcord

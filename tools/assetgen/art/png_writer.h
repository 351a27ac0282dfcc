#pragma once
// Writes a drawn Cairo surface as an 8-bit RGBA PNG, small: libspng filters the rows in two
// ways, libdeflate packs each at its strongest level, and the smallest file is kept. The pixels
// are those cairo_surface_write_to_png would store, so the game decodes the same atlas.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace netcord::art {

class PngWriter {
 public:
  // Straight (not premultiplied) RGBA rows of an ARGB32 surface, rounded as Cairo rounds them.
  static std::vector<uint8_t> StraightRgba(cairo_surface_t* surface);
  // Returns false, and says why on stderr, when the file cannot be made.
  static bool Write(cairo_surface_t* surface, const std::string& path);
};

}  // namespace netcord::art

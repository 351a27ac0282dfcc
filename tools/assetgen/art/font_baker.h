#pragma once
// Bakes a bitmap font: every printable ASCII glyph rendered by FreeType into one page image
// (white, coverage in alpha, so the game can tint it) and an AngelCode BMFont text descriptor
// whose page is that image's sprite name in "Atlas-Fonts".

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace netcord::art {

struct BakedFont {
  cairo_surface_t* page = nullptr;  // owned by the caller
  std::string descriptor;           // the .fnt text
};

class FontBaker {
 public:
  // `name` is the font's name ("futura-19"); its page is name + ".png". `pixelSize` is the em
  // size in pixels at this scale.
  static BakedFont Bake(FT_Face face, const std::string& name, int pixelSize, int scale);
};

}  // namespace netcord::art

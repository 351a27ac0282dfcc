#pragma once
// Bakes a bitmap font: the glyphs every language of the game needs (printable ASCII, Latin-1,
// Latin Extended-A, typographic quotes, dashes and the ellipsis) rendered by FreeType into one
// page image (white, coverage in alpha, so the game can tint it), and an AngelCode BMFont text
// descriptor whose page is that image's sprite name in "Atlas-Fonts". The descriptor carries
// the font's kerning pairs, read from its OpenType layout through HarfBuzz. U+FFFD is always a
// hollow box, what the game draws for a letter a font lacks.

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

namespace netcord::art {

struct BakedFont {
  cairo_surface_t* page = nullptr;  // owned by the caller
  std::string descriptor;           // the .fnt text
};

class FontBaker {
 public:
  // The code points baked, in order (without the box, which comes last).
  static const std::vector<unsigned>& CodePoints();
  static constexpr unsigned kReplacement = 0xFFFD;

  // `name` is the font's name ("futura-19"); its page is name + ".png". `pixelSize` is the em
  // size in pixels at this scale.
  static BakedFont Bake(FT_Face face, const std::string& name, int pixelSize, int scale);
};

}  // namespace netcord::art

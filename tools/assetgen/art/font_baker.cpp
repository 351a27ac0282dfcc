/*
 * Turns a FreeType face into a page of white glyphs and the text that describes it. Bake copies
 * out each glyph's bitmap and metrics, arranges the glyphs on shelves, paints the page and writes
 * the descriptor from the same list, so both always agree. Glyph positions are relative to the
 * page, which lets the page be placed anywhere in an atlas.
 */
#include "font_baker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace netcord::art {

namespace {
// One rendered glyph: left and top place the bitmap relative to the pen and the baseline, while x
// and y are its place on the page.
struct GlyphBitmap {
  unsigned code;
  int width, height, left, top, advance;
  std::vector<unsigned char> coverage;
  int x = 0, y = 0;
};
}  // namespace

// Changes the size set on the shared face, so each call sets its own. The pixelSize passed in
// already includes the scale, and scale itself does not affect the result.
BakedFont FontBaker::Bake(FT_Face face, const std::string& name, int pixelSize, int scale) {
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
  // FreeType gives these in 1/64 pixel. Rounding up here and down for the negative descender keeps
  // the full extent.
  const int ascender = int(std::ceil(face->size->metrics.ascender / 64.0));
  const int descender = int(std::floor(face->size->metrics.descender / 64.0));
  // League Spartan's ascender and descender span exactly one em; a little air between lines
  // reads better in the game's multi-line messages, split evenly above and below.
  const int lineHeight = std::max(ascender - descender, int(std::lround(pixelSize * 1.22)));
  // With pixelSize 32, ascender 23 and descender -9, lineHeight is 39 and the 7 spare pixels give
  // a base of 23 + 3 = 26; the odd pixel falls below.
  const int base = ascender + (lineHeight - (ascender - descender)) / 2;
  std::vector<GlyphBitmap> glyphs;
  for (unsigned c = 32; c < 127; ++c) {
    // A character that fails to load is left out of both page and descriptor.
    if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) continue;
    FT_GlyphSlot g = face->glyph;
    GlyphBitmap b;
    b.code = c;
    b.width = int(g->bitmap.width);
    b.height = int(g->bitmap.rows);
    b.left = g->bitmap_left;
    b.top = g->bitmap_top;
    b.advance = int(std::lround(g->advance.x / 64.0));
    // The face's glyph slot is reused by the next load, so the coverage must be copied now. Rows
    // are read by pitch, which can exceed the width. A space has no pixels but keeps its entry for
    // the advance.
    b.coverage.resize(size_t(b.width) * b.height);
    for (int row = 0; row < b.height; ++row) {
      std::memcpy(&b.coverage[size_t(row) * b.width], g->bitmap.buffer + row * g->bitmap.pitch, size_t(b.width));
    }
    glyphs.push_back(std::move(b));
  }
  // Shelves on a page about square; two pixels between glyphs so filtering stays inside.
  const int pad = 2;
  int area = 0;
  for (auto& g : glyphs) area += (g.width + pad) * (g.height + pad);
  // An area of 40000 gives a width of 230; the height is then whatever the shelves need.
  const int pageWidth = std::max(64, int(std::ceil(std::sqrt(double(area)) * 1.15)));
  int x = pad, y = pad, shelf = 0;
  for (auto& g : glyphs) {
    if (x + g.width + pad > pageWidth) {
      x = pad;
      y += shelf + pad;
      shelf = 0;
    }
    g.x = x;
    g.y = y;
    x += g.width + pad;
    shelf = std::max(shelf, g.height);
  }
  const int pageHeight = y + shelf + pad;
  BakedFont out;
  out.page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageWidth, pageHeight);
  cairo_surface_flush(out.page);
  unsigned char* data = cairo_image_surface_get_data(out.page);
  const int stride = cairo_image_surface_get_stride(out.page);
  std::memset(data, 0, size_t(stride) * pageHeight);
  for (auto& g : glyphs) {
    for (int row = 0; row < g.height; ++row) {
      for (int col = 0; col < g.width; ++col) {
        const unsigned char a = g.coverage[size_t(row) * g.width + col];
        // Premultiplied white.
        unsigned char* p = data + size_t(g.y + row) * stride + size_t(g.x + col) * 4;
        // All four bytes are equal, so the machine's byte order doesn't matter.
        p[0] = p[1] = p[2] = p[3] = a;
      }
    }
  }
  cairo_surface_mark_dirty(out.page);

  std::string d;
  d += "info face=\"" + std::string(face->family_name ? face->family_name : "font") + "\" size=" +
       std::to_string(pixelSize) + " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" +
       std::to_string(pad) + "," + std::to_string(pad) + "\n";
  d += "common lineHeight=" + std::to_string(lineHeight) + " base=" + std::to_string(base) +
       " scaleW=" + std::to_string(pageWidth) + " scaleH=" + std::to_string(pageHeight) + " pages=1 packed=0\n";
  d += "page id=0 file=\"" + name + ".png\"\n";
  d += "chars count=" + std::to_string(glyphs.size()) + "\n";
  // The yoffset runs from the line's top down to the bitmap: base 26 and top 20 give 6.
  for (auto& g : glyphs) {
    d += "char id=" + std::to_string(g.code) + " x=" + std::to_string(g.x) + " y=" + std::to_string(g.y) +
         " width=" + std::to_string(g.width) + " height=" + std::to_string(g.height) +
         " xoffset=" + std::to_string(g.left) + " yoffset=" + std::to_string(base - g.top) +
         " xadvance=" + std::to_string(g.advance) + " page=0 chnl=15\n";
  }
  // Gathered first because their count must precede them in the text. Pairs that round to zero are
  // dropped.
  std::vector<std::string> kernings;
  if (FT_HAS_KERNING(face)) {
    for (auto& a : glyphs) {
      for (auto& b : glyphs) {
        FT_Vector k;
        if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a.code), FT_Get_Char_Index(face, b.code), FT_KERNING_DEFAULT,
                           &k) == 0) {
          const int amount = int(std::lround(k.x / 64.0));
          if (amount != 0) {
            kernings.push_back("kerning first=" + std::to_string(a.code) + " second=" + std::to_string(b.code) +
                               " amount=" + std::to_string(amount) + "\n");
          }
        }
      }
    }
  }
  d += "kernings count=" + std::to_string(kernings.size()) + "\n";
  for (auto& k : kernings) d += k;
  (void)scale;
  out.descriptor = std::move(d);
  return out;
}

}  // namespace netcord::art

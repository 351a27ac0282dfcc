/*
 * Turns one FreeType face at one pixel size into a page image and its BMFont text. Bake rasterises
 * the listed code points, adds the replacement box, lays the bitmaps out on shelves, copies them
 * to the page and then writes the descriptor from the same glyph list, so positions and pixels
 * agree. Kerning is measured apart from this, in font units through HarfBuzz, and kept per face
 * behind a mutex, so that further sizes only rescale it.
 */
#include "font_baker.h"

#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace netcord::art {

namespace {
// One rasterised glyph. coverage holds width * height bytes without row padding; left runs from
// the pen to the bitmap, and top from the baseline up to its first row. x and y are its place on
// the page, set during layout.
struct GlyphBitmap {
  unsigned code;
  int width, height, left, top, advance;
  std::vector<unsigned char> coverage;
  int x = 0, y = 0;
};

// Kerning of a face in font units, first and second code point -> amount; worked out once per
// face (every size of it scales the same pairs).
using KerningTable = std::map<std::pair<unsigned, unsigned>, int>;

// Shapes ordered pairs of covered code points and records how far the first glyph's advance moves
// from its nominal value. The work grows with the square of the list: 332 code points make up to
// 110224 pairs.
KerningTable KerningInFontUnits(FT_Face face, const std::vector<unsigned>& codes) {
  KerningTable table;
  hb_face_t* hbFace = hb_ft_face_create_referenced(face);
  hb_font_t* font = hb_font_create(hbFace);
  const int upem = int(hb_face_get_upem(hbFace));
  // With the scale equal to the units per em, positions come back in font units and the table
  // holds for any pixel size.
  hb_font_set_scale(font, upem, upem);
  hb_ot_font_set_funcs(font);
  // Kerning alone: no ligature may swallow a pair.
  hb_feature_t features[4];
  hb_feature_from_string("kern=1", -1, &features[0]);
  hb_feature_from_string("liga=0", -1, &features[1]);
  hb_feature_from_string("clig=0", -1, &features[2]);
  hb_feature_from_string("calt=0", -1, &features[3]);
  std::vector<std::pair<unsigned, hb_codepoint_t>> present;
  for (unsigned c : codes) {
    hb_codepoint_t glyph = 0;
    if (hb_font_get_nominal_glyph(font, c, &glyph)) present.emplace_back(c, glyph);
  }
  hb_buffer_t* buffer = hb_buffer_create();
  for (const auto& [a, glyphA] : present) {
    const int nominal = hb_font_get_glyph_h_advance(font, glyphA);
    for (const auto& [b, glyphB] : present) {
      (void)glyphB;
      // Clearing also drops direction, script and language, so they are set again for every pair.
      hb_buffer_clear_contents(buffer);
      const uint32_t pair[2] = {a, b};
      hb_buffer_add_utf32(buffer, pair, 2, 0, 2);
      hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
      hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
      hb_buffer_set_language(buffer, hb_language_from_string("en", -1));
      hb_shape(font, buffer, features, 4);
      unsigned count = 0;
      const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
      // The first position can be compared with glyphA's own advance only while the pair is still
      // two glyphs.
      if (count != 2) continue;
      // A nominal advance of 600 shaped to 560 gives -40, which draws the second glyph closer.
      const int amount = pos[0].x_advance - nominal;
      if (amount != 0) table[{a, b}] = amount;
    }
  }
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  hb_face_destroy(hbFace);
  return table;
}

// The key is the face handle, and codes matters only on the first call for a face. Map nodes do
// not move when others are inserted, so the returned reference stays valid after the lock is
// released.
const KerningTable& KerningOf(FT_Face face, const std::vector<unsigned>& codes) {
  static std::mutex mutex;
  static std::map<FT_Face, KerningTable> tables;
  std::lock_guard lock(mutex);
  auto found = tables.find(face);
  if (found == tables.end()) found = tables.emplace(face, KerningInFontUnits(face, codes)).first;
  return found->second;
}

// The box drawn for a missing letter: a hollow rectangle of the capitals' height.
GlyphBitmap ReplacementBox(int pixelSize) {
  // At pixelSize 20 the box is 10 wide and 14 high with a stroke of 1, a left margin of 1 and an
  // advance of 12. The minimums keep tiny sizes drawable.
  GlyphBitmap b;
  b.code = FontBaker::kReplacement;
  b.height = std::max(4, int(std::lround(pixelSize * 0.7)));
  b.width = std::max(3, int(std::lround(pixelSize * 0.5)));
  const int stroke = std::max(1, int(std::lround(pixelSize * 0.07)));
  b.left = std::max(1, pixelSize / 14);
  // A top equal to the height stands the box on the baseline.
  b.top = b.height;
  b.advance = b.width + 2 * b.left;
  b.coverage.assign(size_t(b.width) * b.height, 0);
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      const bool edge = x < stroke || y < stroke || x >= b.width - stroke || y >= b.height - stroke;
      if (edge) b.coverage[size_t(y) * b.width + x] = 255;
    }
  }
  return b;
}
}  // namespace

const std::vector<unsigned>& FontBaker::CodePoints() {
  static const std::vector<unsigned> codes = [] {
    std::vector<unsigned> c;
    for (unsigned i = 32; i < 127; ++i) c.push_back(i);        // ASCII
    for (unsigned i = 0xA0; i <= 0x17F; ++i) c.push_back(i);   // Latin-1 and Latin Extended-A
    for (unsigned i : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Au, 0x201Cu, 0x201Du, 0x201Eu, 0x2022u, 0x2026u,
                       0x2039u, 0x203Au, 0x20ACu}) {
      c.push_back(i);  // dashes, quotes, bullet, ellipsis, single guillemets, euro
    }
    return c;
  }();
  return codes;
}

// Changes the face's current size and glyph slot, so one face must not be baked on two threads at
// once.
BakedFont FontBaker::Bake(FT_Face face, const std::string& name, int pixelSize, int scale) {
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
  // FreeType metrics are in 64ths of a pixel; rounding outwards keeps the whole extent.
  const int ascender = int(std::ceil(face->size->metrics.ascender / 64.0));
  const int descender = int(std::floor(face->size->metrics.descender / 64.0));
  // League Spartan's ascender and descender span exactly one em; a little air between lines
  // reads better in the game's multi-line messages, split evenly above and below.
  const int lineHeight = std::max(ascender - descender, int(std::lround(pixelSize * 1.22)));
  // For size 20, ascender 14 and descender -6, the line height is 24 and the 4 spare pixels put
  // the baseline at 14 + 2 = 16.
  const int base = ascender + (lineHeight - (ascender - descender)) / 2;
  std::vector<GlyphBitmap> glyphs;
  for (unsigned c : CodePoints()) {
    // A code point the face does not cover gets no glyph here (and is drawn as the box); a
    // no-break space without its own glyph is the space, which French needs before ! ? : ;
    unsigned load = c;
    if (c == 0xA0 && FT_Get_Char_Index(face, c) == 0) load = ' ';
    if (load != ' ' && FT_Get_Char_Index(face, load) == 0) continue;
    if (FT_Load_Char(face, load, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) continue;
    FT_GlyphSlot g = face->glyph;
    GlyphBitmap b;
    // Stored under c, not load, so a borrowed space keeps the no-break space's number.
    b.code = c;
    b.width = int(g->bitmap.width);
    b.height = int(g->bitmap.rows);
    b.left = g->bitmap_left;
    b.top = g->bitmap_top;
    b.advance = int(std::lround(g->advance.x / 64.0));
    b.coverage.resize(size_t(b.width) * b.height);
    for (int row = 0; row < b.height; ++row) {
      // FreeType's pitch may exceed the width, so rows are copied one by one.
      std::memcpy(&b.coverage[size_t(row) * b.width], g->bitmap.buffer + row * g->bitmap.pitch, size_t(b.width));
    }
    glyphs.push_back(std::move(b));
  }
  glyphs.push_back(ReplacementBox(pixelSize));
  // Shelves on a page about square; two pixels between glyphs so filtering stays inside.
  const int pad = 2;
  int area = 0;
  for (auto& g : glyphs) area += (g.width + pad) * (g.height + pad);
  // The extra 15 percent of width allows for space lost on shelves: an area of 10000 gives a page
  // 115 wide.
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
        // Four equal bytes make the pixel independent of byte order: coverage 128 is
        // half-transparent white.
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
  for (auto& g : glyphs) {
    // BMFont measures yoffset down from the line's top: with base 16 and top 14 the glyph starts 2
    // pixels down.
    d += "char id=" + std::to_string(g.code) + " x=" + std::to_string(g.x) + " y=" + std::to_string(g.y) +
         " width=" + std::to_string(g.width) + " height=" + std::to_string(g.height) +
         " xoffset=" + std::to_string(g.left) + " yoffset=" + std::to_string(base - g.top) +
         " xadvance=" + std::to_string(g.advance) + " page=0 chnl=15\n";
  }
  std::vector<std::string> kernings;
  const double unitsToPixels = double(pixelSize) / double(face->units_per_EM);
  for (const auto& [pair, units] : KerningOf(face, CodePoints())) {
    // At 1000 units per em and size 20, -40 units is -0.8 and becomes -1, while -20 units rounds
    // to 0 and is left out.
    const int amount = int(std::lround(units * unitsToPixels));
    if (amount == 0) continue;
    kernings.push_back("kerning first=" + std::to_string(pair.first) + " second=" + std::to_string(pair.second) +
                       " amount=" + std::to_string(amount) + "\n");
  }
  // The count precedes the lines and excludes pairs rounded to zero, which is why they are
  // gathered first.
  d += "kernings count=" + std::to_string(kernings.size()) + "\n";
  for (auto& k : kernings) d += k;
  (void)scale;
  out.descriptor = std::move(d);
  return out;
}

}  // namespace netcord::art

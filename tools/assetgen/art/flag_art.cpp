/*
 * Draws a country flag into a given rectangle, choosing the painter by the sprite's file name.
 * DrawFlag sets a rounded clip, calls one painter, lays a gloss over the result and strokes a rim
 * once the clip is gone. The painters work back to front in fractions of the width and height, so
 * later shapes cover earlier ones, and they may overrun the rectangle because the clip trims them.
 */
#include "flag_art.h"

#include <cmath>

#include "art_style.h"

namespace netcord::art {

namespace {

void Fill(cairo_t* cr, unsigned hex, double x, double y, double w, double h) {
  SetColor(cr, Hex(hex));
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// Each stripe is half a unit too tall so that no seam shows; the next stripe paints over the
// excess and the clip cuts the last one. With h = 60 and three colours, stripes start at 0, 20 and
// 40 and are 20.5 high.
void Horizontal(cairo_t* cr, double w, double h, std::initializer_list<unsigned> colours) {
  const double n = double(colours.size());
  int i = 0;
  for (unsigned c : colours) Fill(cr, c, 0, h * i++ / n, w, h / n + 0.5);
}

void Vertical(cairo_t* cr, double w, double h, std::initializer_list<unsigned> colours) {
  const double n = double(colours.size());
  int i = 0;
  for (unsigned c : colours) Fill(cr, c, w * i++ / n, 0, w / n + 0.5, h);
}

// The inner radius of 0.382 times the outer one is the ratio of a regular five-pointed star, whose
// edges line up across the points.
void StarAt(cairo_t* cr, double cx, double cy, double r, unsigned hex, double rotation = 0) {
  Star(cr, cx, cy, r, r * 0.382, rotation);
  SetColor(cr, Hex(hex));
  cairo_fill(cr);
}

// The triangle goes on after the stripes, and its tip reaches the exact centre.
void Czech(cairo_t* cr, double w, double h) {
  Horizontal(cr, w, h, {0xFFFFFF, 0xD7141A});
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, w * 0.5, h * 0.5);
  cairo_line_to(cr, 0, h);
  cairo_close_path(cr);
  SetColor(cr, Hex(0x11457E));
  cairo_fill(cr);
}

void China(cairo_t* cr, double w, double h) {
  Fill(cr, 0xEE1C25, 0, 0, w, h);
  const double u = h / 20.0;  // the flag's own grid: 30 x 20
  const double ux = w / 30.0;
  StarAt(cr, 5 * ux, 5 * u, 3.2 * u, 0xFFDE00);
  const double small[4][2] = {{10, 2}, {12, 4}, {12, 7}, {10, 9}};
  for (auto& s : small) {
    // Takes the direction from the small star to the big one at (5, 5) and adds a quarter turn,
    // which carries a point facing up onto that direction. For the star at (10, 2) on a 3:2 flag,
    // atan2(3, -5) is about 149 degrees, so a is about 239.
    const double a = std::atan2(5 * u - s[1] * u, 5 * ux - s[0] * ux) + M_PI / 2;
    StarAt(cr, s[0] * ux, s[1] * u, 1.15 * u, 0xFFDE00, a);
  }
}

// Layers the flag from the bottom: blue field, white diagonals, red diagonals, white cross, red
// cross. The crosses must come last because they hide where the diagonal arms meet. All widths are
// in thirtieths of the height.
void UnionJack(cairo_t* cr, double w, double h) {
  Fill(cr, 0x012169, 0, 0, w, h);
  cairo_save(cr);
  // Square caps carry the diagonals past the corners, leaving no blunt ends inside the flag. The
  // save and restore keep the cap and line width from reaching later drawing.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  const double t = h / 30.0;
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, w, h);
  cairo_move_to(cr, w, 0);
  cairo_line_to(cr, 0, h);
  SetColor(cr, Hex(0xFFFFFF));
  cairo_set_line_width(cr, 6.5 * t);
  cairo_stroke(cr);
  // The red saltire, thinner and off the diagonals' centre lines as on the real flag.
  cairo_set_line_width(cr, 2.2 * t);
  SetColor(cr, Hex(0xC8102E));
  // The offset is half the red line's width, and it changes sign at the centre, so each arm is a
  // separate segment. The second diagonal is shifted sideways by 1.5 times as much, which on a 3:2
  // flag equals the same shift up or down.
  const double o = 1.1 * t;
  cairo_move_to(cr, 0, o);
  cairo_line_to(cr, w * 0.5, h * 0.5 + o);
  cairo_move_to(cr, w, h - o);
  cairo_line_to(cr, w * 0.5, h * 0.5 - o);
  cairo_move_to(cr, w - o * 1.5, 0);
  cairo_line_to(cr, w * 0.5 - o * 1.5, h * 0.5);
  cairo_move_to(cr, o * 1.5, h);
  cairo_line_to(cr, w * 0.5 + o * 1.5, h * 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
  // The red bars are 6 units inside white ones of 10, leaving a white border of 2 units on each
  // side. With h = 60 that is 12 inside 20, with borders of 4.
  Fill(cr, 0xFFFFFF, 0, h * 0.5 - 5 * t, w, 10 * t);
  Fill(cr, 0xFFFFFF, w * 0.5 - 5 * t, 0, 10 * t, h);
  Fill(cr, 0xC8102E, 0, h * 0.5 - 3 * t, w, 6 * t);
  Fill(cr, 0xC8102E, w * 0.5 - 3 * t, 0, 6 * t, h);
}

void Japan(cairo_t* cr, double w, double h) {
  Fill(cr, 0xFFFFFF, 0, 0, w, h);
  cairo_arc(cr, w / 2, h / 2, h * 0.3, 0, 2 * M_PI);
  SetColor(cr, Hex(0xBC002D));
  cairo_fill(cr);
}

// Paints the central disc in a frame turned along the flag's diagonal, then returns to the upright
// frame and places a group of bars towards each corner.
void Korea(cairo_t* cr, double w, double h) {
  Fill(cr, 0xFFFFFF, 0, 0, w, h);
  const double r = h * 0.25;
  const double angle = std::atan2(h, w);
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_rotate(cr, angle);
  // Red above, blue below, each swelling into the other.
  cairo_arc(cr, 0, 0, r, M_PI, 2 * M_PI);
  SetColor(cr, Hex(0xCD2E3A));
  cairo_fill(cr);
  cairo_arc(cr, 0, 0, r, 0, M_PI);
  SetColor(cr, Hex(0x0047A0));
  cairo_fill(cr);
  // These two half-size discs turn the straight border between the halves into an S curve, so they
  // must be painted after both halves.
  cairo_arc(cr, -r / 2, 0, r / 2, 0, 2 * M_PI);
  SetColor(cr, Hex(0xCD2E3A));
  cairo_fill(cr);
  cairo_arc(cr, r / 2, 0, r / 2, 0, 2 * M_PI);
  SetColor(cr, Hex(0x0047A0));
  cairo_fill(cr);
  cairo_restore(cr);
  // The four trigrams: bars (broken where the trigram is) along the diagonals.
  const int pattern[4][3] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}, {1, 1, 1}};  // 1 = broken bar
  const double corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  // Maps corners in the order top left, top right, bottom left, bottom right to rows of pattern.
  // The top right thus gets row 2, with only its middle bar broken.
  const int which[4] = {0, 2, 1, 3};
  const double barLength = r * 0.95, barHeight = r * 0.17, gap = r * 0.1;
  for (int k = 0; k < 4; ++k) {
    const double dx = corners[k][0], dy = corners[k][1];
    const double dist = r * 1.75;
    const double len = std::sqrt(w * w + h * h);
    // Dividing by the diagonal's length makes (ux, uy) a unit vector, so each group sits exactly
    // dist from the centre.
    const double ux = dx * w / len, uy = dy * h / len;
    cairo_save(cr);
    cairo_translate(cr, w / 2 + ux * dist, h / 2 + uy * dist);
    // The extra quarter turn lays the bars across the diagonal. Row 0 is then the outermost,
    // though each pattern reads the same from either end.
    cairo_rotate(cr, std::atan2(uy, ux) + M_PI / 2);
    SetColor(cr, Hex(0x000000));
    for (int b = 0; b < 3; ++b) {
      const double y = (b - 1) * (barHeight + gap) - barHeight / 2;
      if (pattern[which[k]][b]) {
        // A broken bar is two pieces of 0.44 with a gap of 0.12 between them, so it spans the same
        // length as a whole one.
        cairo_rectangle(cr, -barLength / 2, y, barLength * 0.44, barHeight);
        cairo_rectangle(cr, barLength * 0.06, y, barLength * 0.44, barHeight);
      } else {
        cairo_rectangle(cr, -barLength / 2, y, barLength, barHeight);
      }
    }
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

// The cross divides the width 5:2:9 and the height 4:2:4, which sets the upright left of centre.
void Sweden(cairo_t* cr, double w, double h) {
  Fill(cr, 0x006AA7, 0, 0, w, h);
  Fill(cr, 0xFECC00, w * 5 / 16, 0, w * 2 / 16, h);
  Fill(cr, 0xFECC00, 0, h * 4 / 10, w, h * 2 / 10);
}

void Usa(cairo_t* cr, double w, double h) {
  for (int i = 0; i < 13; ++i) Fill(cr, i % 2 == 0 ? 0xB22234 : 0xFFFFFF, 0, h * i / 13, w, h / 13 + 0.3);
  // The blue field is seven stripes high, so it ends at the lower edge of a red stripe.
  const double cw = w * 0.4, ch = h * 7 / 13;
  Fill(cr, 0x3C3B6E, 0, 0, cw, ch);
  // Rows alternate between six and five stars, 5 x 6 + 4 x 5 = 50. Six-star rows use the odd
  // twelfths of the width and five-star rows the even ones from 2 to 10, which staggers them.
  for (int row = 0; row < 9; ++row) {
    const int count = row % 2 == 0 ? 6 : 5;
    for (int col = 0; col < count; ++col) {
      const double x = cw * ((row % 2 == 0 ? 1 : 2) + col * 2) / 12.0;
      const double y = ch * (row + 1) / 10.0;
      StarAt(cr, x, y, ch * 0.05, 0xFFFFFF);
    }
  }
}

// The shield's top lies at 0.40 of the height and the crown bar spans 0.32 to 0.38, so a thin
// yellow strip separates them.
void Spain(cairo_t* cr, double w, double h) {
  Fill(cr, 0xAA151B, 0, 0, w, h);
  Fill(cr, 0xF1BF00, 0, h / 4, w, h / 2);
  // The arms, simplified: a crowned shield in the hoist half.
  const double sx = w * 0.3, sy = h * 0.5, sw = h * 0.2, sh = h * 0.26;
  RoundedRect(cr, sx - sw / 2, sy - sh / 2 + h * 0.03, sw, sh, sw * 0.35);
  SetColor(cr, Hex(0xAA151B));
  cairo_fill(cr);
  cairo_rectangle(cr, sx - sw / 2, sy - sh / 2 + h * 0.03, sw / 2, sh / 2);
  SetColor(cr, Hex(0xC8B100));
  cairo_fill(cr);
  cairo_rectangle(cr, sx - sw * 0.45, sy - sh / 2 - h * 0.05, sw * 0.9, h * 0.06);
  SetColor(cr, Hex(0xC8B100));
  cairo_fill(cr);
}

}  // namespace

// DrawFlag compares these strings literally, so a spelling changed here must change there too. The
// list is built on the first call and returned by reference.
const std::vector<std::string>& FlagFileNames() {
  static const std::vector<std::string> names = {
      "chech-flag.png",  "china-flag.png",      "germany-flag.png",  "great-britan-flag.png", "japan-flag.png",
      "romanian-flag.png", "russia-flag.png",   "south-corea-flag.png", "sweeden-flag.png",   "united-states-flag.png",
      "france-flag.png", "italy-flag.png",      "poland-flag.png",   "spain-flag.png"};
  return names;
}

// A name that matches no branch still gets the gloss and the rim, but no flag colours.
void DrawFlag(cairo_t* cr, const std::string& name, double w, double h) {
  const double r = h * 0.08;
  cairo_save(cr);
  RoundedRect(cr, 0, 0, w, h, r);
  cairo_clip(cr);
  if (name == "chech-flag.png") Czech(cr, w, h);
  else if (name == "china-flag.png") China(cr, w, h);
  else if (name == "germany-flag.png") Horizontal(cr, w, h, {0x000000, 0xDD0000, 0xFFCE00});
  else if (name == "great-britan-flag.png") UnionJack(cr, w, h);
  else if (name == "japan-flag.png") Japan(cr, w, h);
  else if (name == "romanian-flag.png") Vertical(cr, w, h, {0x002B7F, 0xFCD116, 0xCE1126});
  else if (name == "russia-flag.png") Horizontal(cr, w, h, {0xFFFFFF, 0x0039A6, 0xD52B1E});
  else if (name == "south-corea-flag.png") Korea(cr, w, h);
  else if (name == "sweeden-flag.png") Sweden(cr, w, h);
  else if (name == "united-states-flag.png") Usa(cr, w, h);
  else if (name == "france-flag.png") Vertical(cr, w, h, {0x0055A4, 0xFFFFFF, 0xEF4135});
  else if (name == "italy-flag.png") Vertical(cr, w, h, {0x009246, 0xFFFFFF, 0xCE2B37});
  else if (name == "poland-flag.png") Horizontal(cr, w, h, {0xFFFFFF, 0xDC143C});
  else if (name == "spain-flag.png") Spain(cr, w, h);
  // A soft light from above, as on a cloth in the sun.
  cairo_pattern_t* gloss = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.22);
  cairo_pattern_add_color_stop_rgba(gloss, 0.5, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(gloss, 1, 0, 0, 0, 0.12);
  cairo_set_source(cr, gloss);
  cairo_paint(cr);
  cairo_pattern_destroy(gloss);
  // Drops the clip before the rim is stroked, so the clip's edge does not cut into the line.
  cairo_restore(cr);
  // Inset by half the line width, so the one-unit rim lies wholly inside the rectangle.
  RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
  cairo_set_source_rgba(cr, 0.05, 0.08, 0.15, 0.35);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

}  // namespace netcord::art

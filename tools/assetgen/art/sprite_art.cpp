/*
 * Builds the list of sprites to draw, each entry holding an atlas name, a file name, a size and a
 * function that paints it. Nothing is painted while the list is built: the stored functions run
 * later, with a Cairo context, the fonts and the size. They call the icon, button and scene
 * helpers above the catalogue, which share the context's source colour, path and line settings, so
 * the order of calls matters. Simple icons paint in whatever colour the caller has set, while
 * pictures such as the trophy or the globe set their own. Most captions passed along are not
 * painted, because the game writes those words itself.
 */
#include "sprite_art.h"

#include <cmath>

#include "flag_art.h"

namespace netcord::art {

namespace {

using namespace palette;

// File names within one atlas must differ: the descriptor that AtlasPacker writes is keyed by
// name, so a repeated name would replace the earlier frame.
constexpr const char* kSprites = "Atlas-Sprites";
constexpr const char* kSprites2 = "Atlas-Sprites2";
constexpr const char* kFonts = "Atlas-Fonts";

// --- icons (white, drawn centred on (cx, cy) within a square of side s)

void IconPlay(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx - s * 0.28, cy - s * 0.36);
  cairo_line_to(cr, cx + s * 0.40, cy);
  cairo_line_to(cr, cx - s * 0.28, cy + s * 0.36);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, s * 0.1);
  // Stroking the outline as well as filling it rounds the corners and grows the triangle by half
  // the line width, 0.05 s. The path is preserved because the fill needs it again.
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
}

void IconRestart(cairo_t* cr, double cx, double cy, double s) {
  cairo_set_line_width(cr, s * 0.15);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double r = s * 0.32;
  // The arc runs clockwise on screen from -63 to 243 degrees, 306 degrees in all, and leaves a gap
  // of 54 degrees centred on the top.
  cairo_arc(cr, cx, cy, r, -M_PI * 0.35, M_PI * 1.35);
  cairo_stroke(cr);
  const double a = -M_PI * 0.35;
  // The arrowhead is placed around the arc's starting point, at the right side of the gap: about
  // 0.145 s right of the centre and 0.285 s above it. Changing the start angle means changing a as
  // well.
  const double hx = cx + r * std::cos(a), hy = cy + r * std::sin(a);
  cairo_move_to(cr, hx + s * 0.2, hy - s * 0.02);
  cairo_line_to(cr, hx - s * 0.02, hy - s * 0.22);
  cairo_line_to(cr, hx - s * 0.04, hy + s * 0.12);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// Two triangles pointing back, with a bar: the point just played, played again.
void IconReplay(cairo_t* cr, double cx, double cy, double s) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, s * 0.06);
  // tip is the x of a triangle's upright side; its point lies 0.34 s further left. The two values
  // give triangles from -0.40 to -0.06 and from -0.04 to 0.30, nearly touching.
  for (double tip : {-0.06, 0.30}) {
    cairo_move_to(cr, cx + s * tip, cy - s * 0.30);
    cairo_line_to(cr, cx + s * (tip - 0.34), cy);
    cairo_line_to(cr, cx + s * tip, cy + s * 0.30);
    cairo_close_path(cr);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  // The bar spans -0.44 to -0.37, so it overlaps the left triangle's point and the two read as one
  // shape.
  cairo_rectangle(cr, cx - s * 0.44, cy - s * 0.30, s * 0.07, s * 0.60);
  cairo_fill(cr);
}

void IconMenu(cairo_t* cr, double cx, double cy, double s) {
  cairo_set_line_width(cr, s * 0.13);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, cx - s * 0.3, cy + i * s * 0.24);
    cairo_line_to(cr, cx + s * 0.3, cy + i * s * 0.24);
  }
  cairo_stroke(cr);
}

void IconPause(cairo_t* cr, double cx, double cy, double s) {
  // The bars span -0.28 to -0.08 and 0.08 to 0.28, symmetrical about the centre, and are filled
  // together as one path.
  RoundedRect(cr, cx - s * 0.28, cy - s * 0.32, s * 0.2, s * 0.64, s * 0.05);
  RoundedRect(cr, cx + s * 0.08, cy - s * 0.32, s * 0.2, s * 0.64, s * 0.05);
  cairo_fill(cr);
}

void IconGear(cairo_t* cr, double cx, double cy, double s) {
  // Eight teeth round a ring, a hole in the middle.
  const double outer = s * 0.34, inner = s * 0.25, hole = s * 0.1;
  cairo_new_path(cr);
  for (int i = 0; i < 16; ++i) {
    const double a0 = (i - 0.5) * M_PI / 8.0, a1 = (i + 0.5) * M_PI / 8.0;
    // Each step covers 22.5 degrees. Even steps run at the outer radius and odd ones at the inner,
    // and cairo_arc joins each arc to the last with a straight line, which forms the sides of the
    // teeth.
    const double r = i % 2 == 0 ? outer : inner;
    cairo_arc(cr, cx, cy, r, a0, a1);
  }
  cairo_close_path(cr);
  // Without a new sub-path, cairo_arc would draw a line from the teeth to the start of the hole.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx, cy, hole, 2 * M_PI, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  // The fill rule stays set on the context after the fill, so the default is put back for whatever
  // is drawn next.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void Switch(cairo_t* cr, double w, double h, bool on) {
  RoundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
  VerticalGradient(cr, 0, h, on ? kGreen.top : kSlate.top, on ? kGreen.bottom : kSlate.bottom);
  cairo_fill(cr);
  // The knob keeps 3 pixels clear of the track. At 64 x 32 its radius is 12, and its centre is at
  // x = 16 when off and x = 48 when on.
  const double r = (h - 2) / 2 - 3;
  cairo_arc(cr, on ? w - 1 - 3 - r : 1 + 3 + r, h / 2, r, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

void IconBack(cairo_t* cr, double cx, double cy, double s) {
  cairo_set_line_width(cr, s * 0.14);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The shaft stops at -0.28, just short of the chevron's point at -0.30, so its round cap stays
  // within the head's stroke.
  cairo_move_to(cr, cx + s * 0.3, cy);
  cairo_line_to(cr, cx - s * 0.28, cy);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - s * 0.02, cy - s * 0.28);
  cairo_line_to(cr, cx - s * 0.3, cy);
  cairo_line_to(cr, cx - s * 0.02, cy + s * 0.28);
  cairo_stroke(cr);
}

void IconCheck(cairo_t* cr, double cx, double cy, double s) {
  cairo_set_line_width(cr, s * 0.16);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // One continuous path, so that the round join applies at the elbow; two separate segments would
  // meet there with caps instead.
  cairo_move_to(cr, cx - s * 0.32, cy + s * 0.02);
  cairo_line_to(cr, cx - s * 0.08, cy + s * 0.26);
  cairo_line_to(cr, cx + s * 0.34, cy - s * 0.24);
  cairo_stroke(cr);
}

void IconCross(cairo_t* cr, double cx, double cy, double s) {
  cairo_set_line_width(cr, s * 0.16);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, cx - s * 0.26, cy - s * 0.26);
  cairo_line_to(cr, cx + s * 0.26, cy + s * 0.26);
  // The second move starts a separate segment, so the two diagonals cross without a line between
  // their ends.
  cairo_move_to(cr, cx + s * 0.26, cy - s * 0.26);
  cairo_line_to(cr, cx - s * 0.26, cy + s * 0.26);
  cairo_stroke(cr);
}

// A table-tennis paddle: red rubber blade, wooden handle pointing down-right by `tilt` radians.
void Paddle(cairo_t* cr, double cx, double cy, double radius, double tilt, Rgb rubber = Hex(0xE23B2E)) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The blade's centre is the origin and the handle runs down the y axis. A positive tilt turns
  // clockwise on screen, which takes the handle down and to the left; a negative tilt takes it
  // down and to the right.
  cairo_rotate(cr, tilt);
  // Handle.
  RoundedRect(cr, -radius * 0.2, radius * 0.72, radius * 0.4, radius * 0.95, radius * 0.14);
  VerticalGradient(cr, radius * 0.7, radius * 1.7, Hex(0xE0A46A), Hex(0x9C6230));
  // The path is kept so that the outline can follow the same edge.
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.35, 0.2, 0.05, 0.6);
  cairo_set_line_width(cr, radius * 0.05);
  cairo_stroke(cr);
  // Wooden rim, then the rubber.
  cairo_arc(cr, 0, 0, radius, 0, 2 * M_PI);
  SetColor(cr, Hex(0xB97A43));
  // The blade is painted over the handle, hiding its upper end: the handle starts 0.72 radii from
  // the centre, inside the disc. The rubber then covers 0.9 of the radius and leaves a wooden ring
  // of 0.1.
  cairo_fill(cr);
  cairo_arc(cr, 0, 0, radius * 0.9, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(-radius * 0.3, -radius * 0.35, radius * 0.1, 0, 0, radius);
  // The highlight is the rubber colour made lighter, held at 1.0: the default red channel, 0xE2 or
  // 0.886, would reach 1.086. The lower stop darkens the same colour to three quarters, so any
  // rubber colour gets matching shading.
  cairo_pattern_add_color_stop_rgb(p, 0, std::min(1.0, rubber.r + 0.2), std::min(1.0, rubber.g + 0.15),
                                   std::min(1.0, rubber.b + 0.15));
  cairo_pattern_add_color_stop_rgb(p, 1, rubber.r * 0.75, rubber.g * 0.75, rubber.b * 0.75);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // The context keeps its own reference to a source pattern, so this gives up only the one held
  // here.
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void Ball(cairo_t* cr, double cx, double cy, double r) {
  // The shadow is the same disc moved right and down. It reaches 1.14 r below the centre, so a
  // sprite needs more room under the ball than above it.
  cairo_arc(cr, cx + r * 0.08, cy + r * 0.14, r, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.02, 0.04, 0.1, 0.3);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // The inner circle sits up and to the left, which puts the highlight there. The outer one is
  // slightly larger than the ball, so the darkest stop falls just beyond the rim.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.05);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 1.0, 0.97);
  cairo_pattern_add_color_stop_rgb(p, 0.55, 1.0, 0.9, 0.72);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.93, 0.62, 0.3);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void Trophy(cairo_t* cr, double cx, double cy, double s) {
  cairo_save(cr);
  // From here the coordinates are relative to the trophy's centre; the restore at the end undoes
  // this together with the line width and colour.
  cairo_translate(cr, cx, cy);
  // Handles.
  cairo_set_line_width(cr, s * 0.07);
  SetColor(cr, Hex(0xF6B324));
  // Angles grow clockwise on screen, so 90 to 270 degrees passes through the left and gives the
  // left handle. The right handle uses -90 to 90, and both are open towards the cup.
  cairo_arc(cr, -s * 0.3, -s * 0.14, s * 0.13, M_PI * 0.5, M_PI * 1.5);
  cairo_stroke(cr);
  cairo_arc(cr, s * 0.3, -s * 0.14, s * 0.13, -M_PI * 0.5, M_PI * 0.5);
  cairo_stroke(cr);
  // Cup.
  cairo_move_to(cr, -s * 0.32, -s * 0.32);
  cairo_line_to(cr, s * 0.32, -s * 0.32);
  cairo_curve_to(cr, s * 0.32, s * 0.05, s * 0.15, s * 0.12, s * 0.07, s * 0.14);
  cairo_line_to(cr, s * 0.07, s * 0.26);
  cairo_line_to(cr, s * 0.2, s * 0.3);
  cairo_line_to(cr, -s * 0.2, s * 0.3);
  cairo_line_to(cr, -s * 0.07, s * 0.26);
  cairo_line_to(cr, -s * 0.07, s * 0.14);
  // The left side repeats the right with x negated and the points in reverse order, so a change to
  // one curve needs the same change here to keep the cup symmetrical.
  cairo_curve_to(cr, -s * 0.15, s * 0.12, -s * 0.32, s * 0.05, -s * 0.32, -s * 0.32);
  cairo_close_path(cr);
  VerticalGradient(cr, -s * 0.32, s * 0.3, kGold, kGoldDeep);
  cairo_fill(cr);
  RoundedRect(cr, -s * 0.24, s * 0.3, s * 0.48, s * 0.1, s * 0.03);
  SetColor(cr, Hex(0x8A4B12));
  cairo_fill(cr);
  Star(cr, 0, -s * 0.12, s * 0.11, s * 0.05);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_fill(cr);
  cairo_restore(cr);
}

void LeagueIcon(cairo_t* cr, double cx, double cy, double s) {
  // A standings board: three rows with rank dots and bars of different lengths.
  RoundedRect(cr, cx - s * 0.36, cy - s * 0.34, s * 0.72, s * 0.68, s * 0.08);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  cairo_fill(cr);
  const Rgb dots[3] = {kGold, Hex(0xC9D2DE), Hex(0xD98C4A)};
  const double lengths[3] = {0.36, 0.28, 0.2};
  for (int i = 0; i < 3; ++i) {
    // The rows lie at -0.19, 0 and 0.19 s. Bars start at -0.12 s and the longest ends at 0.24 s,
    // inside the board's edge at 0.36 s.
    const double y = cy - s * 0.19 + i * s * 0.19;
    cairo_arc(cr, cx - s * 0.22, y, s * 0.065, 0, 2 * M_PI);
    SetColor(cr, dots[i]);
    cairo_fill(cr);
    RoundedRect(cr, cx - s * 0.12, y - s * 0.04, s * lengths[i], s * 0.08, s * 0.04);
    SetColor(cr, Hex(0x139A8C));
    cairo_fill(cr);
  }
}

void ThumbsUp(cairo_t* cr, double cx, double cy, double s) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_set_source_rgb(cr, 1, 1, 1);
  RoundedRect(cr, -s * 0.34, -s * 0.04, s * 0.14, s * 0.38, s * 0.03);
  cairo_fill(cr);
  // The hand starts at -0.14 s while the cuff ends at -0.20 s, so a gap of 0.06 s separates them.
  // Both end at 0.34 s at the bottom.
  cairo_move_to(cr, -s * 0.14, -s * 0.02);
  cairo_line_to(cr, -s * 0.02, -s * 0.18);
  cairo_curve_to(cr, s * 0.02, -s * 0.26, s * 0.0, -s * 0.38, s * 0.08, -s * 0.38);
  cairo_curve_to(cr, s * 0.16, -s * 0.38, s * 0.16, -s * 0.24, s * 0.1, -s * 0.08);
  cairo_line_to(cr, s * 0.3, -s * 0.08);
  // This curve and the next two bulge to the right one below the other, forming the folded
  // fingers.
  cairo_curve_to(cr, s * 0.4, -s * 0.08, s * 0.4, s * 0.04, s * 0.32, s * 0.06);
  cairo_curve_to(cr, s * 0.38, s * 0.1, s * 0.36, s * 0.2, s * 0.28, s * 0.2);
  cairo_curve_to(cr, s * 0.32, s * 0.26, s * 0.28, s * 0.34, s * 0.2, s * 0.34);
  cairo_line_to(cr, -s * 0.14, s * 0.34);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Coin(cairo_t* cr, double cx, double cy, double r) {
  // A darker disc set 0.12 r lower shows below the face as the coin's thickness, so the whole
  // drawing is 2.12 r high.
  cairo_arc(cr, cx, cy + r * 0.12, r, 0, 2 * M_PI);
  SetColor(cr, Hex(0xB86A0C));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  VerticalGradient(cr, cy - r, cy + r, Hex(0xFFE27A), Hex(0xF0A01E));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r * 0.7, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.72, 0.42, 0.05, 0.55);
  cairo_set_line_width(cr, r * 0.12);
  cairo_stroke(cr);
  Star(cr, cx, cy + r * 0.03, r * 0.42, r * 0.19);
  cairo_set_source_rgba(cr, 1, 0.98, 0.85, 0.95);
  cairo_fill(cr);
}

// --- sprite families

void TextButton(cairo_t* cr, const Fonts& f, double w, double h, const Tone& tone, const std::string& text,
                void (*icon)(cairo_t*, double, double, double)) {
  double fh = 0;
  // ButtonBody reports the height of the button's face through fh. Content is centred on that
  // height rather than on h, because the face does not fill the whole body.
  ButtonBody(cr, 1, 1, w - 2, h - 2, (h - 2) * 0.5, tone, &fh);
  const double cy = 1 + fh / 2;
  // The icon at the left; the game writes the words, in the player's language, right of it.
  const double iconSize = icon ? fh * 0.5 : 0;
  // A null icon leaves a plain body, as the "later" button uses.
  if (icon) {
    const double x = 12;
    cairo_set_source_rgba(cr, 0.02, 0.04, 0.1, 0.3);
    // The icon is painted twice: a faint dark copy 1.2 pixels lower as a shadow, then the white
    // one over it. This works for icons that use the current source colour, so each call needs its
    // colour set first.
    icon(cr, x + iconSize / 2, cy + 1.2, iconSize);
    cairo_set_source_rgb(cr, 1, 1, 1);
    icon(cr, x + iconSize / 2, cy, iconSize);
  }
  (void)f;
  (void)text;
}

void RoundIconButton(cairo_t* cr, double w, double h, const Tone& tone, void (*icon)(cairo_t*, double, double, double)) {
  const double d = std::min(w, h) - 2;
  RoundButtonBody(cr, 1, 1, d, tone);
  // No face height is reported here, so it is worked out from the diameter. For a 64 pixel button
  // d is 62, 7 percent of it is 4.34, and the face is 55.66 high with an icon of about 27.8. The
  // floor of 2.5 applies to diameters under about 36.
  const double faceH = d - std::max(2.5, d * 0.07) - 2;
  const double cy = 1 + faceH / 2;
  cairo_set_source_rgba(cr, 0.02, 0.04, 0.1, 0.3);
  icon(cr, w / 2, cy + 1.2, faceH * 0.5);
  cairo_set_source_rgb(cr, 1, 1, 1);
  icon(cr, w / 2, cy, faceH * 0.5);
}

void ModeTile(cairo_t* cr, const Fonts& f, double w, double h, const Tone& tone, const std::string& text,
              const std::function<void(cairo_t*, double, double, double)>& icon) {
  double fh = 0;
  ButtonBody(cr, 2, 2, w - 4, h - 4, 14, tone, &fh);
  // A lighter disc behind the icon.
  const double cx = w / 2, cy = 2 + fh * 0.4;
  // The disc is centred at 40 percent of the face and ends at 67 percent, leaving the lower third
  // for the name.
  cairo_arc(cr, cx, cy, fh * 0.27, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
  cairo_fill(cr);
  // The source is still the disc's 18 percent white, so an icon passed here has to set its own
  // colours.
  icon(cr, cx, cy, fh * 0.44);
  // The game writes the mode's name under the icon.
  (void)f;
  (void)text;
}

// A message's band: the game writes the message over it, in the player's language.
void Banner(cairo_t* cr, const Fonts& f, double w, double h, const std::string& text, Rgb top, Rgb bottom) {
  (void)f;
  (void)text;
  (void)bottom;
  // The band takes the middle 76 percent of the height: in a 64 pixel sprite it runs from about
  // 7.7 to 56.3, with clear space above and below.
  RoundedRect(cr, 2, h * 0.12, w - 4, h * 0.76, h * 0.3);
  cairo_set_source_rgba(cr, 0.06, 0.08, 0.18, 0.45);
  cairo_fill(cr);
  RoundedRect(cr, 3, h * 0.12 + 1, w - 6, h * 0.76 - 2, h * 0.3);
  // The outline is what tells one banner from another, since the fill is the same dark tone for
  // all of them.
  SetColor(cr, top, 0.35);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void DifficultyButton(cairo_t* cr, const Fonts& f, double w, double h, const Tone& tone, const std::string& text,
                      int stars) {
  double fh = 0;
  ButtonBody(cr, 2, 2, w - 4, h - 4, 16, tone, &fh);
  const double cy = 2 + fh / 2;
  // The game writes the level's name at the left, clear of the stars on the right.
  (void)f;
  (void)text;
  for (int i = 0; i < 3; ++i) {
    // At a width of 220 the stars sit at x = 154, 174 and 194. They are counted from the left, so
    // a level of 1 lights the one at 154.
    const double sx = w - 26 - (2 - i) * 20;
    if (i < stars) {
      GoldStar(cr, sx, cy, 8.5);
    } else {
      // Unearned places get a slightly smaller dark star, so the scale of three stays visible.
      Star(cr, sx, cy, 8, 3.8);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
      cairo_fill(cr);
    }
  }
}

void Token(cairo_t* cr, const Fonts& f, double w, double h, const Tone& tone, Rgb rim, const std::string& text,
           const std::function<void(cairo_t*, double, double, double)>& emblem) {
  // At 112 x 112 the centre is at y = 49.3 and r is 44.8. The disc sits above the middle to leave
  // room for the ribbon.
  const double cx = w / 2, cy = h * 0.44, r = std::min(w, h) * 0.4;
  cairo_arc(cr, cx, cy + 3, r + 2, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.02, 0.04, 0.1, 0.35);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r + 2, 0, 2 * M_PI);
  VerticalGradient(cr, cy - r, cy + r, Hex(0xFFF1B8), rim);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r * 0.86, 0, 2 * M_PI);
  VerticalGradient(cr, cy - r, cy + r, tone.top, tone.bottom);
  cairo_fill(cr);
  // Half an arc filled without closing is joined by its chord. From 180 to 360 degrees that is the
  // upper half of the disc, which gives the gloss.
  cairo_arc(cr, cx, cy, r * 0.86, M_PI, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
  cairo_fill(cr);
  // The emblem is called with the gloss colour still set, so it has to choose its own colours.
  emblem(cr, cx, cy - r * 0.08, r * 1.1);
  // Ribbon with the name.
  const double rw = w - 6, rh = h * 0.2, ry = h - rh - 6;
  // The ribbon comes last because it crosses the disc: at 112 pixels it starts at y = 83.6, while
  // the rim reaches about 96. The points set 6 pixels inwards at half height cut the notches in
  // both ends.
  cairo_move_to(cr, 3, ry);
  cairo_line_to(cr, 3 + rw, ry);
  cairo_line_to(cr, 3 + rw - 6, ry + rh / 2);
  cairo_line_to(cr, 3 + rw, ry + rh);
  cairo_line_to(cr, 3, ry + rh);
  cairo_line_to(cr, 9, ry + rh / 2);
  cairo_close_path(cr);
  VerticalGradient(cr, ry, ry + rh, tone.lip, Hex(0x141B33));
  cairo_fill(cr);
  // The game writes the tournament's name on the ribbon.
  (void)f;
  (void)text;
}

void Globe(cairo_t* cr, double cx, double cy, double s) {
  // The globe is 1.04 s across, slightly more than the square it is asked to fill.
  const double r = s * 0.52;
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  VerticalGradient(cr, cy - r, cy + r, Hex(0x7FD0FF), Hex(0x1F73C9));
  cairo_fill(cr);
  // Land in simple blobs.
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // Land cannot spill over the disc's edge while the clip is set; the restore below is what lifts
  // it.
  cairo_clip(cr);
  SetColor(cr, Hex(0x59C263));
  cairo_arc(cr, cx - r * 0.35, cy - r * 0.25, r * 0.38, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_arc(cr, cx + r * 0.45, cy + r * 0.3, r * 0.32, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_arc(cr, cx - r * 0.1, cy + r * 0.55, r * 0.22, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_set_line_width(cr, s * 0.025);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The squash applies only while the path is built. Restoring before the stroke keeps the path
  // but returns to the normal scale, so the meridian's line has the same thickness all round.
  cairo_scale(cr, 0.45, 1);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - r, cy);
  cairo_line_to(cr, cx + r, cy);
  cairo_stroke(cr);
}

void Laurel(cairo_t* cr, double cx, double cy, double s) {
  SetColor(cr, Hex(0xFFF4C2));
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 5; ++i) {
      // The five leaves run from about 112 to 227 degrees. The first lies near the foot, 0.18 s
      // from the centre line, the third furthest out at 0.49 s, and the last near the top at 0.34
      // s.
      const double a = M_PI * (0.62 + 0.16 * i);
      // side mirrors the branch: the cosine is negative over this whole range, so the minus sign
      // makes side = 1 the right branch and side = -1 the left.
      const double px = cx + side * std::cos(a) * -s * 0.5, py = cy + std::sin(a) * s * 0.5 - s * 0.04;
      cairo_save(cr);
      cairo_translate(cr, px, py);
      cairo_rotate(cr, side * (a - M_PI / 2) + (side < 0 ? M_PI : 0));
      // The flattened circle becomes a leaf 0.26 s long and about 0.12 s thick, turned by the
      // rotation before it.
      cairo_scale(cr, 1, 0.45);
      cairo_arc(cr, 0, 0, s * 0.13, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_fill(cr);
    }
  }
  GoldStar(cr, cx, cy - s * 0.04, s * 0.3);
}

void Podium(cairo_t* cr, const Fonts& f, double w, double h) {
  const double third = w / 3;
  struct Step {
    double x, top;
    Rgb a, b;
    const char* label;
  };
  // Silver on the left, gold in the middle, bronze on the right; the medal texts stand above.
  const Step steps[3] = {{0, 6, Hex(0xE9EEF5), Hex(0xA9B4C4), "2"},
                         {third, 0, Hex(0xFFE27A), Hex(0xE9A21E), "1"},
                         {2 * third, 12, Hex(0xF1B58A), Hex(0xB8693A), "3"}};
  // A smaller top means a taller step: at 56 pixels high, gold starts at 0, silver at 6 and bronze
  // at 12. The shadow is painted first and shows below the face, which ends 3 pixels above the
  // foot.
  for (const Step& s : steps) {
    RoundedRect(cr, s.x + 1, s.top + 2, third - 2, h - s.top - 2, 4);
    cairo_set_source_rgba(cr, 0.02, 0.04, 0.1, 0.3);
    cairo_fill(cr);
    RoundedRect(cr, s.x + 1, s.top, third - 2, h - s.top - 3, 4);
    VerticalGradient(cr, s.top, h, s.a, s.b);
    cairo_fill(cr);
    cairo_rectangle(cr, s.x + 1, s.top, third - 2, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_fill(cr);
    // The place numbers are part of the picture, as digits need no translation.
    Label(cr, f, Weight::Black, s.label, s.x + third / 2, s.top + (h - s.top) * 0.52, 16, Hex(0xFFFFFF), 0.4);
  }
}

void MenuBackground(cairo_t* cr, double w, double h) {
  // The bright inner circle is above the centre of the outer one, so the light seems to come from
  // above. At 480 x 320 the outer radius is 360 and the corners are 288 away, so they stay short
  // of the darkest stop.
  cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.5, h * 0.35, h * 0.05, w * 0.5, h * 0.5, w * 0.75);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.16, 0.3, 0.55);
  cairo_pattern_add_color_stop_rgb(p, 0.6, 0.07, 0.13, 0.27);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.03, 0.06, 0.13);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  // Spotlight beams from above.
  for (int i = 0; i < 5; ++i) {
    // The beams start at 10, 30, 50, 70 and 90 percent of the width. Their feet shift by 12
    // percent of the width for each step from the middle beam, so they fan outwards, and widen
    // from 4 to 18 percent.
    const double x = w * (0.1 + 0.2 * i);
    cairo_move_to(cr, x - w * 0.02, 0);
    cairo_line_to(cr, x + w * 0.02, 0);
    cairo_line_to(cr, x + w * 0.12 * (i - 2) + w * 0.09, h);
    cairo_line_to(cr, x + w * 0.12 * (i - 2) - w * 0.09, h);
    cairo_close_path(cr);
    cairo_pattern_t* beam = cairo_pattern_create_linear(0, 0, 0, h);
    // The light fades to nothing at the foot, so the beams have no visible lower edge.
    cairo_pattern_add_color_stop_rgba(beam, 0, 1, 1, 1, 0.07);
    cairo_pattern_add_color_stop_rgba(beam, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, beam);
    cairo_fill(cr);
    cairo_pattern_destroy(beam);
  }
  // The table in perspective at the foot of the screen.
  const double top = h * 0.66, bottom = h * 1.02;
  const double topHalf = w * 0.26, bottomHalf = w * 0.5;
  auto quad = [&](double inset) {
    // The table outline, moved inwards by inset at the sides and by half of that at the far edge.
    // The near edge stays at 1.02 h, below the picture, so that the table runs off the screen.
    cairo_move_to(cr, w / 2 - topHalf + inset, top + inset * 0.5);
    cairo_line_to(cr, w / 2 + topHalf - inset, top + inset * 0.5);
    cairo_line_to(cr, w / 2 + bottomHalf - inset, bottom);
    cairo_line_to(cr, w / 2 - bottomHalf + inset, bottom);
    cairo_close_path(cr);
  };
  // A negative inset enlarges the shape, which leaves a dark rim of 4 pixels at the sides and 2 at
  // the far edge around the table painted next.
  quad(-4);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
  cairo_fill(cr);
  quad(0);
  VerticalGradient(cr, top, bottom, Hex(0x1D5FA8), Hex(0x0E3C75));
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
  cairo_set_line_width(cr, 2);
  // The white line runs 3 pixels inside the edge. Its near side lies below the picture and is not
  // seen.
  quad(3);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, w / 2, top + 2);
  cairo_line_to(cr, w / 2, bottom);
  cairo_stroke(cr);
  // The net across the middle of the table.
  const double netY = top + (bottom - top) * 0.38;
  // The same 0.38 is used for the net's height on the table and for its half width, so the net
  // matches the table's sides at that depth. It then overhangs by 6 pixels on each side; changing
  // one factor alone would break the fit.
  const double netHalf = topHalf + (bottomHalf - topHalf) * 0.38;
  cairo_rectangle(cr, w / 2 - netHalf - 6, netY - 12, 2 * netHalf + 12, 12);
  cairo_set_source_rgba(cr, 0.9, 0.93, 1.0, 0.22);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_set_line_width(cr, 1.5);
  cairo_move_to(cr, w / 2 - netHalf - 6, netY - 12);
  cairo_line_to(cr, w / 2 + netHalf + 6, netY - 12);
  cairo_stroke(cr);
  // Vignette.
  cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h / 2, h * 0.4, w / 2, h / 2, w * 0.7);
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.45);
  cairo_set_source(cr, v);
  // Painted over everything before it, so the table and beams darken towards the corners too.
  cairo_paint(cr);
  cairo_pattern_destroy(v);
}

void Logo(cairo_t* cr, const Fonts& f, double w, double h) {
  // A fern frond curling like a quill, then the name.
  const double cx = h * 0.5, cy = h * 0.5;
  cairo_arc(cr, cx, cy, h * 0.4, 0, 2 * M_PI);
  VerticalGradient(cr, cy - h * 0.4, cy + h * 0.4, Hex(0x5AD67A), Hex(0x137A53));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, h * 0.4, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_set_line_width(cr, h * 0.025);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // A negative angle turns anticlockwise, so the frond leans to the left. The leaves below are
  // placed in this turned frame.
  cairo_rotate(cr, -0.6);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, h * 0.03);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 0, h * 0.3);
  cairo_curve_to(cr, 0, h * 0.05, h * 0.02, -h * 0.15, h * 0.1, -h * 0.28);
  cairo_stroke(cr);
  for (int i = 0; i < 7; ++i) {
    // t runs from 0 to 6/7 along the stem. The leaves climb from 0.22 h below the centre to about
    // 0.17 h above it, while their length shrinks from 0.2 h to about 0.07 h.
    const double t = i / 7.0;
    const double y = h * 0.22 - t * h * 0.46;
    const double len = h * (0.2 - t * 0.15);
    for (int side = -1; side <= 1; side += 2) {
      cairo_save(cr);
      cairo_translate(cr, t * h * 0.06, y);
      cairo_rotate(cr, side * 0.9);
      // The scale also applies to the offset in the arc below: 1.5 len becomes 0.48 len from the
      // stem, and the circle becomes an ellipse reaching 0.5 len by 0.16 len from its centre.
      cairo_scale(cr, 1, 0.32);
      cairo_arc(cr, 0, -len * 0.5 * 3, len * 0.5, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
  const double tx = h * 1.0;
  // Outlined, so that the name reads on a light splash as well as on a dark one.
  const double size = h * 0.36;
  // The label is placed by its centre, so the width is measured first and half of it added to tx.
  // That fixes the left edge at tx, just right of the badge's square, however wide the font sets
  // the name.
  const double nameWidth = LabelWidth(cr, f, Weight::Black, "Quillfern", size);
  OutlinedLabel(cr, f, Weight::Black, "Quillfern", tx + nameWidth / 2, h * 0.42, size, kWhite, Hex(0xDDF7E6),
                Hex(0x0F3D2C), size * 0.07);
  const double gamesWidth = LabelWidth(cr, f, Weight::ExtraBold, "G A M E S", h * 0.14);
  OutlinedLabel(cr, f, Weight::ExtraBold, "G A M E S", tx + 3 + gamesWidth / 2, h * 0.76, h * 0.14, Hex(0x9BF0B4),
                Hex(0x4CC473), Hex(0x0F3D2C), h * 0.014);
}

void AddFlags(std::vector<SpriteRecipe>& out) {
  for (const std::string& name : FlagFileNames()) {
    // The lambda keeps its own copy of the name, as it runs after this loop has ended. One string
    // is both the sprite's file name and the choice of flag for DrawFlag.
    out.push_back({kSprites, name, 72, 48, [name](cairo_t* cr, const Fonts&, double w, double h) { DrawFlag(cr, name, w, h); }});
  }
}

}  // namespace

// Returns a new list on each call. The drawings take w and h as parameters, but many of their
// margins and radii are fixed numbers, so a changed size in an entry needs its drawing checked as
// well.
std::vector<SpriteRecipe> SpriteCatalogue() {
  std::vector<SpriteRecipe> s;
  using F = const Fonts&;
  // ----- Atlas-Sprites: dialogs, hints, flags, difficulty buttons, the logo
  s.push_back({kSprites, "dialog.png", 300, 200, [](cairo_t* cr, F, double w, double h) {
                 // The shadow goes first and starts 5 pixels below the panel's top, so the panel
                 // covers most of it.
                 SoftShadow(cr, 6, 9, w - 12, h - 15, 18, 0.5, 5);
                 RoundedRect(cr, 5, 4, w - 10, h - 11, 18);
                 VerticalGradient(cr, 4, h - 7, Hex(0xFFFDF6), Hex(0xF2ECDC));
                 cairo_fill(cr);
                 // Inset by 0.75, half the line width, so that the stroke lies wholly inside the
                 // panel's edge instead of straddling it.
                 RoundedRect(cr, 5.75, 4.75, w - 11.5, h - 12.5, 17);
                 SetColor(cr, kCreamEdge);
                 cairo_set_line_width(cr, 1.5);
                 cairo_stroke(cr);
                 RoundedRect(cr, 11, 10, w - 22, h - 23, 13);
                 cairo_set_source_rgba(cr, 0.85, 0.8, 0.68, 0.45);
                 cairo_set_line_width(cr, 1.0);
                 cairo_stroke(cr);
               }});
  s.push_back({kSprites, "dialog-stars.png", 170, 44, [](cairo_t* cr, F, double w, double h) {
                 // The outer stars are smaller and lower: in 44 pixels their centres are at about
                 // y = 25.5, against 20.2 for the middle one.
                 GoldStar(cr, w / 2 - 44, h * 0.58, 13);
                 GoldStar(cr, w / 2 + 44, h * 0.58, 13);
                 GoldStar(cr, w / 2, h * 0.46, 18);
               }});
  s.push_back({kSprites, "ok-button.png", 110, 42,
               [](cairo_t* cr, F f, double w, double h) { TextButton(cr, f, w, h, kGreen, "OK", IconCheck); }});
  s.push_back({kSprites, "cancel-button.png", 110, 42,
               [](cairo_t* cr, F f, double w, double h) { TextButton(cr, f, w, h, kRed, "CANCEL", IconCross); }});
  s.push_back({kSprites, "later-button.png", 130, 44,
               [](cairo_t* cr, F f, double w, double h) { TextButton(cr, f, w, h, kSlate, "LATER", nullptr); }});
  s.push_back({kSprites, "rate-button.png", 130, 44, [](cairo_t* cr, F f, double w, double h) {
                 TextButton(cr, f, w, h, kOrange, "RATE IT", [](cairo_t* c, double x, double y, double z) {
                   // Star only lays down the path, so the fill has to follow. The lambda captures
                   // nothing, which is what lets it pass as a plain function pointer.
                   Star(c, x, y, z * 0.5, z * 0.23);
                   cairo_fill(c);
                 });
               }});
  // The centre is moved up and left by half a pixel to fit the shadow: with r = 10.56 it ends at
  // 11.5 + 12.04 = 23.54, while from the exact middle it would pass the edge at 24.
  s.push_back({kSprites, "ball.png", 24, 24, [](cairo_t* cr, F, double w, double h) { Ball(cr, w / 2 - 0.5, h / 2 - 0.5, w * 0.44); }});
  // The radius is 25.76 and the centre is at y = 29. The handle ends 1.67 radii below that, at
  // about 72, which is the sprite's full height, so a larger blade would cut it off.
  s.push_back({kSprites, "paddle.png", 56, 72, [](cairo_t* cr, F, double w, double h) { Paddle(cr, w / 2, w / 2 + 1, w * 0.46, 0.0); }});
  s.push_back({kSprites, "hand.png", 44, 52, [](cairo_t* cr, F, double w, double h) {
                 // A hand pointing up and to the left; the fingertip is the sprite's top-left corner.
                 cairo_save(cr);
                 cairo_translate(cr, 4, 3);
                 cairo_rotate(cr, -0.55);
                 auto shape = [&]() {
                   // The shape is laid down twice, for the shadow and for the hand. Starting a new
                   // path keeps leftovers of earlier drawing out of it.
                   cairo_new_path(cr);
                   RoundedRect(cr, -5, -2, 10, 26, 5);      // index finger
                   RoundedRect(cr, -6, 16, 24, 26, 8);      // palm and folded fingers
                   RoundedRect(cr, -13, 22, 11, 15, 5);     // thumb
                 };
                 cairo_save(cr);
                 // The shift is made in the turned frame, so on screen the shadow moves about 2.3
                 // pixels right and 0.9 down. The inner save and restore keep it from moving the
                 // hand.
                 cairo_translate(cr, 1.5, 2);
                 shape();
                 cairo_set_source_rgba(cr, 0.02, 0.04, 0.1, 0.35);
                 cairo_fill(cr);
                 cairo_restore(cr);
                 shape();
                 VerticalGradient(cr, -2, 42, Hex(0xFFE1C4), Hex(0xF2B287));
                 cairo_fill_preserve(cr);
                 cairo_set_source_rgba(cr, 0.55, 0.3, 0.15, 0.9);
                 cairo_set_line_width(cr, 1.4);
                 cairo_stroke(cr);
                 cairo_set_source_rgba(cr, 0.55, 0.3, 0.15, 0.6);
                 cairo_set_line_width(cr, 1.0);
                 for (int i = 0; i < 2; ++i) {
                   cairo_move_to(cr, 5 + i * 5.5, 21);
                   cairo_line_to(cr, 5 + i * 5.5, 29);
                 }
                 cairo_stroke(cr);
                 cairo_restore(cr);
               }});
  s.push_back({kSprites, "small-star.png", 16, 16, [](cairo_t* cr, F, double w, double h) { GoldStar(cr, w / 2, h / 2 + 0.3, 7.2); }});
  s.push_back({kSprites, "vs-string.png", 48, 30, [](cairo_t* cr, F f, double w, double h) {
                 // These two letters are painted into the sprite, unlike the captions of the
                 // buttons and banners.
                 OutlinedLabel(cr, f, Weight::Black, "VS", w / 2, h / 2, 22, kGold, kGoldDeep, Hex(0x1A1F3A), 2.2);
               }});
  // Plain white, tinted and stretched by the screens: the dimmed screen behind a dialog or the
  // pause overlay, the dark band behind a table of rows over the menu's art.
  s.push_back({kSprites, "shade.png", 8, 8, [](cairo_t* cr, F, double w, double h) {
                 cairo_set_source_rgb(cr, 1, 1, 1);
                 cairo_rectangle(cr, 0, 0, w, h);
                 cairo_fill(cr);
               }});
  s.push_back({kSprites, "separator-line.png", 200, 2, [](cairo_t* cr, F, double w, double h) {
                 cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
                 // The line fades in and out over a tenth of its length at each end, 20 of its 200
                 // pixels.
                 cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.0);
                 cairo_pattern_add_color_stop_rgba(p, 0.1, 1, 1, 1, 0.45);
                 cairo_pattern_add_color_stop_rgba(p, 0.9, 1, 1, 1, 0.45);
                 cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.0);
                 cairo_set_source(cr, p);
                 cairo_rectangle(cr, 0, 0, w, h);
                 cairo_fill(cr);
                 cairo_pattern_destroy(p);
               }});
  auto arrow = [](bool up) {
    return [up](cairo_t* cr, F, double w, double h) {
      // t is the y of the point and b that of the base. In 14 pixels the up arrow has them at 2
      // and 11, the down arrow at 12 and 3; the stroke then adds 0.8 around the edge.
      const double t = up ? 2 : h - 2, b = up ? h - 3 : 3;
      cairo_move_to(cr, w / 2, t);
      cairo_line_to(cr, w - 1.5, b);
      cairo_line_to(cr, 1.5, b);
      cairo_close_path(cr);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_width(cr, 1.6);
      SetColor(cr, up ? Hex(0x4BD66F) : Hex(0xFF5A52));
      cairo_stroke_preserve(cr);
      cairo_fill(cr);
    };
  };
  s.push_back({kSprites, "up-arrow.png", 14, 14, arrow(true)});
  s.push_back({kSprites, "down-arrow.png", 14, 14, arrow(false)});
  s.push_back({kSprites, "novice-difficulty.png", 220, 64,
               [](cairo_t* cr, F f, double w, double h) { DifficultyButton(cr, f, w, h, kGreen, "NOVICE", 1); }});
  s.push_back({kSprites, "intermediate-difficulty.png", 220, 64,
               [](cairo_t* cr, F f, double w, double h) { DifficultyButton(cr, f, w, h, kAmber, "INTERMEDIATE", 2); }});
  s.push_back({kSprites, "expert-difficulty.png", 220, 64,
               [](cairo_t* cr, F f, double w, double h) { DifficultyButton(cr, f, w, h, kRed, "EXPERT", 3); }});
  s.push_back({kSprites, "quillfern.png", 320, 120, [](cairo_t* cr, F f, double w, double h) { Logo(cr, f, w, h); }});
  AddFlags(s);

  // ----- Atlas-Sprites2: match messages, pause overlay, menu tiles, bars, background
  auto banner = [](const char* text, Rgb top, Rgb bottom) {
    // Capturing by value copies the colours and the pointer to the text. The pointer stays valid
    // because the texts are string literals.
    return [=](cairo_t* cr, F f, double w, double h) { Banner(cr, f, w, h, text, top, bottom); };
  };
  s.push_back({kSprites2, "game-start.png", 300, 64, banner("GAME START", Hex(0xFFFFFF), Hex(0xBFE3FF))});
  s.push_back({kSprites2, "you-win.png", 260, 64, banner("YOU WIN!", kGold, kGoldDeep)});
  s.push_back({kSprites2, "you-lose.png", 260, 64, banner("YOU LOSE", Hex(0xFF8A7A), Hex(0xD8322B))});
  s.push_back({kSprites2, "change-service.png", 340, 64, banner("CHANGE SERVICE", Hex(0xFFFFFF), Hex(0xBFE3FF))});
  s.push_back({kSprites2, "let.png", 140, 64, banner("LET", Hex(0xFFFFFF), Hex(0xBFE3FF))});
  s.push_back({kSprites2, "play-button.png", 64, 64,
               [](cairo_t* cr, F, double w, double h) { RoundIconButton(cr, w, h, kOrange, IconPlay); }});
  s.push_back({kSprites2, "restart-button.png", 64, 64,
               [](cairo_t* cr, F, double w, double h) { RoundIconButton(cr, w, h, kBlue, IconRestart); }});
  s.push_back({kSprites2, "replay-button.png", 64, 64,
               [](cairo_t* cr, F, double w, double h) { RoundIconButton(cr, w, h, kGreen, IconReplay); }});
  s.push_back({kSprites2, "menu-button.png", 64, 64,
               [](cairo_t* cr, F, double w, double h) { RoundIconButton(cr, w, h, kSlate, IconMenu); }});
  s.push_back({kSprites2, "pause-button.png", 44, 44,
               [](cairo_t* cr, F, double w, double h) { RoundIconButton(cr, w, h, kSlate, IconPause); }});
  s.push_back({kSprites2, "settings-button.png", 48, 48,
               [](cairo_t* cr, F, double w, double h) { RoundIconButton(cr, w, h, kSlate, IconGear); }});
  s.push_back({kSprites2, "switch-on.png", 64, 32, [](cairo_t* cr, F, double w, double h) { Switch(cr, w, h, true); }});
  s.push_back({kSprites2, "switch-off.png", 64, 32, [](cairo_t* cr, F, double w, double h) { Switch(cr, w, h, false); }});
  s.push_back({kSprites2, "back-arrow.png", 48, 48,
               [](cairo_t* cr, F, double w, double h) { RoundIconButton(cr, w, h, kSlate, IconBack); }});
  s.push_back({kSprites2, "progress-back.png", 180, 16, [](cairo_t* cr, F, double w, double h) {
                 RoundedRect(cr, 0, 0, w, h, h / 2);
                 VerticalGradient(cr, 0, h, Hex(0x2A3550), Hex(0x55607A));
                 cairo_fill(cr);
                 // Half a pixel of inset keeps the one-pixel outline inside the sprite, with the
                 // corner radius reduced by the same amount to stay parallel.
                 RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2 - 0.5);
                 cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
                 cairo_set_line_width(cr, 1.0);
                 cairo_stroke(cr);
               }});
  SpriteRecipe fill{kSprites2, "progress-fill.png", 180, 16, [](cairo_t* cr, F, double w, double h) {
                    RoundedRect(cr, 0, 0, w, h, h / 2);
                    VerticalGradient(cr, 0, h, Hex(0x9BF07A), Hex(0x2FA04B));
                    cairo_fill(cr);
                    // A pale strip over the upper part gives the bar its gloss; it stops 2 pixels
                    // short of each end.
                    RoundedRect(cr, 2, 1, w - 4, h * 0.45, h * 0.25);
                    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
                    cairo_fill(cr);
                  }};
  // Set separately after the braces, which is why this recipe is a named variable; the other
  // entries leave insetPixels at its default.
  fill.insetPixels = 2;
  s.push_back(fill);
  s.push_back({kSprites2, "menu-background.png", 480, 320, [](cairo_t* cr, F, double w, double h) { MenuBackground(cr, w, h); }});
  s.push_back({kSprites2, "arcade-button.png", 104, 128, [](cairo_t* cr, F f, double w, double h) {
                 ModeTile(cr, f, w, h, kOrange, "ARCADE", [](cairo_t* c, double x, double y, double z) {
                   // The paddle is moved slightly up and left, and its tilt takes the handle down
                   // and to the left, which leaves the upper right free for the ball.
                   Paddle(c, x - z * 0.06, y - z * 0.05, z * 0.3, 0.6);
                   Ball(c, x + z * 0.3, y - z * 0.28, z * 0.1);
                 });
               }});
  s.push_back({kSprites2, "league-button.png", 104, 128, [](cairo_t* cr, F f, double w, double h) {
                 ModeTile(cr, f, w, h, kTeal, "LEAGUE", LeagueIcon);
               }});
  s.push_back({kSprites2, "tournament-button.png", 104, 128, [](cairo_t* cr, F f, double w, double h) {
                 ModeTile(cr, f, w, h, kPurple, "TOURNAMENT", Trophy);
               }});
  s.push_back({kSprites2, "exclamation-badge.png", 28, 28, [](cairo_t* cr, F f, double w, double h) {
                 // Three discs on top of each other: a shadow one pixel lower, white with radius
                 // 12.5 and red with radius 10.5, which leaves a white ring 2 pixels wide.
                 cairo_arc(cr, w / 2, h / 2 + 1, w / 2 - 1, 0, 2 * M_PI);
                 cairo_set_source_rgba(cr, 0.02, 0.04, 0.1, 0.35);
                 cairo_fill(cr);
                 cairo_arc(cr, w / 2, h / 2, w / 2 - 1.5, 0, 2 * M_PI);
                 SetColor(cr, kWhite);
                 cairo_fill(cr);
                 cairo_arc(cr, w / 2, h / 2, w / 2 - 3.5, 0, 2 * M_PI);
                 VerticalGradient(cr, 0, h, kRed.top, kRed.bottom);
                 cairo_fill(cr);
                 Label(cr, f, Weight::Black, "!", w / 2, h / 2, 17, kWhite, 0.3);
               }});
  // Raised by one pixel for the coin's thickness: with r = 9.5 and the centre at y = 10, the lower
  // disc ends at about 20.6 of 22.
  s.push_back({kSprites2, "coin.png", 22, 22, [](cairo_t* cr, F, double w, double h) { Coin(cr, w / 2, h / 2 - 1, w / 2 - 1.5); }});
  s.push_back({kSprites2, "panel-center.png", 130, 72, [](cairo_t* cr, F, double w, double h) {
                 // The right half of a panel: flat where the mirrored left half meets it.
                 cairo_new_path(cr);
                 cairo_move_to(cr, 0, 0);
                 // Only the right corners are rounded, with radius 20. The left edge stays square
                 // at x = 0 so that the mirrored copy joins it without a notch.
                 cairo_line_to(cr, w - 20, 0);
                 cairo_arc(cr, w - 20, 20, 20, -M_PI / 2, 0);
                 cairo_arc(cr, w - 20, h - 20, 20, 0, M_PI / 2);
                 cairo_line_to(cr, 0, h);
                 cairo_close_path(cr);
                 cairo_set_source_rgb(cr, 1, 1, 1);
                 cairo_fill(cr);
               }});

  // ----- Atlas-Fonts: the social buttons, tournament tokens and bracket pieces, labels
  s.push_back({kFonts, "like-button.png", 48, 48, [](cairo_t* cr, F, double w, double h) {
                 double fh = 0;
                 ButtonBody(cr, 1, 1, w - 2, h - 2, 12, {Hex(0x5B7FD1), Hex(0x3B5998), Hex(0x263D6E)}, &fh);
                 cairo_set_source_rgba(cr, 0.02, 0.04, 0.1, 0.3);
                 ThumbsUp(cr, w / 2, 1 + fh / 2 + 1.2, fh * 0.62);
                 ThumbsUp(cr, w / 2, 1 + fh / 2, fh * 0.62);
               }});
  s.push_back({kFonts, "language-button.png", 96, 32, [](cairo_t* cr, F, double w, double h) {
                 double fh = 0;
                 ButtonBody(cr, 1, 1, w - 2, h - 2, (h - 2) * 0.5, {Hex(0x5D6B8A), Hex(0x3E4A66), Hex(0x2A3349)}, &fh);
                 // A globe at the left; the game writes the language's name right of it.
                 Globe(cr, 17, 1 + fh / 2, fh * 0.62);
               }});
  s.push_back({kFonts, "gamecenter-button.png", 48, 48, [](cairo_t* cr, F, double w, double h) {
                 double fh = 0;
                 ButtonBody(cr, 1, 1, w - 2, h - 2, 12, kPurple, &fh);
                 const double cy = 1 + fh / 2;
                 // A leaderboard: three bars like a podium, a star over the winner.
                 const double bars[3][2] = {{-9, 10}, {0, 15}, {9, 7}};
                 const double foot = cy + 10;
                 // Each pair is an offset from the middle and a height. The bars share one foot
                 // line and grow upwards from it, so the top is the foot minus the height.
                 for (auto& b : bars) {
                   RoundedRect(cr, w / 2 + b[0] - 3.5, foot - b[1], 7, b[1], 1.5);
                   cairo_set_source_rgb(cr, 1, 1, 1);
                   cairo_fill(cr);
                 }
                 // The star's centre is 6.5 pixels above the middle bar, whose height of 15 is
                 // repeated here. With a radius of 5 that leaves a gap of 1.5.
                 GoldStar(cr, w / 2, foot - 15 - 6.5, 5.0);
               }});
  s.push_back({kFonts, "free-coins.png", 56, 18, [](cairo_t* cr, F f, double w, double h) {
                 RoundedRect(cr, 1, 2, w - 2, h - 3, (h - 3) / 2);
                 cairo_set_source_rgba(cr, 0.02, 0.04, 0.1, 0.35);
                 cairo_fill(cr);
                 RoundedRect(cr, 1, 1, w - 2, h - 3, (h - 3) / 2);
                 VerticalGradient(cr, 1, h - 2, Hex(0xFFE45C), Hex(0xF5A623));
                 cairo_fill(cr);
                 // The coin covers x = 3.5 to 14.5 and leaves the rest of the 56 pixels for the
                 // word.
                 Coin(cr, 9, h / 2 - 0.5, 5.5);
                 // The game writes "free" on it, in the player's language.
               }});
  s.push_back({kFonts, "friendly-button.png", 112, 112, [](cairo_t* cr, F f, double w, double h) {
                 Token(cr, f, w, h, kGreen, Hex(0xD9A52B), "FRIENDLY", [](cairo_t* c, double x, double y, double z) {
                   // Two paddles crossed at the handles: a friendly match.
                   Paddle(c, x - z * 0.2, y - z * 0.1, z * 0.25, -0.65, Hex(0x2C2C34));
                   // The handles meet on the centre line about 1.3 radii from each blade, within
                   // their span of 0.72 to 1.67. This paddle is painted second, so its handle lies
                   // on top.
                   Paddle(c, x + z * 0.2, y - z * 0.1, z * 0.25, 0.65, Hex(0xE23B2E));
                   Ball(c, x, y - z * 0.36, z * 0.09);
                 });
               }});
  s.push_back({kFonts, "world-button.png", 112, 112, [](cairo_t* cr, F f, double w, double h) {
                 Token(cr, f, w, h, kBlue, Hex(0xC9D2DE), "WORLD", Globe);
               }});
  s.push_back({kFonts, "olympic-button.png", 112, 112, [](cairo_t* cr, F f, double w, double h) {
                 Token(cr, f, w, h, kRed, Hex(0xF0B429), "OLYMPIC", Laurel);
               }});
  s.push_back({kFonts, "podium.png", 120, 56, [](cairo_t* cr, F f, double w, double h) { Podium(cr, f, w, h); }});
  s.push_back({kFonts, "flag-panel.png", 60, 40, [](cairo_t* cr, F, double w, double h) {
                 RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
                 cairo_set_source_rgb(cr, 1, 1, 1);
                 cairo_fill(cr);
               }});
  s.push_back({kFonts, "hline.png", 16, 3, [](cairo_t* cr, F, double w, double h) {
                 cairo_rectangle(cr, 0, 0, w, h);
                 // The same thickness and opacity as the vertical line below, so that the two look
                 // alike where they meet in a bracket.
                 cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
                 cairo_fill(cr);
               }});
  s.push_back({kFonts, "vline.png", 3, 16, [](cairo_t* cr, F, double w, double h) {
                 cairo_rectangle(cr, 0, 0, w, h);
                 cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
                 cairo_fill(cr);
               }});
  s.push_back({kFonts, "line-arrow.png", 10, 12, [](cairo_t* cr, F, double w, double h) {
                 cairo_move_to(cr, 0, 0.5);
                 cairo_line_to(cr, w - 0.5, h / 2);
                 cairo_line_to(cr, 0, h - 0.5);
                 cairo_close_path(cr);
                 cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
                 cairo_fill(cr);
               }});
  // Room for the screen's title, which the game writes in the player's language.
  auto label = [](const char* text) {
    return [=](cairo_t* cr, F, double w, double h) {
      (void)text;
      // A faint rule under the title.
      cairo_rectangle(cr, 1, h - 2, w * 0.55, 1.2);
      // The rule covers 55 percent of the width, 165 of 300 pixels, near the foot, and the space
      // above it stays transparent for the title.
      cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
      cairo_fill(cr);
    };
  };
  s.push_back({kFonts, "select-country-label.png", 300, 30, label("SELECT YOUR COUNTRY")});
  s.push_back({kFonts, "select-opponent-label.png", 300, 30, label("SELECT OPPONENT")});
  return s;
}

}  // namespace netcord::art

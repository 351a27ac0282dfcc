/*
 * Describes the sprites of the "ads" atlas: five square app icons and one small badge. AdCatalogue
 * only fills a list of recipes; the drawing happens when a recipe's callback is called with a
 * context, the fonts and the sprite's size. The icon callbacks go through AppIcon, which paints
 * the tile and the name and calls the emblem function it was given for the picture. An emblem
 * draws around a centre, with its lengths as fractions of s, so it scales with the icon.
 */
#include "ad_art.h"

#include <cmath>

namespace netcord::art {

namespace {

using namespace palette;

// An app icon: a rounded square of the app's colour, a white emblem and its short name.
void AppIcon(cairo_t* cr, const Fonts& f, double w, double h, const Tone& tone, const char* name,
             void (*emblem)(cairo_t*, double, double, double)) {
  // Painted first, so the tile covers its middle and only a soft edge shows.
  SoftShadow(cr, 4, 5, w - 8, h - 9, 18, 0.45, 4);
  RoundedRect(cr, 3, 2, w - 6, h - 7, 18);
  VerticalGradient(cr, 2, h - 5, tone.top, tone.bottom);
  cairo_fill(cr);
  // Inset by 0.75, half the line width, so the stroke runs from the tile's edge at x = 3 inwards
  // to 4.5 and does not spill over the shadow.
  RoundedRect(cr, 3.75, 2.75, w - 7.5, h - 8.5, 17);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // For a 96 pixel icon the emblem is centred at y = 38.4 with s = 24.96, and the name at y = 76.8
  // with size 12.48.
  emblem(cr, w / 2, h * 0.40, h * 0.26);
  Label(cr, f, Weight::ExtraBold, name, w / 2, h * 0.80, h * 0.13, kWhite);
}

// Two red balls below and a white one above. Centres lie 2.04 r apart in the lower row and about
// 2.07 r from there to the top ball, so the balls nearly touch but never overlap.
void Snooker(cairo_t* cr, double cx, double cy, double s) {
  const double r = s * 0.34;
  const double xs[] = {-1.0, 1.0, 0.0};
  const double ys[] = {0.55, 0.55, -0.45};
  for (int i = 0; i < 3; ++i) {
    cairo_arc(cr, cx + xs[i] * r * 1.02, cy + ys[i] * r * 1.8, r, 0, 2 * M_PI);
    SetColor(cr, i == 2 ? kWhite : Hex(0xE03A33));
    cairo_fill(cr);
  }
}

void Golf(cairo_t* cr, double cx, double cy, double s) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, s * 0.09);
  cairo_move_to(cr, cx - s * 0.2, cy + s * 0.8);
  cairo_line_to(cr, cx - s * 0.2, cy - s * 0.8);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - s * 0.2, cy - s * 0.8);
  cairo_line_to(cr, cx + s * 0.6, cy - s * 0.55);
  cairo_line_to(cr, cx - s * 0.2, cy - s * 0.3);
  cairo_close_path(cr);
  SetColor(cr, kGold);
  cairo_fill(cr);
  cairo_arc(cr, cx + s * 0.35, cy + s * 0.7, s * 0.16, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

void Dartboard(cairo_t* cr, double cx, double cy, double s) {
  const Rgb rings[] = {kWhite, Hex(0xE03A33), kWhite, Hex(0x1D7333)};
  for (int i = 0; i < 4; ++i) {
    cairo_arc(cr, cx, cy, s * (0.9 - i * 0.22), 0, 2 * M_PI);
    SetColor(cr, rings[i]);
    cairo_fill(cr);
  }
}

void Pin(cairo_t* cr, double cx, double cy, double s) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The outline runs down the right side and back up the left with x mirrored, ending at its
  // starting point.
  cairo_move_to(cr, 0, -s * 0.9);
  cairo_curve_to(cr, s * 0.35, -s * 0.9, s * 0.2, -s * 0.3, s * 0.18, -s * 0.2);
  cairo_curve_to(cr, s * 0.55, s * 0.2, s * 0.45, s * 0.8, s * 0.2, s * 0.9);
  cairo_line_to(cr, -s * 0.2, s * 0.9);
  cairo_curve_to(cr, -s * 0.45, s * 0.8, -s * 0.55, s * 0.2, -s * 0.18, -s * 0.2);
  cairo_curve_to(cr, -s * 0.2, -s * 0.3, -s * 0.35, -s * 0.9, 0, -s * 0.9);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  cairo_rectangle(cr, -s * 0.2, -s * 0.42, s * 0.4, s * 0.1);
  SetColor(cr, Hex(0xE03A33));
  cairo_fill(cr);
  cairo_restore(cr);
}

void Leaf(cairo_t* cr, double cx, double cy, double s) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -0.7);
  // Squashes the circle to half its width along its own axis, and the rotation set before then
  // tilts the ellipse by about 40 degrees.
  cairo_scale(cr, 0.5, 1.0);
  cairo_arc(cr, 0, 0, s * 0.9, 0, 2 * M_PI);
  // The path is not part of the state cairo saves, so the tilted ellipse survives the restore and
  // is filled below.
  cairo_restore(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

}  // namespace

std::vector<SpriteRecipe> AdCatalogue() {
  using F = const Fonts&;
  std::vector<SpriteRecipe> s;
  s.push_back({"ads", "ad-snooker.png", 96, 96, [](cairo_t* cr, F f, double w, double h) {
                 AppIcon(cr, f, w, h, kGreen, "Snooker", Snooker);
               }});
  s.push_back({"ads", "ad-minigolf.png", 96, 96, [](cairo_t* cr, F f, double w, double h) {
                 AppIcon(cr, f, w, h, kTeal, "Mini Golf", Golf);
               }});
  s.push_back({"ads", "ad-darts.png", 96, 96, [](cairo_t* cr, F f, double w, double h) {
                 AppIcon(cr, f, w, h, kSlate, "Darts", Dartboard);
               }});
  s.push_back({"ads", "ad-bowling.png", 96, 96, [](cairo_t* cr, F f, double w, double h) {
                 AppIcon(cr, f, w, h, kPurple, "Bowling", Pin);
               }});
  s.push_back({"ads", "ad-publisher.png", 96, 96, [](cairo_t* cr, F f, double w, double h) {
                 AppIcon(cr, f, w, h, kOrange, "More", Leaf);
               }});
  s.push_back({"ads", "ad-badge-new.png", 44, 24, [](cairo_t* cr, F f, double w, double h) {
                 // A radius of half the height makes the ends full half circles: 11 for a badge 24
                 // high.
                 RoundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
                 VerticalGradient(cr, 1, h - 1, Hex(0xFF7468), Hex(0xE03A33));
                 cairo_fill(cr);
                 RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
                 cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
                 cairo_set_line_width(cr, 1.2);
                 cairo_stroke(cr);
                 Label(cr, f, Weight::Black, "NEW", w / 2, h / 2, h * 0.45, kWhite, 0.25);
               }});
  return s;
}

}  // namespace netcord::art

/*
 * Holds the drawing helpers shared by the sprite art, on top of cairo and FreeType. RoundedRect
 * and Star only add a path, and SetColor and VerticalGradient only set the source, so the caller
 * has to fill or stroke afterwards. Button bodies, labels and the gold star build on these and
 * paint from back to front, as later shapes must cover parts of earlier ones. Labels take their
 * typeface from a Fonts object, which loads the files once in its constructor.
 */
#include "art_style.h"

#include <cairo-ft.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace netcord::art {

namespace {
// Indexed by int(weight), so the order must match the Weight enum, from Medium at 0 to Black at 4.
const char* kFiles[5] = {"LeagueSpartan-Medium.otf", "LeagueSpartan-SemiBold.otf", "LeagueSpartan-Bold.otf",
                         "LeagueSpartan-ExtraBold.otf", "LeagueSpartan-Black.otf"};

void SelectFont(cairo_t* cr, const Fonts& fonts, Weight weight, double size) {
  cairo_set_font_face(cr, fonts.CairoFace(weight));
  cairo_set_font_size(cr, size);
}

// League Spartan's capitals stand about 0.7 em tall.
constexpr double kCapHeight = 0.70;
}  // namespace

Fonts::Fonts(const std::string& directory) {
  // If FreeType does not start, ok_ stays false and the faces stay null.
  if (FT_Init_FreeType(&library_) != 0) return;
  ok_ = true;
  for (int i = 0; i < 5; ++i) {
    const std::string path = directory + "/" + kFiles[i];
    // A file that cannot be opened leaves its slot null and the loop goes on, so one run reports
    // every such file. Cairo takes a null face as its default font, so check ok() before drawing.
    if (FT_New_Face(library_, path.c_str(), 0, &faces_[i]) != 0) {
      std::fprintf(stderr, "artgen: cannot open %s\n", path.c_str());
      ok_ = false;
      continue;
    }
    cairoFaces_[i] = cairo_ft_font_face_create_for_ft_face(faces_[i], 0);
  }
}

Fonts::~Fonts() {
  // Cairo may keep its faces in a cache past this point, so the FreeType faces stay open until
  // the tool exits.
  for (int i = 0; i < 5; ++i) {
    if (cairoFaces_[i]) cairo_font_face_destroy(cairoFaces_[i]);
  }
}

FT_Face Fonts::Face(Weight weight) const { return faces_[int(weight)]; }
cairo_font_face_t* Fonts::CairoFace(Weight weight) const { return cairoFaces_[int(weight)]; }

void SetColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side, so the corner arcs cannot overlap: 40 x 20 with r
  // = 18 is drawn with r = 10.
  r = std::min({r, w / 2, h / 2});
  // Starts without a current point; otherwise cairo would draw a line from the previous one to the
  // first arc. The straight sides need no calls, as each arc is joined to the end of the one
  // before.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void SoftShadow(cairo_t* cr, double x, double y, double w, double h, double r, double alpha, double spread) {
  const int layers = 6;
  for (int i = layers; i >= 1; --i) {
    // The layers shrink from the full spread to a sixth of it and each has a sixth of alpha, so
    // the shadow darkens inwards. With alpha 0.45 the outermost ring has 0.075 and the middle,
    // under six layers, about 0.37.
    const double e = spread * i / layers;
    RoundedRect(cr, x - e, y - e, w + 2 * e, h + 2 * e, r + e);
    cairo_set_source_rgba(cr, 0.02, 0.04, 0.1, alpha / layers);
    cairo_fill(cr);
  }
}

void VerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so this one can be dropped before the
  // caller fills.
  cairo_pattern_destroy(p);
}

void ButtonBody(cairo_t* cr, double x, double y, double w, double h, double radius, const Tone& tone,
                double* faceHeight) {
  // The lip is at least 2.5 high. For h = 60 it is 4.2, which with 2 for the shadow leaves a face
  // of 53.8.
  const double lip = std::max(2.5, h * 0.07);
  const double shadowRoom = 2.0;
  const double fh = h - lip - shadowRoom;
  SoftShadow(cr, x + 1, y + lip + 1.5, w - 2, fh, radius, 0.45, 1.8);
  // The lip is a full copy of the face moved down; the face painted next hides all but the strip
  // at the bottom.
  RoundedRect(cr, x, y + lip, w, fh, radius);
  SetColor(cr, tone.lip);
  cairo_fill(cr);
  RoundedRect(cr, x, y, w, fh, radius);
  VerticalGradient(cr, y, y + fh, tone.top, tone.bottom);
  cairo_fill(cr);
  // Gloss over the upper half.
  cairo_save(cr);
  RoundedRect(cr, x, y, w, fh, radius);
  // Keeps the gloss inside the rounded corners of the face. The clip lasts until the restore, so
  // the rim is drawn without it.
  cairo_clip(cr);
  RoundedRect(cr, x + 1.5, y + 1.5, w - 3, fh * 0.48, radius * 0.8);
  cairo_pattern_t* gloss = cairo_pattern_create_linear(0, y, 0, y + fh * 0.5);
  cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.32);
  cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.04);
  cairo_set_source(cr, gloss);
  cairo_fill(cr);
  cairo_pattern_destroy(gloss);
  cairo_restore(cr);
  // Rim.
  RoundedRect(cr, x + 0.75, y + 0.75, w - 1.5, fh - 1.5, std::max(0.0, radius - 0.75));
  cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  if (faceHeight) *faceHeight = fh;
}

void RoundButtonBody(cairo_t* cr, double x, double y, double d, const Tone& tone) {
  double fh = 0;
  // The face is lower than d by the lip and the shadow, and RoundedRect cuts the radius to match:
  // d = 50 gives a face 44.5 high with a radius of 22.25.
  ButtonBody(cr, x, y, d, d, d / 2, tone, &fh);
  (void)fh;
}

double LabelWidth(cairo_t* cr, const Fonts& fonts, Weight weight, const std::string& text, double size) {
  SelectFont(cr, fonts, weight, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // The advance is also what Label centres by, so this width agrees with the room a label takes.
  // The call leaves the font selected in the context.
  return e.x_advance;
}

// The caller must have selected the font. The position is set again for the second pass because
// showing text moves the current point.
static void DrawText(cairo_t* cr, const std::string& text, double x, double baseline, Rgb color, double shadowAlpha) {
  if (shadowAlpha > 0) {
    cairo_move_to(cr, x, baseline + 1.2);
    cairo_set_source_rgba(cr, 0.02, 0.04, 0.1, shadowAlpha);
    cairo_show_text(cr, text.c_str());
  }
  cairo_move_to(cr, x, baseline);
  SetColor(cr, color);
  cairo_show_text(cr, text.c_str());
}

void Label(cairo_t* cr, const Fonts& fonts, Weight weight, const std::string& text, double cx, double cy,
           double size, Rgb color, double shadowAlpha) {
  SelectFont(cr, fonts, weight, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // The baseline lies half a cap height under cy: size 20 at cy = 50 puts it at 57, with capitals
  // from 43 to 57. The text's own height is not used, so letters with descenders do not shift the
  // line.
  DrawText(cr, text, cx - e.x_advance / 2, cy + size * kCapHeight / 2, color, shadowAlpha);
}

void LabelLeft(cairo_t* cr, const Fonts& fonts, Weight weight, const std::string& text, double x, double cy,
               double size, Rgb color, double shadowAlpha) {
  SelectFont(cr, fonts, weight, size);
  DrawText(cr, text, x, cy + size * kCapHeight / 2, color, shadowAlpha);
}

void OutlinedLabel(cairo_t* cr, const Fonts& fonts, Weight weight, const std::string& text, double cx, double cy,
                   double size, Rgb top, Rgb bottom, Rgb outline, double outlineWidth) {
  SelectFont(cr, fonts, weight, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  const double x = cx - e.x_advance / 2, baseline = cy + size * kCapHeight / 2;
  cairo_save(cr);
  // Shadow.
  cairo_move_to(cr, x, baseline + outlineWidth * 0.9);
  cairo_text_path(cr, text.c_str());
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Half of a stroke falls inside the letters, where the fill covers it, so the line is twice as
  // wide as the outline that should show.
  cairo_set_line_width(cr, outlineWidth * 2);
  cairo_set_source_rgba(cr, 0.02, 0.04, 0.1, 0.45);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, x, baseline);
  cairo_text_path(cr, text.c_str());
  SetColor(cr, outline);
  cairo_set_line_width(cr, outlineWidth * 2);
  cairo_stroke_preserve(cr);
  // The gradient spans only the capitals, from their top down to the baseline; below that the
  // bottom colour continues.
  VerticalGradient(cr, baseline - size * kCapHeight, baseline, top, bottom);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart, starting straight up, with even ones on the outer radius and
    // odd ones on the inner.
    const double a = rotation - M_PI / 2 + i * M_PI / 5;
    const double r = i % 2 == 0 ? outer : inner;
    const double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
    if (i == 0) {
      cairo_move_to(cr, px, py);
    } else {
      cairo_line_to(cr, px, py);
    }
  }
  cairo_close_path(cr);
}

void GoldStar(cairo_t* cr, double cx, double cy, double outer) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Star(cr, cx, cy + outer * 0.08, outer, outer * 0.48);
  cairo_set_source_rgba(cr, 0.45, 0.25, 0.0, 0.55);
  cairo_set_line_width(cr, outer * 0.22);
  cairo_stroke(cr);
  Star(cr, cx, cy, outer * 0.92, outer * 0.44);
  VerticalGradient(cr, cy - outer, cy + outer, palette::kGold, palette::kGoldDeep);
  // Keeps the path so that the pale rim can follow the same star.
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 1, 0.97, 0.8, 0.7);
  cairo_set_line_width(cr, outer * 0.06);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace netcord::art

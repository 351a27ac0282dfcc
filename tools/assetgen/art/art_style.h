#pragma once
// The look every sprite of the game shares: one palette, one button shape (a rounded face with a
// darker lip under it, a soft drop shadow and a gloss on the upper half), white labels with a
// soft shadow, and League Spartan for every letter. Drawing code works in logical pixels; the
// context is scaled to the atlas resolution before a sprite is drawn.

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace netcord::art {

struct Rgb {
  double r, g, b;
};

constexpr Rgb Hex(unsigned v) { return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0}; }

// One colour family: the face's top and bottom and the lip under it.
struct Tone {
  Rgb top, bottom, lip;
};

namespace palette {
inline constexpr Rgb kNavy = Hex(0x14213D);
inline constexpr Rgb kNight = Hex(0x0B1426);
inline constexpr Rgb kCream = Hex(0xFBF7EC);
inline constexpr Rgb kCreamEdge = Hex(0xE4D9BF);
inline constexpr Rgb kInk = Hex(0x434636);  // the dialog's text colour
inline constexpr Rgb kGold = Hex(0xFFD34D);
inline constexpr Rgb kGoldDeep = Hex(0xF29E1F);
inline constexpr Rgb kWhite = Hex(0xFFFFFF);
inline constexpr Tone kOrange{Hex(0xFFA23A), Hex(0xF26A0C), Hex(0xB44A06)};
inline constexpr Tone kGreen{Hex(0x5AD67A), Hex(0x2FA04B), Hex(0x1D7333)};
inline constexpr Tone kBlue{Hex(0x55A3FF), Hex(0x2467D6), Hex(0x17479A)};
inline constexpr Tone kPurple{Hex(0xA47CFF), Hex(0x6A3BD6), Hex(0x47239A)};
inline constexpr Tone kRed{Hex(0xFF7468), Hex(0xE03A33), Hex(0xA0231D)};
inline constexpr Tone kSlate{Hex(0x7888A2), Hex(0x4A576E), Hex(0x2E3849)};
inline constexpr Tone kTeal{Hex(0x3FD6C6), Hex(0x139A8C), Hex(0x0B6A60)};
inline constexpr Tone kAmber{Hex(0xFFCF4A), Hex(0xF29A12), Hex(0xA86508)};
}  // namespace palette

enum class Weight { Medium, SemiBold, Bold, ExtraBold, Black };

// The font files, opened once.
class Fonts {
 public:
  explicit Fonts(const std::string& directory);
  ~Fonts();
  bool ok() const { return ok_; }
  FT_Face Face(Weight weight) const;
  cairo_font_face_t* CairoFace(Weight weight) const;

 private:
  FT_Library library_ = nullptr;
  FT_Face faces_[5] = {};
  cairo_font_face_t* cairoFaces_[5] = {};
  bool ok_ = false;
};

void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A soft shadow of a rounded rectangle (stacked widening layers).
void SoftShadow(cairo_t* cr, double x, double y, double w, double h, double r, double alpha, double spread);
void VerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);

// The game's button body filling the box (x, y, w, h): shadow and lip at the bottom, the face
// above them with its gloss and rim. Returns the face's box (x, y, w, faceHeight) via faceHeight.
void ButtonBody(cairo_t* cr, double x, double y, double w, double h, double radius, const Tone& tone,
                double* faceHeight = nullptr);
// A round button body of diameter d at (x, y) top-left.
void RoundButtonBody(cairo_t* cr, double x, double y, double d, const Tone& tone);

// Text centred on (cx, cy) by its cap height; size in logical pixels.
void Label(cairo_t* cr, const Fonts& fonts, Weight weight, const std::string& text, double cx, double cy,
           double size, Rgb color, double shadowAlpha = 0.35);
// Left-aligned variant; x is the left edge.
void LabelLeft(cairo_t* cr, const Fonts& fonts, Weight weight, const std::string& text, double x, double cy,
               double size, Rgb color, double shadowAlpha = 0.35);
// Text with a thick outline and a gradient fill (the match's big messages).
void OutlinedLabel(cairo_t* cr, const Fonts& fonts, Weight weight, const std::string& text, double cx, double cy,
                   double size, Rgb top, Rgb bottom, Rgb outline, double outlineWidth);
// The width a label would take.
double LabelWidth(cairo_t* cr, const Fonts& fonts, Weight weight, const std::string& text, double size);

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation = 0.0);
void GoldStar(cairo_t* cr, double cx, double cy, double outer);

}  // namespace netcord::art

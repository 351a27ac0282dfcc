#pragma once
// A bitmap font made ready for drawing: the font "futura-19" with its page sprite "futura-19.png"
// from the fonts atlas, plus the settings that texts take when their text is set (alignment,
// wrapping). Copies share one set of settings, so a screen and its dialog can hand one font
// around and re-set its wrapping before each text.

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace netcord {

class BitmapFont;
struct AtlasFrame;
class UiToolkit;
class UiTextInstance;

enum class UiTextAlignMode { Left, Center, Right };
enum class UiTextVerticalAlignMode { Top, Middle, Bottom };
// None: lines break only at '\n'. MinimumLength: also before a word that would pass the wrap
// width, and inside a word that is wider than the whole width.
enum class UiTextLineWrapMode { None, MinimumLength };

struct UiGlyphQuad {
  glm::vec2 topLeft;  // unscaled screen pixels from the text block's top-left corner
  glm::vec2 size;
  glm::vec2 pageTopLeft;  // fractions of the page sprite
  glm::vec2 pageBottomRight;
};

struct UiTextLayout {
  std::vector<UiGlyphQuad> glyphs;
  glm::vec2 size{0.0f};  // unscaled screen pixels
  int lines = 0;
};

class UiText {
 public:
  UiText(UiToolkit& fontsToolkit, std::string_view fontName, std::string_view pageFileName);

  UiTextAlignMode alignMode() const { return state_->alignMode; }
  void SetAlignMode(UiTextAlignMode mode) { state_->alignMode = mode; }
  UiTextVerticalAlignMode verticalAlignMode() const { return state_->verticalAlignMode; }
  void SetVerticalAlignMode(UiTextVerticalAlignMode mode) { state_->verticalAlignMode = mode; }
  UiTextLineWrapMode wrapMode() const { return state_->wrapMode; }
  void SetWrapMode(UiTextLineWrapMode mode) { state_->wrapMode = mode; }
  // Logical pixels.
  float lineWrapWidth() const { return state_->lineWrapWidth; }
  void SetLineWrapWidth(float width) { state_->lineWrapWidth = width; }

  // A text instance; (x, y) in screen pixels from the screen's top-left corner is the point the
  // alignments refer to (the top-left corner of a left- and top-aligned text).
  std::unique_ptr<UiTextInstance> AddTextInstance(std::string text, float x, float y, float scale = 1.0f,
                                                  int depth = 1, glm::vec4 color = glm::vec4(1.0f));
  std::unique_ptr<UiTextInstance> AddTextInstance(std::string text, float x, float y, float scale, int depth,
                                                  glm::vec4 color, UiTextAlignMode alignMode,
                                                  UiTextVerticalAlignMode verticalAlignMode);

  // Size of a text as this font would lay it out now, screen pixels.
  glm::vec2 SizeForText(std::string_view text, float scale = 1.0f) const;

  // Lays out a text with the current wrapping; the instance's scale shrinks or widens the room.
  void LayOut(std::string_view text, float scale, UiTextAlignMode alignMode, UiTextLayout& out) const;
  // Lays out a text wrapped at `roomPixels` (the font's atlas pixels; 0: only at '\n'), whatever
  // the font's own wrapping settings. Layouts are in atlas pixels: drawn, each is
  // UiCanvas::pixelScale() screen pixels.
  void LayOutInRoom(std::string_view text, float roomPixels, UiTextAlignMode alignMode, UiTextLayout& out) const;

  UiToolkit& toolkit() const { return *state_->toolkit; }
  const BitmapFont* font() const { return state_->font; }
  const AtlasFrame* page() const { return state_->page; }
  bool valid() const { return state_->font && state_->page; }

 private:
  struct State {
    UiToolkit* toolkit = nullptr;
    const BitmapFont* font = nullptr;
    const AtlasFrame* page = nullptr;
    UiTextAlignMode alignMode = UiTextAlignMode::Left;
    UiTextVerticalAlignMode verticalAlignMode = UiTextVerticalAlignMode::Top;
    UiTextLineWrapMode wrapMode = UiTextLineWrapMode::None;
    float lineWrapWidth = 0.0f;
  };
  std::shared_ptr<State> state_;
};

}  // namespace netcord

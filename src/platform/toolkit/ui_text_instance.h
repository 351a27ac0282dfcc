#pragma once
// One text on the screen in a bitmap font. Its position is the point its alignments refer to:
// the left edge, centre or right edge of its widest line, and the top, middle or bottom of its
// block of lines. Its scale (x) scales the glyphs. Setting the text lays it out again with the
// font's wrapping settings of that moment.

#include <string>

#include "platform/toolkit/ui_object.h"
#include "platform/toolkit/ui_text.h"

namespace netcord {

class UiTextInstance : public UiObject {
 public:
  UiTextInstance(const UiText& font, std::string text, float x, float y, float scale, int depth, glm::vec4 color,
                 UiTextAlignMode alignMode, UiTextVerticalAlignMode verticalAlignMode);

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  const UiText& font() const { return font_; }

  UiTextAlignMode alignMode() const { return alignMode_; }
  void SetAlignMode(UiTextAlignMode mode);
  UiTextVerticalAlignMode verticalAlignMode() const { return verticalAlignMode_; }
  void SetVerticalAlignMode(UiTextVerticalAlignMode mode);

  float textScale() const { return localScale().x; }
  void SetTextScale(float scale) { SetLocalScale({scale, scale}); }
  int lineCount() const { return layout_.lines; }

  std::string_view shownText() const override { return text_; }
  UiRect LocalRect() const override;
  void AppendQuads(UiQuadSink& sink) const override;

 protected:
  void OnScaleChanged() override { Relayout(); }

 private:
  void Relayout();
  // The glyphs' atlas pixels to screen pixels.
  float drawnScale() const;

  UiText font_;
  std::string text_;
  UiTextAlignMode alignMode_;
  UiTextVerticalAlignMode verticalAlignMode_;
  UiTextLayout layout_;
};

}  // namespace netcord

/*
 * Shows one string in a bitmap font, keeping its layout between frames. Relayout() stores glyph
 * quads in atlas pixels; LocalRect() and AppendQuads() scale them by drawnScale() when asked.
 * Whatever changes line breaks or glyph offsets must therefore go through Relayout(), while
 * position, colour and vertical alignment take effect without it.
 */
#include "platform/toolkit/ui_text_instance.h"

#include "platform/toolkit/texture_atlas.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_quad.h"
#include "platform/toolkit/ui_toolkit.h"

namespace netcord {

UiTextInstance::UiTextInstance(const UiText& font, std::string text, float x, float y, float scale, int depth,
                               glm::vec4 color, UiTextAlignMode alignMode, UiTextVerticalAlignMode verticalAlignMode)
    : UiObject(font.toolkit().canvas()),
      font_(font),
      text_(std::move(text)),
      alignMode_(alignMode),
      verticalAlignMode_(verticalAlignMode) {
  SetDepth(depth);
  SetColor(color);
  SetLocalPosition({x, -y});
  SetLocalScale({scale, scale});
  // Needs the text, alignment and scale set above, and fills layout_ before the object is listed
  // for drawing.
  Relayout();
  RegisterDrawable();
}

void UiTextInstance::SetText(std::string text) {
  text_ = std::move(text);
  Relayout();
}

void UiTextInstance::SetAlignMode(UiTextAlignMode mode) {
  alignMode_ = mode;
  // Horizontal alignment is part of the stored glyph offsets; the vertical mode is read only in
  // LocalRect(), so its setter needs no new layout.
  Relayout();
}

void UiTextInstance::SetVerticalAlignMode(UiTextVerticalAlignMode mode) { verticalAlignMode_ = mode; }

// Takes the font's wrap settings as they are at this moment; later changes to them show only after
// the next call.
void UiTextInstance::Relayout() { font_.LayOut(text_, textScale(), alignMode_, layout_); }

float UiTextInstance::drawnScale() const { return textScale() * font_.toolkit().canvas().pixelScale(); }

UiRect UiTextInstance::LocalRect() const {
  const float k = drawnScale();
  const float w = layout_.size.x * k, h = layout_.size.y * k;
  // The alignments decide which point of the block lies at position(): a 200 x 40 block, centred
  // and middle, starts at (-100, -20).
  const float x = alignMode_ == UiTextAlignMode::Left ? 0.0f : alignMode_ == UiTextAlignMode::Center ? -w * 0.5f : -w;
  const float y = verticalAlignMode_ == UiTextVerticalAlignMode::Top      ? 0.0f
                  : verticalAlignMode_ == UiTextVerticalAlignMode::Middle ? -h * 0.5f
                                                                          : -h;
  return {x, y, w, h};
}

void UiTextInstance::AppendQuads(UiQuadSink& sink) const {
  const AtlasFrame* page = font_.page();
  if (!page || layout_.glyphs.empty()) return;
  const UiRect rect = screenRect();
  const float k = drawnScale();
  const UiImage* texture = &font_.toolkit().atlas().image();
  for (const UiGlyphQuad& g : layout_.glyphs) {
    // Glyph offsets count from the block's corner, which screenRect() has already aligned: rect.x
    // 10, offset 5, width 8 and k = 2 span 20 to 36.
    const glm::vec2 tl(rect.x + g.topLeft.x * k, rect.y + g.topLeft.y * k);
    const glm::vec2 br = tl + g.size * k;
    const glm::vec2 corners[4] = {tl, {br.x, tl.y}, br, {tl.x, br.y}};
    const glm::vec2 uvs[4] = {page->UvAt(g.pageTopLeft.x, g.pageTopLeft.y),
                              page->UvAt(g.pageBottomRight.x, g.pageTopLeft.y),
                              page->UvAt(g.pageBottomRight.x, g.pageBottomRight.y),
                              page->UvAt(g.pageTopLeft.x, g.pageBottomRight.y)};
    sink.Add(texture, corners, uvs, color());
  }
}

}  // namespace netcord

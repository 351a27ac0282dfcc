/*
 * Fits a text into a box on a sprite and emits its letters as textured quads. Fit has to run
 * first: it stores the layout, scale and offset that inkRect and AppendQuads read. All three are
 * in the sprite's source pixels, and only the caller's toScreen turns them into screen positions.
 * AppendQuads goes through Append once per outline copy and once more for the letters.
 */
#include "platform/toolkit/ui_caption.h"

#include <algorithm>
#include <functional>

#include "platform/toolkit/texture_atlas.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_quad.h"
#include "platform/toolkit/ui_toolkit.h"

namespace netcord {

namespace {
// Words that would shrink below this on one line try more lines first.
constexpr float kWrapBelowScale = 0.8f;

struct Ink {
  float top = 0.0f, bottom = 0.0f;
};
// Vertical extent of the glyph quads, which can differ from the layout's own height; without
// glyphs the layout's height stands in.
Ink InkOf(const UiTextLayout& layout) {
  if (layout.glyphs.empty()) return {0.0f, layout.size.y};
  Ink ink{1e9f, -1e9f};
  for (const UiGlyphQuad& g : layout.glyphs) {
    ink.top = std::min(ink.top, g.topLeft.y);
    ink.bottom = std::max(ink.bottom, g.topLeft.y + g.size.y);
  }
  return ink;
}
}  // namespace

UiCaption::UiCaption(const UiText& font, std::string text, UiCaptionStyle style)
    : font_(font), text_(std::move(text)), style_(style) {}

void UiCaption::Fit(float spriteWidth, float spriteHeight) {
  // The stored size starts at -1, so the first call with a real size gets past this; later calls
  // do work only when the size changes.
  if (fittedFor_ == glm::vec2(spriteWidth, spriteHeight)) return;
  fittedFor_ = {spriteWidth, spriteHeight};
  const float boxW = style_.box.width * spriteWidth, boxH = style_.box.height * spriteHeight;
  auto scaleFor = [&](const UiTextLayout& l) {
    const Ink ink = InkOf(l);
    const float w = l.size.x, h = ink.bottom - ink.top;
    float k = style_.maxScale;
    // A zero width or height sets no limit, which also avoids dividing by zero.
    if (w > 0.0f) k = std::min(k, boxW / w);
    if (h > 0.0f) k = std::min(k, boxH / h);
    return std::max(k, 0.0f);
  };
  font_.LayOutInRoom(text_, 0.0f, style_.align, layout_);
  scale_ = scaleFor(layout_);
  if (scale_ < kWrapBelowScale && text_.find(' ') != std::string::npos) {
    // More lines at a room that keeps the letters as large as the box's height allows.
    UiTextLayout wrapped;
    const float oneLine = layout_.size.x;
    for (int lines = 2; lines <= 3; ++lines) {
      font_.LayOutInRoom(text_, oneLine / float(lines) * 1.15f, style_.align, wrapped);
      const float k = scaleFor(wrapped);
      // Strictly greater, so on a tie the layout with fewer lines stays.
      if (k > scale_) {
        scale_ = k;
        layout_ = wrapped;
      }
    }
  }
  // Measured again because wrapping may have replaced the layout.
  const Ink ink = InkOf(layout_);
  const float x0 = style_.box.x * spriteWidth, y0 = style_.box.y * spriteHeight;
  const float w = layout_.size.x * scale_;
  const float left = style_.align == UiTextAlignMode::Left     ? x0
                     : style_.align == UiTextAlignMode::Right ? x0 + boxW - w
                                                              : x0 + (boxW - w) * 0.5f;
  // The letters' ink centred in the box's height.
  const float top = y0 + (boxH - (ink.bottom - ink.top) * scale_) * 0.5f - ink.top * scale_;
  offset_ = {left, top};
}

UiRect UiCaption::inkRect() const {
  const Ink ink = InkOf(layout_);
  return {offset_.x, offset_.y + ink.top * scale_, layout_.size.x * scale_, (ink.bottom - ink.top) * scale_};
}

void UiCaption::AppendQuads(UiQuadSink& sink, const std::function<glm::vec2(glm::vec2)>& toScreen,
                            const glm::vec4& tint) const {
  if (style_.outline.a > 0.0f) {
    // Logical pixels to the sprite's atlas pixels, which the caption is laid out in.
    const float d = style_.outlinePixels * float(font_.toolkit().canvas().atlasScale());
    // Takes only the tint's alpha: the outline fades with the sprite but keeps its own colour.
    const glm::vec4 outline = style_.outline * glm::vec4(1.0f, 1.0f, 1.0f, tint.a);
    // About 1/sqrt(2), so diagonal copies lie roughly as far out as the straight ones.
    const float e = d * 0.7f;
    for (glm::vec2 shift : {glm::vec2(-d, 0), glm::vec2(d, 0), glm::vec2(0, -d), glm::vec2(0, d), glm::vec2(-e, -e),
                            glm::vec2(e, -e), glm::vec2(-e, e), glm::vec2(e, e), glm::vec2(0, d * 1.6f)}) {
      Append(sink, shift, outline, toScreen);
    }
  }
  // Added last so the letters lie over their outline.
  Append(sink, glm::vec2(0.0f), style_.color * tint, toScreen);
}

void UiCaption::Append(UiQuadSink& sink, glm::vec2 shift, const glm::vec4& color,
                       const std::function<glm::vec2(glm::vec2)>& toScreen) const {
  const AtlasFrame* page = font_.page();
  if (!page || color.a <= 0.0f) return;
  const UiImage* texture = &font_.toolkit().atlas().image();
  for (const UiGlyphQuad& g : layout_.glyphs) {
    const glm::vec2 tl = offset_ + shift + g.topLeft * scale_;
    const glm::vec2 br = tl + g.size * scale_;
    // Corners are mapped one by one, so toScreen may rotate as well as scale; their order must
    // match that of uvs.
    const glm::vec2 corners[4] = {toScreen(tl), toScreen({br.x, tl.y}), toScreen(br), toScreen({tl.x, br.y})};
    const glm::vec2 uvs[4] = {page->UvAt(g.pageTopLeft.x, g.pageTopLeft.y),
                              page->UvAt(g.pageBottomRight.x, g.pageTopLeft.y),
                              page->UvAt(g.pageBottomRight.x, g.pageBottomRight.y),
                              page->UvAt(g.pageTopLeft.x, g.pageBottomRight.y)};
    sink.Add(texture, corners, uvs, color);
  }
}

}  // namespace netcord

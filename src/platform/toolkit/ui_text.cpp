/*
 * Turns UTF-8 strings into positioned glyph quads of a bitmap font, and measures them. LayOut()
 * converts the shared wrap settings into a room in atlas pixels, and LayOutInRoom() does the work:
 * decode, replace missing letters, break into lines, then place the glyphs line by line. The
 * results stay in unscaled atlas pixels, so callers multiply by the text scale and the canvas's
 * pixelScale(). Font, page and settings sit in one State that copies of a UiText share, so a
 * setting changed through one copy affects later layouts through the others.
 */
#include "platform/toolkit/ui_text.h"

#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "platform/base/log.h"
#include "platform/toolkit/bitmap_font.h"
#include "platform/toolkit/texture_atlas.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_text_instance.h"
#include "platform/toolkit/ui_toolkit.h"

namespace netcord {

namespace {

// UTF-8 to code points; a broken sequence becomes U+FFFD and decoding goes on.
void Decode(std::string_view text, std::vector<uint32_t>& out) {
  // The lead byte gives the length, and each continuation byte adds six bits: C3 A9 becomes 3,
  // then (3 << 6) | 0x29 = U+00E9.
  out.clear();
  size_t i = 0;
  while (i < text.size()) {
    const uint8_t c = uint8_t(text[i]);
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6 || (c >> 4) == 0xE || (c >> 3) == 0x1E) {
      len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
      if (i + len <= text.size()) {
        cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
          const uint8_t cc = uint8_t(text[i + k]);
          if ((cc >> 6) != 0x2) {
            ok = false;
            break;
          }
          cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
          cp = 0xFFFD;
          // Step over the lead byte only, so the byte that broke the sequence is read afresh: E2
          // 82 41 gives U+FFFD, U+FFFD, 'A'.
          len = 1;
        }
      } else {
        len = 1;
      }
    }
    out.push_back(cp);
    i += len;
  }
}

// A letter the font lacks is drawn as the font's box (U+FFFD), else as '?', so the gap shows;
// each such letter is logged once per font.
uint32_t Replacement(const BitmapFont& font, uint32_t missing) {
  // Shared by all fonts and keyed by font name and letter; the mutex guards the set when texts are
  // laid out on several threads.
  static std::mutex mutex;
  static std::set<std::pair<std::string, uint32_t>> logged;
  {
    std::lock_guard lock(mutex);
    if (logged.emplace(font.name(), missing).second) {
      Log::Warning("Font {} has no glyph for U+{:04X}; it is drawn as a box", font.name(), missing);
    }
  }
  if (font.Glyph(0xFFFD)) return 0xFFFD;
  // The space is returned without a check; if the font lacks that too, the layout gives it no
  // advance and no quad.
  return font.Glyph('?') ? uint32_t('?') : uint32_t(' ');
}

}  // namespace

UiText::UiText(UiToolkit& fontsToolkit, std::string_view fontName, std::string_view pageFileName)
    : state_(std::make_shared<State>()) {
  state_->toolkit = &fontsToolkit;
  state_->font = fontsToolkit.canvas().Font(fontName);
  state_->page = fontsToolkit.Frame(pageFileName);
  // A mismatch is only reported: the page passed in is the one used. Font or page may be null
  // here, which valid() tells.
  if (state_->font && state_->font->pageFile() != pageFileName) {
    Log::Warning("Font {} names page \"{}\"; drawing it from \"{}\"", fontName, state_->font->pageFile(),
                 pageFileName);
  }
}

std::unique_ptr<UiTextInstance> UiText::AddTextInstance(std::string text, float x, float y, float scale, int depth,
                                                        glm::vec4 color) {
  // The alignments are read now and passed by value, so changing the font's modes later leaves
  // this instance's own modes alone.
  return AddTextInstance(std::move(text), x, y, scale, depth, color, alignMode(), verticalAlignMode());
}

std::unique_ptr<UiTextInstance> UiText::AddTextInstance(std::string text, float x, float y, float scale, int depth,
                                                        glm::vec4 color, UiTextAlignMode align,
                                                        UiTextVerticalAlignMode verticalAlign) {
  return std::make_unique<UiTextInstance>(*this, std::move(text), x, y, scale, depth, color, align, verticalAlign);
}

glm::vec2 UiText::SizeForText(std::string_view text, float scale) const {
  UiTextLayout layout;
  LayOut(text, scale, alignMode(), layout);
  return layout.size * scale * toolkit().canvas().pixelScale();
}

void UiText::LayOut(std::string_view text, float scale, UiTextAlignMode align, UiTextLayout& out) const {
  // The room in the font's own (atlas) pixels: logical pixels times the atlas scale.
  const float a = float(toolkit().canvas().atlasScale());
  const bool wrap = state_->wrapMode == UiTextLineWrapMode::MinimumLength && state_->lineWrapWidth > 0.0f;
  // Smaller text gets more room: a wrap width of 200 at atlasScale() 2 and scale 0.5 gives 800
  // atlas pixels. A scale of zero or less counts as 1, and a room of 0 turns wrapping off.
  LayOutInRoom(text, wrap ? state_->lineWrapWidth * a / (scale > 0.0f ? scale : 1.0f) : 0.0f, align, out);
}

void UiText::LayOutInRoom(std::string_view text, float roomPixels, UiTextAlignMode align, UiTextLayout& out) const {
  // Cleared before the early return, so a reused layout keeps nothing of its previous text.
  out.glyphs.clear();
  out.size = glm::vec2(0.0f);
  out.lines = 0;
  const BitmapFont* font = state_->font;
  if (!font || text.empty()) return;
  std::vector<uint32_t> cps;
  Decode(text, cps);
  for (uint32_t& cp : cps) {
    if (cp != '\n' && !font->Glyph(cp)) cp = Replacement(*font, cp);
  }
  // Kerning counts only between letters of the same line. The placing loop below must add up the
  // same way, or the widths used for alignment would not match the drawn text.
  auto advance = [&](size_t i, size_t lineStart) {
    const BitmapGlyph* g = font->Glyph(cps[i]);
    int a = g ? g->xAdvance : 0;
    if (i > lineStart) a += font->Kerning(cps[i - 1], cps[i]);
    return float(a);
  };
  const bool wrap = roomPixels > 0.0f;
  const float room = roomPixels;

  struct Line {
    size_t start, end;
    float width;
  };
  std::vector<Line> lines;
  // Returns the end without trailing spaces and the width up to there, so hidden spaces do not
  // push centred or right-aligned lines aside.
  auto widthOf = [&](size_t start, size_t end) {
    while (end > start && cps[end - 1] == ' ') --end;
    float w = 0.0f;
    for (size_t i = start; i < end; ++i) w += advance(i, start);
    return std::pair<size_t, float>(end, w);
  };
  size_t start = 0;
  const size_t n = cps.size();
  while (start <= n) {
    size_t i = start;
    size_t lastSpace = SIZE_MAX;
    float width = 0.0f;
    bool wrapped = false;
    while (i < n && cps[i] != '\n') {
      const float w = width + advance(i, start);
      // A space never starts a wrap; it may hang past the room and is trimmed later. `i > start`
      // keeps at least one letter on each line, so a letter wider than the room cannot stall the
      // loop.
      if (cps[i] != ' ' && wrap && w > room && i > start) {
        wrapped = true;
        break;
      }
      if (cps[i] == ' ') lastSpace = i;
      width = w;
      ++i;
    }
    if (!wrapped) {
      auto [end, w] = widthOf(start, i);
      lines.push_back({start, end, w});
      if (i >= n) break;
      start = i + 1;  // past the '\n'
      // A text ending in '\n' gets an empty last line, so "a\n" counts two lines in the height.
      if (start == n) {
        lines.push_back({n, n, 0.0f});
        break;
      }
      continue;
    }
    // Without a usable space the word is cut at i; otherwise the line ends at the last space. With
    // room 50 and 10 per letter, "abc defg" overflows at 'e' and breaks into "abc" and "defg".
    size_t next = i;
    size_t end = i;
    if (lastSpace != SIZE_MAX && lastSpace > start) {
      end = lastSpace;
      next = lastSpace + 1;
    }
    auto [trimmed, w] = widthOf(start, end);
    lines.push_back({start, trimmed, w});
    while (next < n && cps[next] == ' ') ++next;
    start = next;
    if (start >= n) break;
  }

  float blockWidth = 0.0f;
  for (const Line& line : lines) blockWidth = std::max(blockWidth, line.width);
  const float lineHeight = float(font->lineHeight());
  out.lines = int(lines.size());
  out.size = {blockWidth, lineHeight * float(lines.size())};

  const AtlasFrame* page = state_->page;
  // Size and line count are already set, so a text can be measured without its page.
  if (!page) return;
  const float tw = float(page->trimWidth), th = float(page->trimHeight);
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    // Lines are aligned within the widest line, not the wrap room: in a block of 100, a line of 60
    // starts at 20 when centred and at 40 when right-aligned.
    float pen = align == UiTextAlignMode::Left     ? 0.0f
                : align == UiTextAlignMode::Center ? (blockWidth - line.width) * 0.5f
                                                   : blockWidth - line.width;
    const float top = lineHeight * float(li);
    for (size_t i = line.start; i < line.end; ++i) {
      pen += (i > line.start ? float(font->Kerning(cps[i - 1], cps[i])) : 0.0f);
      const BitmapGlyph* g = font->Glyph(cps[i]);
      if (!g) continue;
      // Glyphs without an area, such as a usual space, add no quad but still move the pen.
      if (g->width > 0 && g->height > 0) {
        UiGlyphQuad q;
        q.topLeft = {pen + float(g->xOffset), top + float(g->yOffset)};
        q.size = {float(g->width), float(g->height)};
        // Glyph coordinates count from the untrimmed page, while UvAt() takes fractions of the
        // stored part: x 52 and width 20 with trimX 2 and trimWidth 200 give 0.25 to 0.35.
        q.pageTopLeft = {(float(g->x) - float(page->trimX)) / tw, (float(g->y) - float(page->trimY)) / th};
        q.pageBottomRight = {(float(g->x + g->width) - float(page->trimX)) / tw,
                             (float(g->y + g->height) - float(page->trimY)) / th};
        out.glyphs.push_back(q);
      }
      pen += float(g->xAdvance);
    }
  }
}

}  // namespace netcord

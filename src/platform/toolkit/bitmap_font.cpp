/*
 * Turns the text of a font descriptor into glyph and kerning tables and answers lookups from them.
 * Load reads the file and hands its text to Parse, which splits each line into key and value views
 * and fills a font that is handed out only when the whole text was accepted. Glyphs lie in one
 * vector; code points below 128 reach it through a flat index, the others through a hash map.
 */
#include "platform/toolkit/bitmap_font.h"

#include <charconv>

#include "platform/device/files.h"

namespace netcord {

namespace {

constexpr std::uintmax_t kMaxDescriptorBytes = 4u << 20;
constexpr size_t kMaxGlyphs = 65536;
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

// Both views point into the descriptor text, so a pair is usable only while that text lives.
struct Pair {
  std::string_view key;
  std::string_view value;
};

// Splits `tag key=value key="quoted value" ...`.
std::string_view ParseLine(std::string_view line, std::vector<Pair>& pairs) {
  // The caller's vector is reused for every line, which keeps its capacity but ends the previous
  // line's pairs.
  pairs.clear();
  size_t i = 0;
  auto skipSpaces = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
  };
  skipSpaces();
  const size_t tagStart = i;
  while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
  std::string_view tag = line.substr(tagStart, i - tagStart);
  while (true) {
    skipSpaces();
    if (i >= line.size()) break;
    const size_t keyStart = i;
    while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
    std::string_view key = line.substr(keyStart, i - keyStart);
    std::string_view value;
    if (i < line.size() && line[i] == '=') {
      ++i;
      // A quoted value may hold spaces. Without a closing quote it runs to the end of the line.
      if (i < line.size() && line[i] == '"') {
        const size_t start = ++i;
        while (i < line.size() && line[i] != '"') ++i;
        value = line.substr(start, i - start);
        if (i < line.size()) ++i;
      } else {
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        value = line.substr(start, i - start);
      }
    }
    // A stray "=5" has an empty key: its value is consumed, so the loop moves on, but no pair is
    // kept.
    if (!key.empty()) pairs.push_back({key, value});
  }
  return tag;
}

// The first pair with the key decides. On false, out is left as it was, which IntOr relies on.
bool Int(const std::vector<Pair>& pairs, std::string_view key, long& out) {
  for (const Pair& p : pairs) {
    if (p.key != key) continue;
    long value = 0;
    auto [ptr, ec] = std::from_chars(p.value.data(), p.value.data() + p.value.size(), value);
    // The whole value must be a number that fits: "12px", an empty value and an overflow all fail.
    if (ec != std::errc() || ptr != p.value.data() + p.value.size()) return false;
    out = value;
    return true;
  }
  return false;
}

long IntOr(const std::vector<Pair>& pairs, std::string_view key, long fallback) {
  long value = fallback;
  // A value that is present but malformed gives the fallback too, not an error.
  return Int(pairs, key, value) ? value : fallback;
}

bool InRange(long v, long lo, long hi) { return v >= lo && v <= hi; }

}  // namespace

std::string BitmapFont::DescriptorFileName(std::string_view name, int scale) {
  std::string file(name);
  if (scale > 1) {
    file += '@';
    file += std::to_string(scale);
    file += 'x';
  }
  return file + ".fnt";
}

FontLoadResult BitmapFont::Load(const std::filesystem::path& directory, std::string_view name, int scale) {
  FontLoadResult result;
  const auto path = directory / DescriptorFileName(name, scale);
  std::string text;
  if (!Files::ReadAll(path.string(), text, &result.error, kMaxDescriptorBytes)) return result;
  result = Parse(std::string(name), text);
  if (!result.font) result.error = path.string() + ": " + result.error;
  return result;
}

FontLoadResult BitmapFont::Parse(std::string name, std::string_view text) {
  FontLoadResult result;
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<BitmapFont> font(new BitmapFont(std::move(name)));
  font->asciiIndex_.assign(128, -1);
  std::vector<Pair> pairs;
  bool sawCommon = false;
  int lineNumber = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Steps over the newline. After a last line without one, pos is one past the size and the loop
    // ends.
    pos = end + 1;
    ++lineNumber;
    std::string_view tag = ParseLine(line, pairs);
    auto fail = [&](const std::string& why) { result.error = "line " + std::to_string(lineNumber) + ": " + why; };
    if (tag == "info") {
      // BMFont descriptors may give a negative size; only its magnitude is kept.
      font->size_ = int(std::abs(IntOr(pairs, "size", 0)));
    } else if (tag == "common") {
      long lineHeight = 0, base = 0, pages = 1;
      if (!Int(pairs, "lineHeight", lineHeight) || !InRange(lineHeight, 1, 4096)) { fail("bad lineHeight"); return result; }
      base = IntOr(pairs, "base", lineHeight);
      pages = IntOr(pairs, "pages", 1);
      if (pages != 1) { fail("fonts have exactly one page"); return result; }
      font->lineHeight_ = int(lineHeight);
      font->base_ = int(base);
      sawCommon = true;
    } else if (tag == "page") {
      for (const Pair& p : pairs) {
        // With several page lines, the last file name stands.
        if (p.key == "file") font->pageFile_ = std::string(p.value);
      }
    } else if (tag == "char") {
      long id, x, y, w, h, xo, yo, xa;
      if (!Int(pairs, "id", id) || !Int(pairs, "x", x) || !Int(pairs, "y", y) || !Int(pairs, "width", w) ||
          !Int(pairs, "height", h) || !Int(pairs, "xoffset", xo) || !Int(pairs, "yoffset", yo) ||
          !Int(pairs, "xadvance", xa)) {
        { fail("char needs id, x, y, width, height, xoffset, yoffset and xadvance"); return result; }
      }
      // Checked while still long, so the narrowing to int and uint32_t below loses nothing.
      if (!InRange(id, 0, kMaxCodePoint) || !InRange(x, 0, 16384) || !InRange(y, 0, 16384) ||
          !InRange(w, 0, 4096) || !InRange(h, 0, 4096) || !InRange(xo, -4096, 4096) ||
          !InRange(yo, -4096, 4096) || !InRange(xa, -4096, 4096)) {
        { fail("char value out of range"); return result; }
      }
      if (font->glyphs_.size() >= kMaxGlyphs) { fail("too many glyphs"); return result; }
      BitmapGlyph glyph{uint32_t(id), int(x), int(y), int(w), int(h), int(xo), int(yo), int(xa)};
      // Taken before the push, so it is the place the new glyph is about to get.
      const uint32_t index = uint32_t(font->glyphs_.size());
      font->glyphs_.push_back(glyph);
      if (id < 128) {
        // When an id comes twice, the later line wins the lookup; the earlier glyph stays in the
        // vector and still counts towards the limit.
        font->asciiIndex_[size_t(id)] = int32_t(index);
      } else {
        font->otherIndex_[uint32_t(id)] = index;
      }
    } else if (tag == "kerning") {
      long first, second, amount;
      // Unlike a bad char line, a bad kerning line is skipped: the font works without the pair.
      if (Int(pairs, "first", first) && Int(pairs, "second", second) && Int(pairs, "amount", amount) &&
          InRange(first, 0, kMaxCodePoint) && InRange(second, 0, kMaxCodePoint) && InRange(amount, -4096, 4096)) {
        // Past 262144 pairs further lines are dropped without an error.
        if (font->kerning_.size() < kMaxGlyphs * 4) {
          // Both code points fit in 32 bits, so the packed key is unique to the ordered pair: 65
          // then 86 gives 65·2³² + 86, not the key of 86 then 65. Kerning must pack them the same
          // way.
          font->kerning_[(uint64_t(first) << 32) | uint64_t(second)] = int(amount);
        }
      }
    }
  }
  // Asked only after the last line, so the descriptor's lines may come in any order.
  if (!sawCommon) {
    result.error = "no \"common\" line";
    return result;
  }
  if (font->pageFile_.empty()) {
    result.error = "no page file";
    return result;
  }
  if (font->glyphs_.empty()) {
    result.error = "no glyphs";
    return result;
  }
  result.font = std::move(font);
  return result;
}

const BitmapGlyph* BitmapFont::Glyph(uint32_t codePoint) const {
  if (codePoint < 128) {
    const int32_t index = asciiIndex_[codePoint];
    // Points into the font's own vector, so it must not outlive the font.
    return index < 0 ? nullptr : &glyphs_[size_t(index)];
  }
  auto it = otherIndex_.find(codePoint);
  return it == otherIndex_.end() ? nullptr : &glyphs_[it->second];
}

int BitmapFont::Kerning(uint32_t first, uint32_t second) const {
  if (kerning_.empty()) return 0;
  auto it = kerning_.find((uint64_t(first) << 32) | uint64_t(second));
  return it == kerning_.end() ? 0 : it->second;
}

}  // namespace netcord

#pragma once
// A bitmap font from an AngelCode BMFont text descriptor:
//
//   info face="League Spartan" size=19
//   common lineHeight=23 base=18 scaleW=256 scaleH=128 pages=1
//   page id=0 file="futura-19.png"
//   char id=65 x=2 y=2 width=12 height=14 xoffset=0 yoffset=4 xadvance=12 page=0 chnl=15
//   kerning first=65 second=86 amount=-1
//
// The page is not a texture of its own: it is the sprite of that file name in "Atlas-Fonts", and
// glyph rectangles are measured from the page sprite's top-left corner. One page per font.
// Descriptors exist at scale 1, 2 and 4: "<name>.fnt", "<name>@2x.fnt", "<name>@4x.fnt", in
// pixels of that scale.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace netcord {

struct BitmapGlyph {
  uint32_t id = 0;
  int x = 0;  // on the page
  int y = 0;
  int width = 0;
  int height = 0;
  int xOffset = 0;  // from the pen position to the glyph's top-left corner
  int yOffset = 0;  // from the line's top
  int xAdvance = 0;
};

class BitmapFont;

struct FontLoadResult {
  std::unique_ptr<BitmapFont> font;
  std::string error;
};

class BitmapFont {
 public:
  static std::string DescriptorFileName(std::string_view name, int scale);
  static FontLoadResult Load(const std::filesystem::path& directory, std::string_view name, int scale);
  static FontLoadResult Parse(std::string name, std::string_view text);

  const std::string& name() const { return name_; }
  const std::string& pageFile() const { return pageFile_; }
  int lineHeight() const { return lineHeight_; }
  int base() const { return base_; }
  int size() const { return size_; }
  // The glyph for a code point, or nullptr.
  const BitmapGlyph* Glyph(uint32_t codePoint) const;
  // Extra advance between two code points (usually negative), 0 without a pair.
  int Kerning(uint32_t first, uint32_t second) const;
  size_t glyphCount() const { return glyphs_.size(); }

 private:
  explicit BitmapFont(std::string name) : name_(std::move(name)) {}

  std::string name_;
  std::string pageFile_;
  int lineHeight_ = 0;
  int base_ = 0;
  int size_ = 0;
  std::vector<BitmapGlyph> glyphs_;
  std::vector<int32_t> asciiIndex_;                 // code point < 128 -> index in glyphs_, or -1
  std::unordered_map<uint32_t, uint32_t> otherIndex_;
  std::unordered_map<uint64_t, int> kerning_;
};

}  // namespace netcord

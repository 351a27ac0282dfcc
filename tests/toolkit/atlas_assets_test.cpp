// The generated UI art: every sprite the game's screens name is in the atlas they take it from,
// at all three resolutions; the fonts exist, hold every letter of every language and their
// kerning, and their glyphs lie on their page sprites; every
// atlas reads back in the TexturePacker hash layout.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "platform/toolkit/bitmap_font.h"
#include "platform/toolkit/texture_atlas.h"

namespace netcord {
namespace {

// Checks the UI art in the asset directory against the names and letters the game needs. The
// fixture loads four atlases at three scales once for the whole suite into a static map keyed by
// name and scale, and the tests only read from it through Atlas(). Some tests also open the
// directory themselves for what a loaded atlas does not show: the raw descriptors, the ASTC files
// and the fonts. NeededLetters() and QuotedSprites() supply the expected contents, so new art or a
// new language is checked through them.
const std::filesystem::path kArt = NETCORD_UI_ASSET_DIR;
// 1 has to come first: the font test takes its reference line height from the 1x pass.
constexpr int kScales[] = {1, 2, 4};

// Spelled as the atlas spells them, since sprites are looked up by exact name. The list also fixes
// the order of the thumbnails in the flag test, which reports flags by index.
const std::vector<std::string> kFlags = {
    "chech-flag.png",       "china-flag.png",   "germany-flag.png", "great-britan-flag.png", "japan-flag.png",
    "romanian-flag.png",    "russia-flag.png",  "south-corea-flag.png", "sweeden-flag.png", "united-states-flag.png",
    "france-flag.png",      "italy-flag.png",   "poland-flag.png",  "spain-flag.png"};

// Maps each atlas to the sprites that must be in it. A sprite listed under the wrong atlas fails
// even if another atlas holds it.
std::map<std::string, std::vector<std::string>> QuotedSprites() {
  std::map<std::string, std::vector<std::string>> quoted = {
      {"Atlas-Sprites",
       {"dialog.png", "dialog-stars.png", "ok-button.png", "cancel-button.png", "later-button.png", "rate-button.png",
        "ball.png", "paddle.png", "hand.png", "small-star.png", "vs-string.png", "separator-line.png", "up-arrow.png",
        "down-arrow.png", "novice-difficulty.png", "intermediate-difficulty.png", "expert-difficulty.png",
        "quillfern.png"}},
      {"Atlas-Sprites2",
       {"game-start.png", "you-win.png", "you-lose.png", "change-service.png", "let.png", "play-button.png",
        "restart-button.png", "replay-button.png", "menu-button.png", "pause-button.png", "progress-back.png", "progress-fill.png",
        "menu-background.png", "arcade-button.png", "league-button.png", "tournament-button.png",
        "exclamation-badge.png", "back-arrow.png", "coin.png", "panel-center.png"}},
      {"Atlas-Fonts",
       {"futura-14.png", "futura-19.png", "futura-25.png", "futura-32.png", "gamecenter-button.png", "like-button.png",
        "free-coins.png", "friendly-button.png", "world-button.png", "olympic-button.png", "podium.png",
        "flag-panel.png", "hline.png", "vline.png", "line-arrow.png", "select-country-label.png",
        "select-opponent-label.png"}},
  };
  // The flags are appended from kFlags so that one list serves both this check and the look-alike
  // test.
  for (const std::string& flag : kFlags) quoted["Atlas-Sprites"].push_back(flag);
  return quoted;
}

// Printable ASCII, Latin-1, Latin Extended-A, and every letter the shipped language files use.
// The face draws no IJ and ij digraphs, no apostrophe-n and no long s (none of which our
// languages write): those four are boxes.
std::set<uint32_t> NeededLetters() {
  std::set<uint32_t> letters;
  for (uint32_t c = 32; c < 127; ++c) letters.insert(c);
  for (uint32_t c = 0xA0; c <= 0x17F; ++c) {
    // 0xAD, the soft hyphen, is left out too. These exceptions hold for this range only: a
    // language file that contains one of the five puts it back into the set below.
    if (c != 0xAD && c != 0x132 && c != 0x133 && c != 0x149 && c != 0x17F) letters.insert(c);
  }
  // The files are read as binary so that their UTF-8 bytes reach the decoder unchanged.
  for (const auto& entry : std::filesystem::directory_iterator(NETCORD_TEXT_DIR)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    for (size_t i = 0; i < text.size();) {
      const uint8_t b = uint8_t(text[i]);
      // The lead byte's top bits give the length of the UTF-8 sequence. For the bytes C3 A9, C3 >>
      // 5 is 6, so the length is 2; C3 & 1F leaves 3, and (3 << 6) | (A9 & 3F) gives E9, the
      // letter é.
      const size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
      uint32_t cp = len == 1 ? b : b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
      // The second condition keeps a sequence cut off by the end of the file from reading past the
      // text.
      for (size_t k = 1; k < len && i + k < text.size(); ++k) cp = (cp << 6) | (uint8_t(text[i + k]) & 0x3F);
      // Line breaks and other control characters need no glyph.
      if (cp >= 32) letters.insert(cp);
      i += len;
    }
  }
  return letters;
}

class GeneratedArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (int scale : kScales) {
      for (const char* name : {"Atlas-Sprites", "Atlas-Sprites2", "Atlas-Fonts", "Atlas-Splash"}) {
        AtlasLoadResult loaded = TextureAtlas::Load(kArt, name, scale);
        // A failed assertion returns from this function, so no null atlas ever enters the map.
        ASSERT_TRUE(loaded.atlas) << loaded.error;
        atlases_[{name, scale}] = std::move(loaded.atlas);
      }
    }
  }
  // Frees the decoded images when the suite ends; references from Atlas() are invalid from then
  // on.
  static void TearDownTestSuite() { atlases_.clear(); }
  // at() throws for a pair that was not loaded, where operator[] would insert an empty pointer to
  // dereference.
  static const TextureAtlas& Atlas(const std::string& name, int scale) { return *atlases_.at({name, scale}); }

  static std::map<std::pair<std::string, int>, std::unique_ptr<TextureAtlas>> atlases_;
};
std::map<std::pair<std::string, int>, std::unique_ptr<TextureAtlas>> GeneratedArt::atlases_;

TEST_F(GeneratedArt, EveryQuotedSpriteIsInItsAtlasAtEveryScale) {
  for (const auto& [atlas, names] : QuotedSprites()) {
    for (int scale : kScales) {
      for (const std::string& name : names) {
        // A non-fatal check, so one run names all the missing sprites.
        EXPECT_NE(Atlas(atlas, scale).Find(name), nullptr) << name << " in " << atlas << " at " << scale << "x";
      }
    }
  }
}

TEST_F(GeneratedArt, ScalesAgreeOnSizesAndEverySpriteHasPixels) {
  for (const char* atlas : {"Atlas-Sprites", "Atlas-Sprites2", "Atlas-Fonts"}) {
    const TextureAtlas& one = Atlas(atlas, 1);
    for (const auto& [name, frame] : one.frames()) {
      // The fill cannot scale exactly, because its inset stays one pixel: a back 100 wide has a
      // fill of 98 at 1x, but 198 and not 196 at 2x.
      if (name.rfind("futura-", 0) == 0 || name == "progress-fill.png") continue;  // checked below
      for (int scale : {2, 4}) {
        const AtlasFrame* big = Atlas(atlas, scale).Find(name);
        ASSERT_NE(big, nullptr) << name << " only at 1x";
        EXPECT_EQ(big->sourceWidth, frame.sourceWidth * scale) << name << " at " << scale << "x";
        EXPECT_EQ(big->sourceHeight, frame.sourceHeight * scale) << name << " at " << scale << "x";
      }
      // Looks for one pixel with alpha above zero in the sprite's stored rectangle, and stops at
      // the first.
      bool inked = false;
      const UiImage& image = one.image();
      for (int y = frame.y; y < frame.y + frame.storedHeight && !inked; ++y) {
        for (int x = frame.x; x < frame.x + frame.storedWidth && !inked; ++x) {
          // Rows are image.width pixels of four bytes, alpha last: in an image 100 wide, pixel (2,
          // 1) has its alpha at (100 + 2) * 4 + 3 = 411.
          inked = image.rgba[(size_t(y) * image.width + x) * 4 + 3] > 0;
        }
      }
      EXPECT_TRUE(inked) << name << " is blank";
    }
  }
  // The fill sits one screen pixel inside its back on every side, at every scale.
  for (int scale : kScales) {
    const AtlasFrame* back = Atlas("Atlas-Sprites2", scale).Find("progress-back.png");
    const AtlasFrame* fill = Atlas("Atlas-Sprites2", scale).Find("progress-fill.png");
    ASSERT_TRUE(back && fill);
    EXPECT_EQ(fill->sourceWidth, back->sourceWidth - 2);
    EXPECT_EQ(fill->sourceHeight, back->sourceHeight - 2);
  }
}

// The splash's atlas holds its logo and its font's page and nothing else, each pixel for pixel
// as in the atlas it comes from (the font's glyphs are placed on that page), its repeated edges
// included, so that the first picture is drawn as from those atlases.
TEST_F(GeneratedArt, TheSplashsAtlasHoldsItsLogoAndFontPageAsTheirOwnAtlasesDo) {
  const std::pair<const char*, const char*> copies[] = {{"quillfern.png", "Atlas-Sprites"}, {"futura-19.png", "Atlas-Fonts"}};
  for (int scale : kScales) {
    const TextureAtlas& splash = Atlas("Atlas-Splash", scale);
    // The count, together with both lookups below succeeding, shows that nothing else is in the
    // atlas.
    EXPECT_EQ(splash.frames().size(), std::size(copies)) << scale << "x";
    for (const auto& [sprite, origin] : copies) {
      SCOPED_TRACE(std::string(sprite) + " at " + std::to_string(scale) + "x");
      const AtlasFrame* copy = splash.Find(sprite);
      const AtlasFrame* own = Atlas(origin, scale).Find(sprite);
      ASSERT_TRUE(copy && own);
      // The loop below reads both images over the copy's size, so unequal sizes must end the test
      // first.
      ASSERT_EQ(copy->storedWidth, own->storedWidth);
      ASSERT_EQ(copy->storedHeight, own->storedHeight);
      const UiImage& a = splash.image();
      const UiImage& b = Atlas(origin, scale).image();
      size_t differing = 0;
      // Running from -1 up to and including the stored size takes in the one-pixel border of
      // repeated edges. Both frames must therefore lie at least one pixel inside their images.
      for (int y = -1; y <= copy->storedHeight; ++y) {
        for (int x = -1; x <= copy->storedWidth; ++x) {
          // The same pixel has a different index in each image, as frame position and image width
          // both differ.
          const size_t i = (size_t(copy->y + y) * a.width + copy->x + x) * 4;
          const size_t j = (size_t(own->y + y) * b.width + own->x + x) * 4;
          // Adds one for each pixel with any channel different, so a bad copy gives one failure
          // with a count instead of one per pixel.
          differing += !std::equal(&a.rgba[i], &a.rgba[i] + 4, &b.rgba[j]);
        }
      }
      EXPECT_EQ(differing, 0u);
    }
  }
}

// Every atlas at every scale also comes as the ASTC blocks of its image, as a GPU that offers
// ASTC takes them: the sprites in 6x6 blocks, the fonts' thin strokes (the splash's text too)
// in finer 4x4.
TEST_F(GeneratedArt, EveryAtlasComesAsAstcBlocksOfItsOwnImage) {
  for (int scale : kScales) {
    for (const char* name : {"Atlas-Sprites", "Atlas-Sprites2", "Atlas-Fonts", "Atlas-Splash"}) {
      const std::string file = std::string(name) + (scale == 1 ? "" : "@" + std::to_string(scale) + "x") + ".astc";
      std::ifstream in(kArt / file, std::ios::binary);
      ASSERT_TRUE(in) << file << " is missing";
      const std::string bytes((std::istreambuf_iterator<char>(in)), {});
      const UiImage& image = Atlas(name, scale).image();
      AstcBlocks blocks;
      std::string why;
      // ReadAstc refuses blocks whose header gives another size, so blocks left over from an atlas
      // since resized fail here.
      ASSERT_TRUE(TextureAtlas::ReadAstc(bytes, image.width, image.height, blocks, why)) << file << ": " << why;
      const int footprint = std::string(name) == "Atlas-Sprites" || std::string(name) == "Atlas-Sprites2" ? 6 : 4;
      EXPECT_EQ(blocks.blockWidth, footprint) << file;
      EXPECT_EQ(blocks.blockHeight, footprint) << file;
    }
  }
}

TEST_F(GeneratedArt, DescriptorsAreInTheHashLayout) {
  for (int scale : kScales) {
    for (const char* atlas : {"Atlas-Sprites", "Atlas-Sprites2", "Atlas-Fonts"}) {
      std::ifstream in(kArt / TextureAtlas::DescriptorFileName(atlas, scale));
      std::stringstream text;
      text << in.rdbuf();
      // With exceptions turned off, broken JSON yields a discarded value, which the next assertion
      // reports as not an object.
      const auto json = nlohmann::json::parse(text.str(), nullptr, false);
      ASSERT_TRUE(json.is_object()) << atlas;
      ASSERT_TRUE(json["frames"].is_object()) << atlas;
      // The loader skips broken frames without failing, so equal counts show that none was
      // dropped.
      EXPECT_EQ(json["frames"].size(), Atlas(atlas, scale).frames().size());
      for (const auto& [name, entry] : json["frames"].items()) {
        // The loader accepts an entry with only "frame", so the other keys of the layout have to
        // be checked on the raw JSON.
        for (const char* key : {"frame", "spriteSourceSize", "sourceSize", "trimmed", "rotated"}) {
          EXPECT_TRUE(entry.contains(key)) << atlas << " " << name << " lacks " << key;
        }
      }
      EXPECT_EQ(json["meta"]["image"], TextureAtlas::DescriptorFileName(atlas, scale).replace(
                                           TextureAtlas::DescriptorFileName(atlas, scale).size() - 5, 5, ".png"));
    }
  }
}

TEST_F(GeneratedArt, FontsHaveEveryLetterOfEveryLanguageAndKerningOnTheirPageSprite) {
  for (const char* name : {"futura-14", "futura-19", "futura-25", "futura-32"}) {
    int lineHeightAt1x = 0;
    for (int scale : kScales) {
      FontLoadResult loaded = BitmapFont::Load(kArt, name, scale);
      ASSERT_TRUE(loaded.font) << loaded.error;
      const BitmapFont& font = *loaded.font;
      EXPECT_EQ(font.pageFile(), std::string(name) + ".png");
      const AtlasFrame* page = Atlas("Atlas-Fonts", scale).Find(font.pageFile());
      ASSERT_NE(page, nullptr);
      for (uint32_t c : NeededLetters()) {
        // A missing letter ends the test at once, because the glyph is dereferenced below.
        const BitmapGlyph* g = font.Glyph(c);
        ASSERT_NE(g, nullptr) << name << " lacks U+" << std::hex << c;
        // Glyph positions count from the page sprite's own corner, not the atlas's. Equality is
        // allowed: such a glyph ends on the last column.
        EXPECT_LE(g->x + g->width, page->sourceWidth) << name << " U+" << std::hex << c;
        EXPECT_LE(g->y + g->height, page->sourceHeight) << name << " U+" << std::hex << c;
      }
      // The box for a letter the font lacks, and the face's kerning.
      EXPECT_NE(font.Glyph(0xFFFD), nullptr) << name;
      EXPECT_LT(font.Kerning('A', 'V'), 0) << name << " at " << scale << "x";
      EXPECT_LT(font.Kerning('T', 'o'), 0) << name << " at " << scale << "x";
      if (scale == 1) lineHeightAt1x = font.lineHeight();
      // Allows one 1x pixel of rounding: a line height of 23 at 1x may be 88 to 96 at 4x.
      EXPECT_NEAR(font.lineHeight(), lineHeightAt1x * scale, scale) << name << " at " << scale << "x";
    }
  }
}

// Seen from afar (6 x 4 blocks, smaller than half size), no two flags look alike.
TEST_F(GeneratedArt, FlagsStayApartAtLowResolution) {
  const TextureAtlas& atlas = Atlas("Atlas-Sprites", 1);
  std::vector<std::vector<float>> thumbs;
  for (const std::string& name : kFlags) {
    const AtlasFrame* f = atlas.Find(name);
    ASSERT_NE(f, nullptr);
    // 24 cells of red, green and blue, 72 values in all; alpha is not compared.
    std::vector<float> thumb(6 * 4 * 3, 0.0f);
    for (int y = 0; y < f->storedHeight; ++y) {
      for (int x = 0; x < f->storedWidth; ++x) {
        const uint8_t* p = &atlas.image().rgba[(size_t(f->y + y) * atlas.image().width + f->x + x) * 4];
        // Integer division maps a pixel to its cell, row by row. In a flag of 30 x 20, pixel (14,
        // 9) falls in row 9 * 4 / 20 = 1 and column 14 * 6 / 30 = 2, which is cell 8.
        const int cell = (y * 4 / f->storedHeight) * 6 + x * 6 / f->storedWidth;
        for (int k = 0; k < 3; ++k) thumb[size_t(cell) * 3 + k] += p[k] / 255.0f;
      }
    }
    // The average number of pixels in a cell, used for all cells even where the flag's size does
    // not divide evenly.
    const float perCell = float(f->storedWidth * f->storedHeight) / 24.0f;
    for (float& v : thumb) v /= perCell;
    thumbs.push_back(thumb);
  }
  for (size_t a = 0; a < thumbs.size(); ++a) {
    // Starting after a compares each pair once and no flag with itself: 91 pairs for 14 flags.
    for (size_t b = a + 1; b < thumbs.size(); ++b) {
      float distance = 0.0f;
      for (size_t k = 0; k < thumbs[a].size(); ++k) distance += std::abs(thumbs[a][k] - thumbs[b][k]);
      // The mean difference over the 72 values, on a scale of 0 to 1. One channel fully different
      // in 4 cells gives 4 / 72 = 0.056 and fails; in 8 cells it gives 0.11 and passes.
      EXPECT_GT(distance / float(thumbs[a].size()), 0.08f) << kFlags[a] << " and " << kFlags[b] << " look alike";
    }
  }
}

}  // namespace
}  // namespace netcord

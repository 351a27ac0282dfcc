#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/base/log.h"
#include "platform/toolkit/atlas_cache.h"
#include "platform/toolkit/bitmap_font.h"
#include "platform/toolkit/png_codec.h"
#include "platform/toolkit/texture_atlas.h"

namespace netcord {
namespace {

// Fills all four channels with 200, alpha included, so a pixel that a test changes stands out from
// its neighbours. The cast comes first so that the whole product is computed as size_t; 8 x 8
// gives 256 bytes.
UiImage Solid(int w, int h) {
  UiImage image;
  image.width = w;
  image.height = h;
  image.rgba.assign(size_t(w) * h * 4, 200);
  return image;
}

// An .astc file as astcenc writes it: magic, footprint, the image's three sizes (24 bits each,
// low byte first), then `blocks` blocks of 16 bytes.
std::string AstcFile(int bw, int bh, int bd, int w, int h, int d, size_t blocks, uint32_t magic = 0x5CA1AB13) {
  std::string file;
  for (int i = 0; i < 4; ++i) file += char(magic >> (8 * i));
  file += char(bw);
  file += char(bh);
  file += char(bd);
  for (int size : {w, h, d}) {
    for (int i = 0; i < 3; ++i) file += char(size >> (8 * i));
  }
  for (size_t i = 0; i < blocks * 16; ++i) file += char(i * 7);
  return file;
}

TEST(TextureAtlas, ReadsFramesWithTrimAndRotation) {
  const char* json = R"({"frames": {
      "plain.png":   {"frame": {"x": 0, "y": 0, "w": 40, "h": 20}, "rotated": false, "trimmed": false,
                      "spriteSourceSize": {"x": 0, "y": 0, "w": 40, "h": 20}, "sourceSize": {"w": 40, "h": 20}},
      "trimmed.png": {"frame": {"x": 40, "y": 0, "w": 30, "h": 10}, "rotated": false, "trimmed": true,
                      "spriteSourceSize": {"x": 5, "y": 3, "w": 30, "h": 10}, "sourceSize": {"w": 40, "h": 16}},
      "rotated.png": {"frame": {"x": 0, "y": 20, "w": 30, "h": 10}, "rotated": true, "trimmed": false,
                      "spriteSourceSize": {"x": 0, "y": 0, "w": 30, "h": 10}, "sourceSize": {"w": 30, "h": 10}}},
    "meta": {"image": "a.png", "size": {"w": 100, "h": 100}}})";
  AtlasLoadResult result = TextureAtlas::FromMemory("A", json, Solid(100, 100), 1);
  ASSERT_TRUE(result.atlas) << result.error;
  const TextureAtlas& atlas = *result.atlas;

  // The trim is the offset of the kept pixels inside the untrimmed picture: 5 + 30 leaves 5 empty
  // columns of 40, and 3 + 10 leaves 3 empty rows of 16. Layout needs the full 40 x 16, not the
  // stored 30 x 10.
  const AtlasFrame* trimmed = atlas.Find("trimmed.png");
  ASSERT_NE(trimmed, nullptr);
  EXPECT_EQ(trimmed->sourceWidth, 40);
  EXPECT_EQ(trimmed->sourceHeight, 16);
  EXPECT_EQ(trimmed->trimX, 5);
  EXPECT_EQ(trimmed->trimY, 3);

  // Stored turned clockwise: 10 wide and 30 tall in the image; the upright top-left corner is
  // the stored top-right corner.
  const AtlasFrame* rotated = atlas.Find("rotated.png");
  ASSERT_NE(rotated, nullptr);
  EXPECT_EQ(rotated->storedWidth, 10);
  EXPECT_EQ(rotated->storedHeight, 30);
  // Texture coordinates are pixels divided by the 100-pixel image side. The stored block spans x 0
  // to 10 and y 20 to 50, so corner 0, the upright top left, is (10, 20), and corner 2, the
  // upright bottom right, is the stored bottom left (0, 50).
  EXPECT_FLOAT_EQ(rotated->uv[0].x, 0.10f);
  EXPECT_FLOAT_EQ(rotated->uv[0].y, 0.20f);
  EXPECT_FLOAT_EQ(rotated->uv[2].x, 0.0f);
  EXPECT_FLOAT_EQ(rotated->uv[2].y, 0.50f);
  EXPECT_EQ(atlas.Find("missing.png"), nullptr);
}

TEST(TextureAtlas, RefusesBrokenDescriptorsAndSkipsBrokenFrames) {
  struct Case {
    const char* json;
    bool loads;
    size_t frames;
  };
  // A frame running past the image (90 + 20 > 100) or holding a string for a number is skipped,
  // and the atlas still loads with whatever remains, even nothing. Without a frames object there
  // is no atlas at all.
  const Case cases[] = {
      {"not json", false, 0},
      {R"({"frames": [{"filename": "a.png"}]})", false, 0},  // the array layout
      {R"({"meta": {}})", false, 0},
      {R"({"frames": {"out.png": {"frame": {"x": 90, "y": 0, "w": 20, "h": 20}}}})", true, 0},
      {R"({"frames": {"bad.png": {"frame": {"x": "a"}}, "ok.png": {"frame": {"x": 0, "y": 0, "w": 5, "h": 5}}}})", true, 1},
  };
  for (const Case& c : cases) {
    LogCapture log;
    AtlasLoadResult result = TextureAtlas::FromMemory("A", c.json, Solid(100, 100), 1);
    EXPECT_EQ(bool(result.atlas), c.loads) << c.json;
    if (result.atlas) {
      EXPECT_EQ(result.atlas->frames().size(), c.frames) << c.json;
    } else {
      EXPECT_FALSE(result.error.empty());
    }
  }
}

// The blocks a GPU is given as they are: only a 2D footprint GL ES names, of exactly the image's
// size, with every block there and nothing after them.
TEST(TextureAtlas, AstcBlocksAreTakenOnlyWhenTheyFitTheImage) {
  struct Case {
    const char* what;
    std::string file;
    bool ok;
  };
  // A 16x8 image: 3x2 blocks of 6x6, 4x2 of 4x4.
  const Case cases[] = {
      {"6x6", AstcFile(6, 6, 1, 16, 8, 1, 6), true},
      {"4x4", AstcFile(4, 4, 1, 16, 8, 1, 8), true},
      {"12x12", AstcFile(12, 12, 1, 16, 8, 1, 2), true},
      {"not ASTC", AstcFile(6, 6, 1, 16, 8, 1, 6, 0x474E5089), false},
      {"3x3 (no GL ES footprint)", AstcFile(3, 3, 1, 16, 8, 1, 18), false},
      {"6x5 wrong way round", AstcFile(5, 6, 1, 16, 8, 1, 8), false},
      {"3D blocks", AstcFile(6, 6, 6, 16, 8, 1, 6), false},
      {"a wider image", AstcFile(6, 6, 1, 17, 8, 1, 6), false},
      {"a deeper image", AstcFile(6, 6, 1, 16, 8, 2, 12), false},
      {"a block short", AstcFile(6, 6, 1, 16, 8, 1, 5), false},
      {"a byte after", AstcFile(6, 6, 1, 16, 8, 1, 6) + "x", false},
      {"half a header", AstcFile(6, 6, 1, 16, 8, 1, 0).substr(0, 9), false},
  };
  for (const Case& c : cases) {
    AstcBlocks blocks;
    blocks.blockWidth = 99;
    std::string why;
    EXPECT_EQ(TextureAtlas::ReadAstc(c.file, 16, 8, blocks, why), c.ok) << c.what << ": " << why;
    if (c.ok) {
      EXPECT_EQ(std::string(blocks.bytes.begin(), blocks.bytes.end()), c.file.substr(16)) << c.what;
      EXPECT_EQ(blocks.blockWidth, c.file[4]) << c.what;
      EXPECT_EQ(blocks.blockHeight, c.file[5]) << c.what;
    } else {
      EXPECT_FALSE(why.empty()) << c.what;
      EXPECT_EQ(blocks.blockWidth, 99) << c.what << ": a refused file changes nothing";
    }
  }
}

// Gives each test a directory of its own; the test name in the path keeps tests of one run from
// seeing each other's files.
class AtlasDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("netcord-atlas-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // next load. Binary mode keeps line-end translation away from PNG data, and writing a name
    // again replaces the old contents.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::filesystem::path dir_;
};

TEST_F(AtlasDirectory, LoadsEachScaleFromItsOwnFiles) {
  const std::vector<uint8_t> png = PngCodec::Encode(Solid(8, 8));
  ASSERT_FALSE(png.empty());
  Write("Atlas-X@2x.png", std::string(png.begin(), png.end()));
  Write("Atlas-X@2x.json",
        R"({"frames": {"a.png": {"frame": {"x": 0, "y": 0, "w": 8, "h": 8}}}, "meta": {"image": "Atlas-X@2x.png"}})");
  AtlasLoadResult two = TextureAtlas::Load(dir_, "Atlas-X", 2);
  ASSERT_TRUE(two.atlas) << two.error;
  EXPECT_EQ(two.atlas->scale(), 2);
  EXPECT_NE(two.atlas->Find("a.png"), nullptr);
  // Scale 1 looks for the name without a suffix. Only the @2x pair exists, so the load must fail
  // and name the file it wanted instead of falling back to the other scale.
  AtlasLoadResult one = TextureAtlas::Load(dir_, "Atlas-X", 1);
  EXPECT_FALSE(one.atlas);
  EXPECT_NE(one.error.find("Atlas-X.json"), std::string::npos);
}

TEST_F(AtlasDirectory, WithoutPixelsOnlyTheHeaderIsReadAndSpritesAreTheSame) {
  const std::vector<uint8_t> png = PngCodec::Encode(Solid(16, 8));
  ASSERT_FALSE(png.empty());
  const std::string json =
      R"({"frames": {"a.png": {"frame": {"x": 2, "y": 1, "w": 6, "h": 4}, "rotated": true},)"
      R"( "far.png": {"frame": {"x": 12, "y": 0, "w": 8, "h": 8}}}, "meta": {"image": "Atlas-H.png"}})";
  Write("Atlas-H.png", std::string(png.begin(), png.end()));
  Write("Atlas-H.json", json);
  AtlasLoadResult full = TextureAtlas::Load(dir_, "Atlas-H", 1);
  AtlasLoadResult layout = TextureAtlas::Load(dir_, "Atlas-H", 1, false);
  ASSERT_TRUE(full.atlas) << full.error;
  ASSERT_TRUE(layout.atlas) << layout.error;
  EXPECT_EQ(layout.atlas->image().width, 16);
  EXPECT_EQ(layout.atlas->image().height, 8);
  EXPECT_TRUE(layout.atlas->image().rgba.empty());
  // The same sprites, and the one past the image's edge is refused by both.
  ASSERT_EQ(layout.atlas->frames().size(), full.atlas->frames().size());
  EXPECT_EQ(layout.atlas->Find("far.png"), nullptr);
  const AtlasFrame* a = layout.atlas->Find("a.png");
  const AtlasFrame* b = full.atlas->Find("a.png");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->storedWidth, b->storedWidth);
  EXPECT_EQ(a->sourceHeight, b->sourceHeight);
  for (int corner = 0; corner < 4; ++corner) EXPECT_EQ(a->uv[corner], b->uv[corner]);

  // Only the header is read: behind it, 80 MB (sparse) that a whole read would refuse.
  Write("Atlas-H.png", std::string(png.begin(), png.begin() + 33));
  std::filesystem::resize_file(dir_ / "Atlas-H.png", 80u << 20);
  AtlasLoadResult headerOnly = TextureAtlas::Load(dir_, "Atlas-H", 1, false);
  ASSERT_TRUE(headerOnly.atlas) << headerOnly.error;
  EXPECT_EQ(headerOnly.atlas->image().width, 16);
  EXPECT_FALSE(TextureAtlas::Load(dir_, "Atlas-H", 1).atlas);

  // A broken header is refused without its pixels as well.
  Write("Atlas-H.png", std::string(png.begin(), png.begin() + 12));
  AtlasLoadResult broken = TextureAtlas::Load(dir_, "Atlas-H", 1, false);
  EXPECT_FALSE(broken.atlas);
  EXPECT_NE(broken.error.find("Atlas-H.png"), std::string::npos) << broken.error;
}

// Beside its PNG, an atlas's ASTC blocks: read when asked for and fitting; while the GPU is not
// known to take them the PNG is decoded too, once it is the PNG is not; a broken file is set
// aside with a warning and the PNG drawn instead.
TEST_F(AtlasDirectory, AstcBlocksComeBesideThePngAndStandInForItsPixelsOnlyWhereTheGpuTakesThem) {
  const std::vector<uint8_t> png = PngCodec::Encode(Solid(12, 12));
  Write("Atlas-A.png", std::string(png.begin(), png.end()));
  Write("Atlas-A.json",
        R"({"frames": {"a.png": {"frame": {"x": 0, "y": 0, "w": 12, "h": 12}}}, "meta": {"image": "Atlas-A.png"}})");
  const std::string blocks = AstcFile(6, 6, 1, 12, 12, 1, 4);
  Write("Atlas-A.astc", blocks);
  std::atomic<bool> takes{false};
  struct Case {
    const char* what;
    const std::atomic<bool>* astc;
    bool gpuTakes;
    std::string file;  // the .astc file's bytes
    bool blocks, rgba, warned;
  };
  const Case cases[] = {
      {"blocks not asked for", nullptr, false, blocks, false, true, false},
      {"GPU not yet known", &takes, false, blocks, true, true, false},
      {"GPU takes them", &takes, true, blocks, true, false, false},
      {"a broken file", &takes, true, AstcFile(6, 6, 1, 12, 12, 1, 3), false, true, true},
      {"another image's", &takes, true, AstcFile(6, 6, 1, 12, 6, 1, 2), false, true, true},
  };
  for (const Case& c : cases) {
    Write("Atlas-A.astc", c.file);
    takes = c.gpuTakes;
    LogCapture log;
    AtlasLoadResult loaded = TextureAtlas::Load(dir_, "Atlas-A", 1, true, c.astc);
    ASSERT_TRUE(loaded.atlas) << c.what << ": " << loaded.error;
    const UiImage& image = loaded.atlas->image();
    EXPECT_EQ(image.astc.bytes.size(), c.blocks ? 64u : 0u) << c.what;
    EXPECT_EQ(image.rgba.size(), c.rgba ? 12u * 12 * 4 : 0u) << c.what;
    EXPECT_EQ(log.HasFragment("Atlas-A.astc is not used"), c.warned) << c.what;
    EXPECT_NE(loaded.atlas->Find("a.png"), nullptr) << c.what;
  }
  // Without a PNG to fall back on the blocks are enough, but only for a GPU that takes them.
  Write("Atlas-A.astc", blocks);
  std::filesystem::remove(dir_ / "Atlas-A.png");
  Write("Atlas-A.png", std::string(png.begin(), png.begin() + 33) + "broken");
  takes = true;
  EXPECT_TRUE(TextureAtlas::Load(dir_, "Atlas-A", 1, true, &takes).atlas);
  takes = false;
  EXPECT_FALSE(TextureAtlas::Load(dir_, "Atlas-A", 1, true, &takes).atlas);
}

// An atlas kept without RGBA for a GPU that took its blocks is read again, pixels and all, for
// a renderer that came later without ASTC.
TEST_F(AtlasDirectory, TheCacheReadsAnAtlasAgainForARendererWithOrWithoutAstc) {
  const std::vector<uint8_t> png = PngCodec::Encode(Solid(12, 12));
  Write("Atlas-C.png", std::string(png.begin(), png.end()));
  Write("Atlas-C.json",
        R"({"frames": {"a.png": {"frame": {"x": 0, "y": 0, "w": 12, "h": 12}}}, "meta": {"image": "Atlas-C.png"}})");
  Write("Atlas-C.astc", AstcFile(6, 6, 1, 12, 12, 1, 4));
  AtlasCache::SetGpuTakesAstc(true);
  const AtlasCache::Result first = AtlasCache::Get(dir_, "Atlas-C", 1, true);
  ASSERT_TRUE(first.atlas) << first.error;
  EXPECT_TRUE(first.atlas->image().rgba.empty());
  EXPECT_EQ(AtlasCache::Get(dir_, "Atlas-C", 1, true).atlas, first.atlas) << "kept while the GPU takes blocks";
  AtlasCache::SetGpuTakesAstc(false);
  const AtlasCache::Result later = AtlasCache::Get(dir_, "Atlas-C", 1, true);
  ASSERT_TRUE(later.atlas) << later.error;
  EXPECT_EQ(later.atlas->image().rgba.size(), 12u * 12 * 4);
  EXPECT_TRUE(later.atlas->image().astc.bytes.empty()) << "a GPU without ASTC gets no blocks";
  EXPECT_EQ(AtlasCache::Get(dir_, "Atlas-C", 1, true).atlas, later.atlas) << "then kept";
  // A window that takes blocks after one that did not (the PNG asked for, then not).
  AtlasCache::SetGpuTakesAstc(true);
  const AtlasCache::Result again = AtlasCache::Get(dir_, "Atlas-C", 1, true);
  ASSERT_TRUE(again.atlas) << again.error;
  EXPECT_EQ(again.atlas->image().astc.bytes.size(), 16u * 4) << "a GPU with ASTC gets the blocks again";
  EXPECT_EQ(AtlasCache::Get(dir_, "Atlas-C", 1, true).atlas, again.atlas) << "then kept";
}

// Atlases decoded on worker threads while the game does other things (its window, its first
// picture): the first to ask gets the whole atlas, waiting for what is left; a decode that failed
// is reported to that asker and is not kept, so the next ask reads the atlas again.
TEST_F(AtlasDirectory, APrefetchedAtlasIsWholeWhenFirstAskedForAndAFailedOneIsReadAgain) {
  AtlasCache::SetGpuTakesAstc(false);
  UiImage picture = Solid(64, 48);
  for (size_t i = 0; i < picture.rgba.size(); ++i) picture.rgba[i] = uint8_t(i * 13 + i / 64);
  const std::vector<uint8_t> png = PngCodec::Encode(picture);
  const std::string good(png.begin(), png.end());
  std::string broken = good;
  broken[broken.size() / 2] ^= 0x5A;  // the header stays whole; a chunk's CRC no longer fits
  const char* json = R"({"frames": {"a.png": {"frame": {"x": 0, "y": 0, "w": 8, "h": 8}}}, "meta": {"image": "%s.png"}})";
  for (const char* name : {"Atlas-P", "Atlas-Q"}) {
    char text[256];
    std::snprintf(text, sizeof text, json, name);
    Write(std::string(name) + ".json", text);
  }
  Write("Atlas-P.png", good);
  Write("Atlas-Q.png", broken);
  AtlasCache::Prefetch(dir_, {"Atlas-P", "Atlas-Q"}, 1);

  const AtlasCache::Result whole = AtlasCache::Get(dir_, "Atlas-P", 1, true);
  ASSERT_TRUE(whole.atlas) << whole.error;
  EXPECT_EQ(whole.atlas->image().rgba, picture.rgba) << "every pixel decoded before the atlas is handed out";
  EXPECT_EQ(AtlasCache::Get(dir_, "Atlas-P", 1, true).atlas, whole.atlas) << "decoded once";

  const AtlasCache::Result failed = AtlasCache::Get(dir_, "Atlas-Q", 1, true);
  EXPECT_FALSE(failed.atlas);
  EXPECT_NE(failed.error.find("Atlas-Q.png"), std::string::npos) << failed.error;
  Write("Atlas-Q.png", good);
  const AtlasCache::Result again = AtlasCache::Get(dir_, "Atlas-Q", 1, true);
  ASSERT_TRUE(again.atlas) << again.error;
  EXPECT_EQ(again.atlas->image().rgba, picture.rgba);
}

TEST_F(AtlasDirectory, ImageNameMustStayInTheDirectory) {
  for (const char* image : {"../secret.png", "/etc/passwd", "sub/dir.png", ".."}) {
    // The raw strings end and begin with a quote mark, which puts the inserted name in quotes.
    // None of these images is written, so a null atlas alone could just mean a missing file; the
    // message check proves that the name itself was refused.
    Write("Atlas-Y.json", std::string(R"({"frames": {}, "meta": {"image": ")") + image + R"("}})");
    AtlasLoadResult result = TextureAtlas::Load(dir_, "Atlas-Y", 1);
    EXPECT_FALSE(result.atlas) << image;
    EXPECT_NE(result.error.find("not a file name"), std::string::npos) << result.error;
  }
}

TEST(PngCodec, RoundTripsAndRefusesOversizedOrBrokenImages) {
  UiImage image = Solid(3, 2);
  image.rgba[0] = 10;
  image.rgba[7] = 0;  // a transparent pixel keeps its alpha
  const std::vector<uint8_t> png = PngCodec::Encode(image);
  PngDecodeResult back = PngCodec::Decode(png);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.image.width, 3);
  EXPECT_EQ(back.image.height, 2);
  EXPECT_EQ(back.image.rgba, image.rgba);

  PngLimits small;
  small.maxWidth = 2;
  EXPECT_FALSE(PngCodec::Decode(png, small).ok);

  std::vector<uint8_t> broken = png;
  broken.resize(broken.size() / 2);
  EXPECT_FALSE(PngCodec::Decode(broken).ok);
  std::vector<uint8_t> flipped = png;
  flipped[flipped.size() / 2] ^= 0xFF;
  EXPECT_FALSE(PngCodec::Decode(flipped).ok);
  EXPECT_FALSE(PngCodec::Decode({}).ok);

  // A decode nobody waits for any more ends, as a failure; one still wanted gives the pixels.
  std::atomic<bool> stop{true};
  PngLimits stoppable;
  stoppable.stop = &stop;
  const PngDecodeResult stopped = PngCodec::Decode(png, stoppable);
  EXPECT_FALSE(stopped.ok);
  EXPECT_NE(stopped.error.find("stopped"), std::string::npos) << stopped.error;
  stop = false;
  const PngDecodeResult wanted = PngCodec::Decode(png, stoppable);
  ASSERT_TRUE(wanted.ok) << wanted.error;
  EXPECT_EQ(wanted.image.rgba, image.rgba);
}

TEST(BitmapFont, ParsesDescriptorLines) {
  // The sample mixes line endings, puts a space inside a quoted value, uses negative offsets and
  // includes a character beyond ASCII.
  const char* text =
      "info face=\"League Spartan\" size=19 bold=0\n"
      "common lineHeight=23 base=16 scaleW=64 scaleH=64 pages=1 packed=0\r\n"
      "page id=0 file=\"futura-19.png\"\n"
      "chars count=2\n"
      "char id=65 x=2 y=3 width=12 height=14 xoffset=-1 yoffset=2 xadvance=11 page=0 chnl=15\n"
      "char id=233 x=20 y=3 width=9 height=16 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=15\n"
      "kerning first=65 second=233 amount=-2\n";
  FontLoadResult result = BitmapFont::Parse("futura-19", text);
  ASSERT_TRUE(result.font) << result.error;
  const BitmapFont& font = *result.font;
  EXPECT_EQ(font.lineHeight(), 23);
  EXPECT_EQ(font.base(), 16);
  EXPECT_EQ(font.pageFile(), "futura-19.png");
  ASSERT_NE(font.Glyph('A'), nullptr);
  EXPECT_EQ(font.Glyph('A')->xOffset, -1);
  EXPECT_EQ(font.Glyph(233)->xAdvance, 9);
  EXPECT_EQ(font.Kerning('A', 233), -2);
  // Kerning belongs to an ordered pair: the descriptor lists 65 before 233 only, so the reverse
  // order gets 0.
  EXPECT_EQ(font.Kerning(233, 'A'), 0);
  EXPECT_EQ(font.Glyph('B'), nullptr);
}

TEST(BitmapFont, RefusesBrokenDescriptors) {
  const std::string common = "common lineHeight=20 base=16 pages=1\npage id=0 file=\"f.png\"\n";
  const std::string glyph = "char id=65 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=5\n";
  // The two strings above supply the usual lines, so most entries break one thing at a time. The
  // id 4294967295 is the largest 32-bit value, far past the last Unicode code point, 1114111.
  const std::string cases[] = {
      "",
      "page id=0 file=\"f.png\"\n" + glyph,                                          // no common line
      "common lineHeight=20 base=16 pages=2\npage id=0 file=\"f.png\"\n" + glyph,  // two pages
      common,                                                                       // no glyphs
      common + "char id=65 x=0 y=0 width=5\n",                                      // a short char line
      common + "char id=65 x=0 y=0 width=99999 height=5 xoffset=0 yoffset=0 xadvance=5\n",
      common + "char id=4294967295 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=5\n",
      "common lineHeight=abc base=16 pages=1\npage id=0 file=\"f.png\"\n" + glyph,
  };
  for (const std::string& text : cases) {
    FontLoadResult result = BitmapFont::Parse("f", text);
    EXPECT_FALSE(result.font) << text;
    EXPECT_FALSE(result.error.empty());
  }
}

}  // namespace
}  // namespace netcord

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/log.h"
#include "platform/toolkit/bitmap_font.h"
#include "platform/toolkit/png_codec.h"
#include "platform/toolkit/texture_atlas.h"

namespace netcord {
namespace {

UiImage Solid(int w, int h) {
  UiImage image;
  image.width = w;
  image.height = h;
  image.rgba.assign(size_t(w) * h * 4, 200);
  return image;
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

TEST_F(AtlasDirectory, ImageNameMustStayInTheDirectory) {
  for (const char* image : {"../secret.png", "/etc/passwd", "sub/dir.png", ".."}) {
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
}

TEST(BitmapFont, ParsesDescriptorLines) {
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
  EXPECT_EQ(font.Kerning(233, 'A'), 0);
  EXPECT_EQ(font.Glyph('B'), nullptr);
}

TEST(BitmapFont, RefusesBrokenDescriptors) {
  const std::string common = "common lineHeight=20 base=16 pages=1\npage id=0 file=\"f.png\"\n";
  const std::string glyph = "char id=65 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=5\n";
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

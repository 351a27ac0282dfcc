#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/log.h"

#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_caption.h"
#include "platform/toolkit/ui_container.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_text.h"
#include "platform/toolkit/ui_text_instance.h"
#include "toolkit/ui_test_atlas.h"

namespace netcord {
namespace {

using testing::PrepareCanvas;

// Takes a label because a failure is reported at the lines in here, which would not tell which
// case of a table broke.
void ExpectRect(const UiRect& r, float x, float y, float w, float h, const std::string& what) {
  EXPECT_FLOAT_EQ(r.x, x) << what;
  EXPECT_FLOAT_EQ(r.y, y) << what;
  EXPECT_FLOAT_EQ(r.width, w) << what;
  EXPECT_FLOAT_EQ(r.height, h) << what;
}

// The layout scale follows the shorter side (a logical screen 360 high, at least 480 wide, never
// below 1); the art is the packed set at or above it.
TEST(UiScale, TheLayoutFollowsTheShorterSideAndTheArtIsTheNextPackedSetUp) {
  struct Case {
    int w, h;
    float layout;
    int atlas;
  };
  const Case cases[] = {{480, 320, 1.0f, 1},     {320, 240, 1.0f, 1},       {400, 800, 1.0f, 1},
                        {800, 480, 4.0f / 3.0f, 2}, {960, 640, 16.0f / 9.0f, 2}, {1280, 720, 2.0f, 2},
                        {1080, 810, 2.25f, 4},   {1920, 1080, 3.0f, 4},      {2340, 1080, 3.0f, 4},
                        {1920, 1280, 32.0f / 9.0f, 4},   {2560, 1440, 4.0f, 4},      {3840, 2160, 6.0f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_NEAR(UiCanvas::ScaleFactorForScreen(c.w, c.h), c.layout, 1e-5f);
    EXPECT_EQ(UiCanvas::AtlasScaleForScreen(c.w, c.h), c.atlas);
    const float s = UiCanvas::ScaleFactorForScreen(c.w, c.h);
    // Every layout of the game fits the logical screen.
    if (c.w >= 480 && c.h >= 320) {
      EXPECT_GE(float(c.w) / s, UiCanvas::kLayoutWidth - 1e-3f);
      EXPECT_GE(float(c.h) / s, UiCanvas::kLayoutHeight - 1e-3f);
    }
  }
  // Wide screens of one shape: the same share of the height for every logical pixel.
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1920, 1080}, {2340, 1080}, {2560, 1440}}) {
    EXPECT_FLOAT_EQ(UiCanvas::ScaleFactorForScreen(w, h) / float(h), UiCanvas::ScaleFactorForScreen(1280, 720) / 720.0f);
  }
}

// Art packed at one scale only names it; the layout still follows the screen.
TEST(UiScale, PackedArtNamesTheAtlasScaleOnly) {
  ASSERT_EQ(std::getenv("NETCORD_UI_SCALE"), nullptr);
  setenv("NETCORD_UI_SCALE", "2", 1);
  EXPECT_EQ(UiCanvas::AtlasScaleForScreen(2340, 1080), 2);
  EXPECT_FLOAT_EQ(UiCanvas::ScaleFactorForScreen(2340, 1080), 3.0f);
  setenv("NETCORD_UI_SCALE", "3", 1);  // not a packed set: ignored
  EXPECT_EQ(UiCanvas::AtlasScaleForScreen(2340, 1080), 4);
  unsetenv("NETCORD_UI_SCALE");
}

// At a layout scale of 3 the art comes from the 4x set, each of its pixels drawn 0.75 screen
// pixels: sprites, captions and texts measure and draw at that size, and logical offsets count 3.
TEST(UiScale, ArtOfALargerSetIsDrawnAtTheLayoutScale) {
  Engine engine;
  UiCanvas& canvas = PrepareCanvas(engine, 2340, 1080, 3);
  ASSERT_EQ(canvas.atlasScale(), 4);
  ASSERT_FLOAT_EQ(canvas.pixelScale(), 0.75f);
  UiToolkit& atlas = canvas.Toolkit("Test-Atlas");
  auto sprite = atlas.AddSprite("box.png");
  sprite->PixelsFromTopLeft(10, 20);
  ExpectRect(sprite->screenRect(), 60, 30, 75, 37.5f, "sprite");
  EXPECT_EQ(atlas.DrawnSize("box.png"), glm::vec2(75, 37.5f));
  sprite->SetSize(150, 30);
  ExpectRect(sprite->screenRect(), 60, 30, 150, 30, "sized");
  sprite->SetLocalScale({1, 1});
  sprite->ClearAnchor();
  sprite->Centerize();
  ExpectRect(sprite->screenRect(), 60, 30, 75, 37.5f, "centred in place");
  sprite->SetLocalScale({2, 2});
  ExpectRect(sprite->screenRect(), 60 - 37.5f, 30 - 18.75f, 150, 75, "scaled about its centre");
  // The draw list has the same corners as the layout.
  sprite->SetLocalScale({1, 1});
  const UiDrawList& list = canvas.BuildDrawList(2340, 1080);
  ASSERT_EQ(list.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(list.vertices[0].position.x, 60);
  EXPECT_FLOAT_EQ(list.vertices[2].position.y, 30 + 37.5f);

  // Text: the mono font's 10 x 20 glyphs are 7.5 x 15; the wrap room is logical pixels.
  UiText font{atlas, "mono", "mono.png"};
  auto text = font.AddTextInstance("hello world", 0, 0);
  EXPECT_EQ(text->screenRect().width, 110 * 0.75f);
  EXPECT_EQ(text->screenRect().height, 15);
  EXPECT_EQ(font.SizeForText("hello"), glm::vec2(37.5f, 15));
  font.SetWrapMode(UiTextLineWrapMode::MinimumLength);
  font.SetLineWrapWidth(20);  // 60 screen pixels: "hello" (37.5) fits, "hello world" (82.5) does not
  text->SetText("hello world");
  EXPECT_EQ(text->lineCount(), 2);
  EXPECT_EQ(text->screenRect().width, 37.5f);

  // A caption fits its box in the sprite's own pixels: the same share of the sprite at any scale.
  auto bar = atlas.AddSprite("bar.png");
  UiCaptionStyle style;
  style.box = {0.0f, 0.0f, 1.0f, 1.0f};
  bar->SetCaption(std::make_unique<UiCaption>(font, "abc", style));
  EXPECT_FLOAT_EQ(bar->caption()->fittedScale(), 1.0f);  // 30 x 20 atlas pixels in 200 x 20
  EXPECT_EQ(bar->caption()->inkRect().width, 30);
  EXPECT_EQ(bar->screenRect().width, 150);
}

// 100 x 50 sprite on a 960 x 640 screen at scale 2: logical offsets count double.
TEST(UiAnchors, PlaceTheMatchingCornerOrCentre) {
  Engine engine;
  UiCanvas& canvas = PrepareCanvas(engine, 960, 640, 2);
  UiToolkit& atlas = canvas.Toolkit("Test-Atlas");
  struct Case {
    const char* what;
    void (*place)(UiObject&);
    float x, y;
  };
  // The first argument is the vertical one: 10 from the top and 20 from the left land at x 40, y
  // 20. From the centre, 60 moves down 120 and -75 moves left 150. Percentages are fractions of
  // the screen, so 0.4 and 0.25 give y 256 and x 240. Bottom and right distances run to the
  // sprite's own far edge, hence the subtracted 100 and 50.
  const Case cases[] = {
      {"top-left", [](UiObject& o) { o.PixelsFromTopLeft(10, 20); }, 40, 20},
      {"top-right", [](UiObject& o) { o.PixelsFromTopRight(10, 20); }, 960 - 40 - 100, 20},
      {"bottom-left", [](UiObject& o) { o.PixelsFromBottomLeft(10, 20); }, 40, 640 - 20 - 50},
      {"bottom-right", [](UiObject& o) { o.PixelsFromBottomRight(10, 20); }, 960 - 40 - 100, 640 - 20 - 50},
      {"centre", [](UiObject& o) { o.PositionCenter(); }, 430, 295},
      {"from centre", [](UiObject& o) { o.PixelsFromCenter(60, -75); }, 430 - 150, 295 + 120},
      {"top, centred", [](UiObject& o) { o.PixelsFromTop(5); }, 430, 10},
      {"percent top-left", [](UiObject& o) { o.PositionFromTopLeft(0.4f, 0.25f); }, 240, 256},
      {"percent bottom-right", [](UiObject& o) { o.PositionFromBottomRight(0.5f, 0.5f); }, 380, 270},
  };
  for (const Case& c : cases) {
    // The rectangle must come out the same whether the sprite's origin is its corner or its
    // centre, so anchoring has to allow for the origin.
    for (bool centred : {false, true}) {
      auto sprite = atlas.AddSprite("box.png");
      if (centred) sprite->Centerize();
      c.place(*sprite);
      ExpectRect(sprite->screenRect(), c.x, c.y, 100, 50, std::string(c.what) + (centred ? " (centred)" : ""));
    }
  }
}

TEST(UiAnchors, CentredOriginKeepsTheSpriteInPlaceAndScalesAboutTheCentre) {
  Engine engine;
  UiCanvas& canvas = PrepareCanvas(engine);
  auto sprite = canvas.Toolkit("Test-Atlas").AddSprite("box.png", 30, 40);
  EXPECT_EQ(sprite->position(), glm::vec2(30, -40));  // y grows upwards from the top edge
  sprite->Centerize();
  ExpectRect(sprite->screenRect(), 30, 40, 100, 50, "centred");
  // The origin moved by half the size, 50 right and 25 down, while the picture stayed put.
  // Doubling about the centre at (80, 65) then reaches 100 left and 50 up, to (-20, 15).
  EXPECT_EQ(sprite->position(), glm::vec2(80, -65));
  sprite->SetLocalScale({2.0f, 2.0f});
  ExpectRect(sprite->screenRect(), -20, 15, 200, 100, "doubled about the centre");

  // A top-left sprite grows to the right and down, and a re-anchored one keeps its anchor.
  auto corner = canvas.Toolkit("Test-Atlas").AddSprite("box.png");
  corner->PixelsFromBottomRight(0, 0);
  // Scaling comes after anchoring, so the anchor must be applied again with the new size: 480 - 50
  // = 430 and 320 - 25 = 295.
  corner->SetLocalScale({0.5f, 0.5f});
  ExpectRect(corner->screenRect(), 430, 295, 50, 25, "anchored bottom-right, halved");
}

TEST(UiAnchors, NegativeWidthMirrorsLeftOfTheOrigin) {
  Engine engine;
  UiCanvas& canvas = PrepareCanvas(engine);
  auto half = canvas.Toolkit("Test-Atlas").AddSprite("box.png", 240, 100);
  half->SetSize(-130, 50);
  // The sprite extends left from its origin, 240 - 130 = 110, yet the rectangle reports a positive
  // width.
  ExpectRect(half->screenRect(), 110, 100, 130, 50, "mirrored");
}

TEST(UiAnchors, ChildrenMoveWithTheirParentAndAnchorToIt) {
  Engine engine;
  UiCanvas& canvas = PrepareCanvas(engine);
  UiToolkit& atlas = canvas.Toolkit("Test-Atlas");
  UiContainer layer(canvas);
  auto flag = atlas.AddSprite("box.png", 5, 55);
  layer.AddChild(*flag);
  auto label = atlas.AddSprite("square.png");
  label->SetParent(flag.get());
  // Top edge 5 below the flag's bottom, horizontal centre half a flag width from its left edge.
  UiAnchorInfo below;
  below.parentX = UiXAnchor::Center;
  below.parentY = UiYAnchor::Bottom;
  below.originX = UiXAnchor::Center;
  below.originY = UiYAnchor::Top;
  below.offsetY = 5;
  label->SetAnchor(below);
  // The flag's centre is 5 + 50 = 55, less half the label's 40 gives 35; its bottom is 55 + 50 =
  // 105, plus the offset of 5 gives 110.
  ExpectRect(label->screenRect(), 35, 110, 40, 40, "under the flag");
  layer.SetLocalPosition({480, 0});  // slid one screen to the right
  ExpectRect(flag->screenRect(), 485, 55, 100, 50, "flag slid");
  ExpectRect(label->screenRect(), 515, 110, 40, 40, "label slid with it");
  layer.SetHidden(true);
  EXPECT_TRUE(flag->hidden());
  // The label follows the flag's position through its parent, but hiding the layer reaches only
  // objects added to the layer.
  EXPECT_FALSE(label->hidden());  // not a member of the layer
}

// Members are initialised in declaration order, so the engine must stay ahead of the canvas and
// the canvas ahead of the font that draws on its toolkit.
class UiTextLayout : public ::testing::Test {
 protected:
  Engine engine;
  UiCanvas& canvas = PrepareCanvas(engine);
  UiText font{canvas.Toolkit("Test-Atlas"), "mono", "mono.png"};
};

TEST_F(UiTextLayout, MinimumLengthWrappingAndMeasuredSizes) {
  struct Case {
    const char* text;
    UiTextLineWrapMode mode;
    float width;  // logical pixels
    float scale;
    int lines;
    glm::vec2 size;  // screen pixels
  };
  // Each character advances 10 and each line is 20 high, so 11 characters measure 110. A line that
  // exactly fills the room is not broken. At half scale a room of 55 holds 110 unscaled pixels,
  // which keeps all 11 characters on one line. An overlong word is split, here 4 + 4 + 2, trailing
  // spaces do not count, and empty text has no lines.
  const Case cases[] = {
      {"hello world", UiTextLineWrapMode::None, 50, 1, 1, {110, 20}},
      {"hello world", UiTextLineWrapMode::MinimumLength, 50, 1, 2, {50, 40}},
      {"hello world", UiTextLineWrapMode::MinimumLength, 110, 1, 1, {110, 20}},
      {"aa bb cc dd", UiTextLineWrapMode::MinimumLength, 55, 1, 2, {50, 40}},  // "aa bb" "cc dd"
      {"aa bb cc dd", UiTextLineWrapMode::MinimumLength, 55, 0.5f, 1, {55, 10}},  // room doubles at half size
      {"abcdefghij", UiTextLineWrapMode::MinimumLength, 40, 1, 3, {40, 60}},  // a word wider than the room
      {"one\ntwo three", UiTextLineWrapMode::None, 0, 1, 2, {90, 40}},
      {"trailing    ", UiTextLineWrapMode::None, 0, 1, 1, {80, 20}},
      {"", UiTextLineWrapMode::MinimumLength, 50, 1, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    // Wrapping is a setting of the font, so it is set before the instance is made, and the
    // measurement without an instance has to agree with it.
    font.SetWrapMode(c.mode);
    font.SetLineWrapWidth(c.width);
    auto text = font.AddTextInstance(c.text, 0, 0, c.scale, 0);
    EXPECT_EQ(text->lineCount(), c.lines) << c.text << " at " << c.width;
    EXPECT_FLOAT_EQ(text->width(), c.size.x) << c.text << " at " << c.width;
    EXPECT_FLOAT_EQ(text->height(), c.size.y) << c.text << " at " << c.width;
    EXPECT_EQ(font.SizeForText(c.text, c.scale), c.size) << c.text;
  }
}

TEST_F(UiTextLayout, AlignmentDecidesWhereThePositionIs) {
  font.SetWrapMode(UiTextLineWrapMode::None);
  struct Case {
    UiTextAlignMode align;
    UiTextVerticalAlignMode vertical;
    float x, y;
  };
  const Case cases[] = {{UiTextAlignMode::Left, UiTextVerticalAlignMode::Top, 200, 100},
                        {UiTextAlignMode::Center, UiTextVerticalAlignMode::Middle, 175, 90},
                        {UiTextAlignMode::Right, UiTextVerticalAlignMode::Bottom, 150, 80}};
  for (const Case& c : cases) {
    auto text = font.AddTextInstance("hello", 200, 100, 1, 0, glm::vec4(1), c.align, c.vertical);
    ExpectRect(text->screenRect(), c.x, c.y, 50, 20, "aligned");
  }
  // A centred block centres each line on the same point.
  font.SetWrapMode(UiTextLineWrapMode::MinimumLength);
  font.SetLineWrapWidth(60);
  auto block = font.AddTextInstance("abc de", 100, 0, 1, 0, glm::vec4(1), UiTextAlignMode::Center,
                                    UiTextVerticalAlignMode::Top);
  ExpectRect(block->screenRect(), 70, 0, 60, 20, "one line fits");
  // Nine characters need 90 and the room is 60, so changing the text wraps it again; the longer
  // line keeps the block 60 wide around x 100.
  block->SetText("abcdef gh");
  ExpectRect(block->screenRect(), 70, 0, 60, 40, "two lines");
  const UiDrawList& list = canvas.BuildDrawList(480, 320);
  // The second line "gh" (20 wide) starts 20 pixels into the 60-wide block: x = 90.
  float minXSecondLine = 1e9f;
  for (const UiVertex& v : list.vertices) {
    // The lines span y 0 to 20 and 20 to 40, so this band catches the lower corners of the second
    // line's glyphs and nothing of the first. Were no vertex in it, the huge starting value would
    // fail the check.
    if (v.position.y > 30.0f && v.position.y < 50.0f) minXSecondLine = std::min(minXSecondLine, v.position.x);
  }
  EXPECT_FLOAT_EQ(minXSecondLine, 90.0f);
}

TEST_F(UiTextLayout, UnknownCharactersAndBrokenUtf8DoNotBreakTheLine) {
  // The literal is split because b is a hex digit and would otherwise join the escape before it.
  // Each stray byte counts as one character and the three-byte sequence as one, making six of 10
  // pixels.
  auto text = font.AddTextInstance("a\xff\xfe" "b \xe2\x82\xac", 0, 0, 1, 0);
  EXPECT_EQ(text->lineCount(), 1);
  EXPECT_FLOAT_EQ(text->width(), 60.0f);  // a ? ? b space ?
}

// The mono font with a kerning pair and the box a missing letter is drawn as.
TEST(UiTextGlyphs, KerningPairsTightenAndAMissingLetterIsABoxLoggedOnce) {
  Engine engine;
  UiCanvas& canvas = testing::PrepareCanvas(engine);
  std::string descriptor = "info face=\"boxed\" size=16\ncommon lineHeight=20 base=16 scaleW=960 scaleH=20 pages=1\n";
  descriptor += "page id=0 file=\"mono.png\"\n";
  for (int c = 32; c < 127; ++c) {
    descriptor += "char id=" + std::to_string(c) + " x=" + std::to_string((c - 32) * 10) +
                  " y=0 width=10 height=20 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";
  }
  descriptor += "char id=65533 x=940 y=0 width=10 height=20 xoffset=2 yoffset=0 xadvance=14 page=0 chnl=15\n";
  descriptor += "kerning first=65 second=86 amount=-3\n";
  canvas.AddFont(BitmapFont::Parse("boxed", descriptor).font);
  UiText font{canvas.Toolkit("Test-Atlas"), "boxed", "mono.png"};

  EXPECT_FLOAT_EQ(font.SizeForText("AV").x, 17.0f);
  EXPECT_FLOAT_EQ(font.SizeForText("VA").x, 20.0f);
  LogCapture log;
  auto text = font.AddTextInstance("a\xd0\x96" "b", 0, 0, 1, 0);  // a, Cyrillic Zhe, b
  EXPECT_FLOAT_EQ(text->width(), 34.0f);
  text->SetText("\xd0\x96\xd0\x96");
  EXPECT_FLOAT_EQ(text->width(), 28.0f);
  EXPECT_EQ(log.Problems(), 1);
  EXPECT_TRUE(log.HasFragment("U+0416")) ;
  // The box is drawn, not skipped: two quads from the box's place on the page.
  const UiDrawList& list = canvas.BuildDrawList(480, 320);
  EXPECT_EQ(list.vertices.size(), 8u);
}

// Words on a 100 x 50 sprite in the mono font (10 pixels a letter, 20 high).
TEST(UiCaption, WordsFitTheirBoxShrinkingOrTakingLinesAndFollowTheSprite) {
  Engine engine;
  UiCanvas& canvas = testing::PrepareCanvas(engine);
  UiText font{canvas.Toolkit("Test-Atlas"), "mono", "mono.png"};
  struct Case {
    const char* text;
    float scale;
    int lines;
  };
  const Case cases[] = {
      {"hello", 1.0f, 1},                 // fits as it is
      {"abcdefghijklmnopqrst", 0.5f, 1},  // one long word shrinks to the box's width
      {"aaaa bbbb cccc dddd", 1.0f, 2},   // two lines keep the letters whole
      {"aaaa bbbb cccc dddd eeee ffff gggg", 0.625f, 4},  // as wide as a third of one line, and shrunk
  };
  for (const Case& c : cases) {
    auto sprite = canvas.Toolkit("Test-Atlas").AddSprite("box.png");
    sprite->SetCaption(std::make_unique<UiCaption>(font, c.text, UiCaptionStyle{}));
    const UiCaption& caption = *sprite->caption();
    EXPECT_NEAR(caption.fittedScale(), c.scale, 0.02f) << c.text;
    EXPECT_EQ(caption.lines(), c.lines) << c.text;
    const UiRect ink = caption.inkRect();
    EXPECT_GE(ink.x, -0.01f) << c.text;
    EXPECT_LE(ink.right(), 100.01f) << c.text;
    EXPECT_GE(ink.y, -0.01f) << c.text;
    EXPECT_LE(ink.bottom(), 50.01f) << c.text;
  }

  // The words are drawn, scaled and hidden with their sprite, and counted among the screen's.
  auto sprite = canvas.Toolkit("Test-Atlas").AddSprite("box.png", 100, 100);
  UiCaptionStyle left;
  left.box = {0.1f, 0.0f, 0.8f, 1.0f};
  left.align = UiTextAlignMode::Left;
  sprite->SetCaption(std::make_unique<UiCaption>(font, "hi", left));
  auto glyphsLeft = [&] {
    float minX = 1e9f;
    size_t n = 0;
    for (const UiVertex& v : canvas.BuildDrawList(480, 320).vertices) {
      if (v.position.y >= 100.0f && v.position.y <= 200.0f) minX = std::min(minX, v.position.x), ++n;
    }
    return std::pair<float, size_t>(minX, n);
  };
  EXPECT_EQ(glyphsLeft(), (std::pair<float, size_t>(100.0f, 12u)));  // the sprite and two letters
  EXPECT_EQ(canvas.TextsOnScreen(), std::vector<std::string>{"hi"});
  sprite->SetLocalScale({2.0f, 2.0f});
  const auto scaled = canvas.BuildDrawList(480, 320).vertices;
  float maxX = 0.0f;
  for (const UiVertex& v : scaled) maxX = std::max(maxX, v.position.x);
  EXPECT_FLOAT_EQ(maxX, 300.0f);  // the sprite, twice as wide; the letters inside it
  sprite->SetAlpha(0.0f);
  EXPECT_TRUE(canvas.TextsOnScreen().empty());
  sprite->SetAlpha(1.0f);
  sprite->SetHidden(true);
  EXPECT_TRUE(canvas.TextsOnScreen().empty());
}

}  // namespace
}  // namespace netcord

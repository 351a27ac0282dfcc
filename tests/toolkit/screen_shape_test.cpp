#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/screen_shape.h"
#include "platform/toolkit/ui_button.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_container.h"
#include "platform/toolkit/ui_sprite.h"
#include "toolkit/ui_test_atlas.h"

namespace netcord {
namespace {

// Every shape of screen a player may bring: where the landscape picture goes, and the margins
// that touch targets and text keep from the edges.
TEST(ScreenShape, LetterboxAndSafeMarginsForEveryShapeOfScreen) {
  struct Case {
    const char* what;
    int width, height;
    std::optional<ScreenInsets> device;
    ScreenViewport viewport;  // where the game is drawn
    ScreenInsets safe;        // margins inside that picture
  };
  const ScreenInsets notch{96.0f, 0.0f, 0.0f, 63.0f};  // a landscape phone's cut-out and gesture bar
  const Case cases[] = {
      {"16:9 window", 1280, 720, std::nullopt, {0, 0, 1280, 720}, {51, 22, 51, 22}},
      {"wide phone", 2340, 1080, std::nullopt, {0, 0, 2340, 1080}, {94, 32, 94, 32}},
      {"wide phone with its own insets", 2340, 1080, notch, {0, 0, 2340, 1080}, notch},
      {"smaller window, still landscape", 1000, 600, std::nullopt, {0, 0, 1000, 600}, {40, 18, 40, 18}},
      {"4:3 tablet, exactly the narrowest landscape", 1024, 768, std::nullopt, {0, 0, 1024, 768}, {41, 23, 41, 23}},
      {"portrait phone: a 4:3 band across the middle", 720, 1280, std::nullopt, {0, 370, 720, 540}, {29, 16, 29, 16}},
      {"tall portrait phone", 1080, 2340, std::nullopt, {0, 765, 1080, 810}, {43, 24, 43, 24}},
      {"square window", 800, 800, std::nullopt, {0, 100, 800, 600}, {32, 18, 32, 18}},
      {"a platform's negative insets count as none", 1280, 720, ScreenInsets{-5, 10, -1, 0}, {0, 0, 1280, 720},
       {0, 10, 0, 0}},
      {"a window shrunk to nothing", 0, 0, std::nullopt, {0, 0, 1, 1}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const ScreenViewport v = ScreenShape::Letterbox(c.width, c.height);
    EXPECT_EQ(v, c.viewport) << c.what << ": " << v.x << "," << v.y << " " << v.width << "x" << v.height;
    // The picture is landscape and as large as the window allows.
    EXPECT_GE(float(v.width), ScreenShape::kMinAspect * float(v.height) - 1.0f) << c.what;
    const ScreenInsets in = ScreenShape::SafeInsets(v.width, v.height, c.device);
    EXPECT_EQ(in, c.safe) << c.what << ": " << in.left << " " << in.top << " " << in.right << " " << in.bottom;
  }
}

// An object anchored to a corner keeps inside the safe margins; art placed against the whole
// screen still reaches the edge.
TEST(ScreenShape, AnchorsMeasureFromTheSafeMarginsUnlessAskedForTheWholeScreen) {
  Engine engine;
  UiCanvas& canvas = testing::PrepareCanvas(engine, 1280, 720, 2);
  engine.screen().deviceInsets.reset();  // no insets from the platform: the fixed margins
  UiToolkit& atlas = canvas.Toolkit("Test-Atlas");
  auto corner = atlas.AddSprite("box.png");
  corner->PixelsFromTopRight(5, 5);
  EXPECT_FLOAT_EQ(corner->screenRect().right(), 1280 - 51 - 10);
  EXPECT_FLOAT_EQ(corner->screenRect().y, 22 + 10);

  UiContainer layer(canvas);
  auto button = UiButton::Create(atlas, "box.png", "");
  layer.AddChild(*button);
  button->PixelsFromBottomLeft(0, 0);
  EXPECT_FLOAT_EQ(button->screenRect().x, 51);
  EXPECT_FLOAT_EQ(button->screenRect().bottom(), 720 - 22);

  auto backdrop = atlas.AddSprite("box.png");
  UiAnchorInfo whole;
  whole.frame = UiFrame::Screen;
  backdrop->SetAnchor(whole);
  EXPECT_FLOAT_EQ(backdrop->screenRect().x, 0);
  EXPECT_FLOAT_EQ(backdrop->screenRect().y, 0);
}

// A 40-pixel button takes touches over about 7 mm at the screen's density, and of two small
// neighbours a touch between them goes to the nearer one.
TEST(ScreenShape, SmallButtonsTakeTouchesOverSevenMillimetres) {
  struct Case {
    float dpi;
    float touchSide;  // pixels
  };
  for (const Case& c : {Case{96, 40}, Case{160, 44}, Case{420, 116}, Case{0, 40}}) {
    Engine engine;
    engine.screen().dpi = c.dpi;
    UiCanvas& canvas = testing::PrepareCanvas(engine, 1280, 720, 1);
    UiToolkit& atlas = canvas.Toolkit("Test-Atlas");
    auto button = UiButton::Create(atlas, "square.png", "", 600, 300);
    int clicks = 0;
    button->onTouchUpInside.Subscribe([&](UiButton&) { ++clicks; });
    const UiRect touch = button->TouchRect();
    EXPECT_FLOAT_EQ(touch.width, c.touchSide) << c.dpi << " dpi";
    EXPECT_FLOAT_EQ(touch.height, c.touchSide) << c.dpi << " dpi";
    EXPECT_EQ(touch.center(), button->screenRect().center()) << c.dpi << " dpi";
    // A finger just inside the touch area, off the art.
    const glm::vec2 edge(touch.x + 1.0f, touch.y + 1.0f);
    canvas.DispatchTouch(0, TouchPhase::Began, edge);
    canvas.DispatchTouch(0, TouchPhase::Ended, edge);
    EXPECT_EQ(clicks, 1) << c.dpi << " dpi";
  }

  Engine engine;
  engine.screen().dpi = 420;
  UiCanvas& canvas = testing::PrepareCanvas(engine, 1280, 720, 1);
  UiToolkit& atlas = canvas.Toolkit("Test-Atlas");
  auto left = UiButton::Create(atlas, "square.png", "", 600, 300);
  auto right = UiButton::Create(atlas, "square.png", "", 660, 300);  // 20 pixels apart
  EXPECT_EQ(canvas.ButtonAt({645, 320}), left.get());
  EXPECT_EQ(canvas.ButtonAt({655, 320}), right.get());
  EXPECT_EQ(canvas.ButtonAt({620, 320}), left.get());
}

// A new screen size lays out everything again: screen-sized containers take the new size and
// anchored members, nested ones included, follow it.
TEST(ScreenShape, ANewScreenSizeLaysEverythingOutAgain) {
  Engine engine;
  UiCanvas& canvas = testing::PrepareCanvas(engine, 1280, 720, 1);
  UiToolkit& atlas = canvas.Toolkit("Test-Atlas");
  UiContainer layer(canvas);
  auto button = UiButton::Create(atlas, "box.png", "");
  layer.AddChild(*button);
  button->PixelsFromBottomRight(5, 5);
  auto label = atlas.AddSprite("square.png");
  label->SetParent(button.get());
  UiAnchorInfo under;
  under.parentY = UiYAnchor::Bottom;
  label->SetAnchor(under);
  int layouts = 0;
  canvas.onLayout.Subscribe([&] { ++layouts; });

  engine.screen().width = 1000;
  engine.screen().height = 600;
  canvas.Update(engine.input(), 0.0f);
  EXPECT_EQ(layer.size(), glm::vec2(1000, 600));
  EXPECT_FLOAT_EQ(button->screenRect().right(), 995);
  EXPECT_FLOAT_EQ(button->screenRect().bottom(), 595);
  EXPECT_FLOAT_EQ(label->screenRect().y, button->screenRect().bottom());
  EXPECT_EQ(layouts, 1);
  canvas.Update(engine.input(), 0.0f);
  EXPECT_EQ(layouts, 1) << "the same size needs no layout";
}

}  // namespace
}  // namespace netcord

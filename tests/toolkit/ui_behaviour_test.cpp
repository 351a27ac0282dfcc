#include <gtest/gtest.h>

#include "platform/backend/headless/headless_backend.h"
#include "platform/base/log.h"
#include "platform/toolkit/ui_button.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_progress_bar.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_zoom_button.h"
#include "toolkit/ui_test_atlas.h"

namespace netcord {
namespace {

using testing::PrepareCanvas;

// A scene with a canvas and a scripted finger; frames of 1/60 s at time scale 1.
class UiScene : public ::testing::Test {
 protected:
  UiScene() : canvas(PrepareCanvas(engine)), atlas(canvas.Toolkit("Test-Atlas")), backend(engine) {
    backend.script = [this](Engine&, Input& input) { input.SetPointer(finger, fingerDown); };
  }
  void Touch(glm::vec2 at) {
    finger = at;
    fingerDown = true;
    backend.RunFrame();
  }
  void Release(glm::vec2 at) {
    finger = at;
    fingerDown = false;
    backend.RunFrame();
  }

  Engine engine;
  UiCanvas& canvas;
  UiToolkit& atlas;
  HeadlessBackend backend;
  glm::vec2 finger{0.0f};
  bool fingerDown = false;
};

struct Counts {
  int down = 0, up = 0, inside = 0;
  void Watch(UiButton& b) {
    b.onTouchDown.Subscribe([this](UiButton&) { ++down; });
    b.onTouchUp.Subscribe([this](UiButton&) { ++up; });
    b.onTouchUpInside.Subscribe([this](UiButton&) { ++inside; });
  }
};

TEST_F(UiScene, ButtonRaisesItsEventsAndShowsTheHighlightedFrame) {
  auto button = UiButton::Create(atlas, "box.png", "box-down.png", 100, 100);
  Counts counts;
  counts.Watch(*button);
  Touch({150, 120});
  EXPECT_EQ(counts.down, 1);
  EXPECT_TRUE(button->highlighted());
  EXPECT_EQ(button->frame(), atlas.Frame("box-down.png"));
  Touch({160, 125});  // held and moved, still inside
  Release({160, 125});
  EXPECT_EQ(button->frame(), atlas.Frame("box.png"));
  EXPECT_EQ(counts.up, 1);
  EXPECT_EQ(counts.inside, 1);
}

TEST_F(UiScene, TouchUpOutsideRaisesTouchUpOnly) {
  auto button = UiButton::Create(atlas, "box.png", "box-down.png", 100, 100);
  Counts counts;
  counts.Watch(*button);
  Touch({150, 120});
  Touch({400, 300});  // dragged off: the highlight goes
  EXPECT_FALSE(button->highlighted());
  Release({400, 300});
  EXPECT_EQ(counts.down, 1);
  EXPECT_EQ(counts.up, 1);
  EXPECT_EQ(counts.inside, 0);
  // A touch that begins off the button and ends on it is not a click either.
  Touch({10, 10});
  Release({150, 120});
  EXPECT_EQ(counts.down, 1);
  EXPECT_EQ(counts.inside, 0);
}

TEST_F(UiScene, TouchGoesToTheFrontMostVisibleButton) {
  auto back = UiButton::Create(atlas, "box.png", "", 100, 100, 5);
  auto front = UiButton::Create(atlas, "box.png", "", 120, 110, 2);
  auto hidden = UiButton::Create(atlas, "box.png", "", 120, 110, 0);
  hidden->SetHidden(true);
  Counts backCounts, frontCounts, hiddenCounts;
  backCounts.Watch(*back);
  frontCounts.Watch(*front);
  hiddenCounts.Watch(*hidden);
  Touch({150, 130});
  Release({150, 130});
  EXPECT_EQ(frontCounts.inside, 1);
  EXPECT_EQ(backCounts.down, 0);
  EXPECT_EQ(hiddenCounts.down, 0);
  // Where only the back one is, it gets the touch.
  Touch({105, 105});
  Release({105, 105});
  EXPECT_EQ(backCounts.inside, 1);
  // A button destroyed while held: the end of the touch goes nowhere.
  Touch({150, 130});
  front.reset();
  Release({150, 130});
  EXPECT_EQ(backCounts.inside, 1);
}

TEST_F(UiScene, ToolkitZoomButtonGrowsTo130PercentAndShrinksBack) {
  auto button = UiZoomButton::Create(atlas, "box.png", "box.png", 100, 100);
  EXPECT_EQ(button->position(), glm::vec2(150, -125));  // origin at the centre, same place
  Touch({150, 125});
  EXPECT_NEAR(button->localScale().x, 1.0f, 1e-3f);
  backend.RunGameSeconds(0.15);
  EXPECT_GT(button->localScale().x, 1.05f);
  EXPECT_LT(button->localScale().x, 1.29f);
  backend.RunGameSeconds(0.2);
  EXPECT_FLOAT_EQ(button->localScale().x, 1.3f);
  EXPECT_EQ(button->screenRect().center(), glm::vec2(150, 125));  // grew about its centre
  Release({150, 125});
  backend.RunGameSeconds(0.35);
  EXPECT_FLOAT_EQ(button->localScale().x, 1.0f);
}

// Pressed again on its way back, the toolkit's button grows from 1 again: it jumps back to
// rest first, where a TqZoomButton would grow on from the scale of the moment.
TEST_F(UiScene, ToolkitZoomButtonPressedWhileShrinkingStartsAgainFromOne) {
  auto button = UiZoomButton::Create(atlas, "box.png", "box.png", 100, 100);
  Touch({150, 125});
  backend.RunGameSeconds(0.35);
  Release({150, 125});
  backend.RunGameSeconds(0.1);
  ASSERT_GT(button->localScale().x, 1.1f);  // still well on its way down
  Touch({150, 125});
  EXPECT_LT(button->localScale().x, 1.02f);
  backend.RunGameSeconds(0.35);
  EXPECT_FLOAT_EQ(button->localScale().x, 1.3f);
}

TEST_F(UiScene, AnimationsStandStillWhileTheClockIsStopped) {
  auto sprite = atlas.AddSprite("square.png", 0, 0);
  int completed = 0;
  sprite->PositionTo(1.0f, {100, -50}, UiEasing::Linear, [&] { ++completed; });
  sprite->AlphaTo(1.0f, 0.0f);
  backend.RunGameSeconds(0.5);
  const glm::vec2 halfway = sprite->localPosition();
  EXPECT_NEAR(halfway.x, 50.0f, 2.0f);
  engine.SetTimeScale(0.0f);
  backend.RunFrames(120);
  EXPECT_EQ(sprite->localPosition(), halfway);
  EXPECT_NEAR(sprite->alpha(), 0.5f, 0.02f);
  EXPECT_EQ(completed, 0);
  // At twice real time the rest takes a quarter of a real second.
  engine.SetTimeScale(2.0f);
  backend.RunFrames(16);
  EXPECT_EQ(sprite->localPosition(), glm::vec2(100, -50));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(canvas.playingAnimationCount(), 0);
}

TEST_F(UiScene, AnimationsEndWithTheirObjectAndANewOneReplacesTheOld) {
  auto sprite = atlas.AddSprite("square.png", 0, 0);
  sprite->PositionTo(1.0f, {100, 0});
  sprite->PositionTo(1.0f, {0, -100});
  backend.RunGameSeconds(1.1);
  EXPECT_EQ(sprite->localPosition(), glm::vec2(0, -100));
  sprite->ScaleTo(1.0f, {2, 2});
  backend.RunFrames(3);
  sprite.reset();
  backend.RunFrames(3);  // nothing touches the freed sprite
  EXPECT_EQ(canvas.playingAnimationCount(), 0);
}

TEST_F(UiScene, EasingsStartAtZeroEndAtOneAndBackWindsUpFirst) {
  for (UiEasing e : {UiEasing::Linear, UiEasing::QuarticIn, UiEasing::QuarticOut, UiEasing::QuarticInOut,
                     UiEasing::ExponentialIn, UiEasing::ExponentialOut, UiEasing::ExponentialInOut, UiEasing::BackIn,
                     UiEasing::BackOut}) {
    EXPECT_NEAR(Ease(e, 0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(Ease(e, 1.0f), 1.0f, 1e-3f);
  }
  EXPECT_LT(Ease(UiEasing::BackIn, 0.3f), 0.0f);
  EXPECT_FLOAT_EQ(Ease(UiEasing::QuarticInOut, 0.5f), 0.5f);
  EXPECT_LT(Ease(UiEasing::ExponentialIn, 0.5f), 0.05f);
  EXPECT_GT(Ease(UiEasing::ExponentialOut, 0.5f), 0.95f);
}

TEST_F(UiScene, ProgressBarCutsItsFillToTheValue) {
  auto bar = UiProgressBar::Create(atlas, "bar.png", 10, 10, 0);
  bar->SetValue(0.25f);
  const UiDrawList& cut = canvas.BuildDrawList(480, 320);
  ASSERT_EQ(cut.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(cut.vertices[1].position.x - cut.vertices[0].position.x, 50.0f);
  const AtlasFrame* frame = atlas.Frame("bar.png");
  // The texture is cut too: the left quarter of the fill, not the whole fill squeezed.
  EXPECT_FLOAT_EQ(cut.vertices[1].uv.x - cut.vertices[0].uv.x, (frame->uv[1].x - frame->uv[0].x) * 0.25f);
  EXPECT_FLOAT_EQ(bar->width(), 200.0f);  // layouts still measure the whole bar
  bar->SetValue(2.0f);
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  bar->SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(bar->value(), 0.0f);
  EXPECT_TRUE(canvas.BuildDrawList(480, 320).vertices.empty());
}

TEST_F(UiScene, DrawListIsSortedByDepthAndBatchedPerAtlas) {
  UiToolkit& other = canvas.Toolkit("Other-Atlas");
  // Interleaved depths, no overlaps: one batch per atlas.
  auto a1 = atlas.AddSprite("square.png", 0, 0, 5);
  auto b1 = other.AddSprite("dot.png", 50, 0, 4);
  auto a2 = atlas.AddSprite("square.png", 100, 0, 3);
  auto b2 = other.AddSprite("dot.png", 150, 0, 2);
  const UiDrawList& flat = canvas.BuildDrawList(480, 320);
  ASSERT_EQ(flat.batches.size(), 2u);
  EXPECT_EQ(flat.batches[0].texture, &atlas.atlas().image());
  EXPECT_EQ(flat.batches[0].indexCount, 12u);
  EXPECT_EQ(flat.batches[1].indexCount, 12u);

  // A dot over a1 and under a square drawn over both: three batches keep that order.
  auto over = atlas.AddSprite("square.png", 0, 0, 1);
  b1->SetLocalPosition({10, -10});
  const UiDrawList& layered = canvas.BuildDrawList(480, 320);
  ASSERT_EQ(layered.batches.size(), 3u);
  EXPECT_EQ(layered.batches[1].texture, &other.atlas().image());
  // Nearest last: the last vertex drawn is the square at depth 1.
  EXPECT_EQ(layered.vertices[layered.indices.back()].position, glm::vec2(0, 40));

  // Hidden, transparent and off-screen sprites are left out; a larger target scales positions.
  over->SetHidden(true);
  a2->SetAlpha(0.0f);
  b2->SetLocalPosition({900, 0});
  const UiDrawList& trimmed = canvas.BuildDrawList(960, 640);
  size_t quads = trimmed.indices.size() / 6;
  EXPECT_EQ(quads, 2u);
  float maxX = 0;
  for (const UiVertex& v : trimmed.vertices) maxX = std::max(maxX, v.position.x);
  EXPECT_FLOAT_EQ(maxX, 80.0f);  // a1 doubled
}

TEST_F(UiScene, MissingArtIsLoggedOnceAndDrawsNothing) {
  LogCapture log;
  auto a = atlas.AddSprite("nope.png", 0, 0);
  auto b = atlas.AddSprite("nope.png", 0, 0);
  EXPECT_EQ(log.Count("nope.png"), 1);
  EXPECT_FLOAT_EQ(a->width(), 0.0f);
  canvas.SetAssetDirectory("/nonexistent");
  UiToolkit& missing = canvas.Toolkit("Atlas-Nowhere");
  EXPECT_TRUE(missing.atlas().frames().empty());
  EXPECT_TRUE(log.HasFragment("Atlas-Nowhere"));
  EXPECT_EQ(canvas.Font("no-font"), nullptr);
  EXPECT_TRUE(canvas.BuildDrawList(480, 320).batches.empty());
}

}  // namespace
}  // namespace netcord

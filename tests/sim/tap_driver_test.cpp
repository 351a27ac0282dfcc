#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/base/log.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_text.h"
#include "sim/tap_driver.h"
#include "ui/layer_base.h"
#include "ui/tq_zoom_button.h"

namespace netcord {
namespace {

// A layer of the game's buttons on a 480 x 320 screen; each button counts what it heard and on
// which frame.
class Finger : public ::testing::Test {
 protected:
  // A frame of -1 means the event was never heard, which the tests tell apart from frame 0.
  struct Heard {
    long downFrame = -1;
    long upFrame = -1;
    int clicks = 0;
  };

  Finger() : backend(engine) {
    engine.screen().width = 480;
    engine.screen().height = 320;
    layer = std::make_unique<LayerBase>(canvas());
  }

  UiCanvas& canvas() { return engine.System<UiCanvas>(); }

  TqZoomButton& Add(const char* sprite, float x, float y, int tag = 0, int depth = 1) {
    TqZoomButton& b = layer->Own(TqZoomButton::create(canvas().Toolkit("Atlas-Sprites2"), sprite, sprite, x, y, depth));
    b.tag = tag;
    // The callbacks keep an index and not a pointer, because `heard` may move its elements when it
    // grows.
    const size_t index = heard.size();
    heard.emplace_back();
    b.onTouchDown.Subscribe([this, index](UiButton&) { heard[index].downFrame = frames; });
    b.onTouchUp.Subscribe([this, index](UiButton&) { heard[index].upFrame = frames; });
    b.onTouchUpInside.Subscribe([this, index](UiButton&) { ++heard[index].clicks; });
    return b;
  }

  // Without this call `frames` stays 0, and the press and the release could not be told apart by
  // frame.
  void CountFrames() {
    struct Counter : Component {
      explicit Counter(long& n) : n_(n) {}
      void Update() override { ++n_; }
      long& n_;
    };
    engine.CreateObject("frames").AddComponent<Counter>(frames);
  }

  // Members are destroyed in reverse order, so the layer and its buttons go before the backend and
  // the engine they were made on.
  Engine engine;
  HeadlessBackend backend;
  std::unique_ptr<LayerBase> layer;
  std::vector<Heard> heard;
  long frames = 0;
};

TEST_F(Finger, PressesAtTheCentreAndReleasesOnALaterFrame) {
  CountFrames();
  Add("play-button.png", 100, 100);
  Add("menu-button.png", 200, 100);
  TapDriver finger(backend);
  ASSERT_TRUE(finger.Tap({"menu-button.png"}));
  EXPECT_EQ(heard[0].clicks, 0);
  EXPECT_EQ(heard[1].clicks, 1);
  // The release has to come on a strictly later frame: a press and release within one frame would
  // give equal numbers.
  EXPECT_GE(heard[1].downFrame, 0);
  EXPECT_GT(heard[1].upFrame, heard[1].downFrame);
  EXPECT_EQ(finger.tapped(), std::vector<std::string>{"menu-button.png"});
}

TEST_F(Finger, OnlyWhatAFingerCouldReach) {
  // Cases: the one button of the sprite is hidden / disabled / transparent / off the screen /
  // covered by a nearer button.
  const std::vector<std::string> cases = {"hidden", "disabled", "transparent", "off screen", "covered"};
  for (const std::string& which : cases) {
    SCOPED_TRACE(which);
    // A new layer for each case drops the buttons of the last one, so index 0 is again the target.
    layer = std::make_unique<LayerBase>(canvas());
    heard.clear();
    TqZoomButton& target = Add("play-button.png", 100, 100, 0, 1);
    if (which == "hidden") target.SetHidden(true);
    if (which == "disabled") target.disabled = true;
    if (which == "transparent") target.SetAlpha(0.0f);
    if (which == "off screen") target.SetPosition({600.0f, -100.0f});
    // The cover has depth 0 and the target depth 1; the lower depth is nearer to the finger.
    if (which == "covered") Add("menu-button.png", 100, 100, 0, 0);
    TapDriver finger(backend);
    LogCapture log;
    EXPECT_FALSE(finger.Tap({"play-button.png"}));
    EXPECT_TRUE(log.HasFragment("\"play-button.png\""));
    // Two more frames, so that a press left over from the refused tap would still be heard.
    backend.RunFrames(2);
    EXPECT_EQ(heard[0].clicks, 0);
    EXPECT_EQ(heard[0].downFrame, -1);
  }
}

TEST_F(Finger, SeveralOfOneSpriteByTagOrByPlace) {
  // The buttons are made at x = 20, 120 and 220 with tags 10, 11 and 12. Tag 12 finds the third,
  // the point (130, 130) the second, and no choice at all the first, so each ends with one click.
  // Tag 99 belongs to none and is refused.
  for (int i = 0; i < 3; ++i) Add("play-button.png", 20.0f + 100.0f * float(i), 100, 10 + i);
  TapDriver finger(backend);
  ASSERT_TRUE(finger.Tap({"play-button.png", 12}));
  ASSERT_TRUE(finger.Tap({"play-button.png", glm::vec2(130.0f, 130.0f)}));
  EXPECT_FALSE(finger.Tap({"play-button.png", 99}));
  // Without tag or place: the first made.
  ASSERT_TRUE(finger.Tap({"play-button.png"}));
  EXPECT_EQ(heard[0].clicks, 1);
  EXPECT_EQ(heard[1].clicks, 1);
  EXPECT_EQ(heard[2].clicks, 1);
}

TEST_F(Finger, QueuedTapsWaitForTheButtonToShowAndStandStill) {
  // In `heard` this button is 0, the sliding one 1 and the last one 2, while the queue below taps
  // the sliding one first.
  TqZoomButton& later = Add("restart-button.png", 300, 100);
  later.SetHidden(true);
  TqZoomButton& moving = Add("play-button.png", 0, 100);
  TqZoomButton& last = Add("menu-button.png", 300, 200);
  last.SetHidden(true);
  TapDriver finger;
  backend.script = [&finger](Engine& e, Input& input) { finger.Drive(e, input); };
  finger.Queue({"play-button.png"});
  finger.Queue({"restart-button.png"});
  finger.QueueBack();
  finger.QueueWaitFor({"menu-button.png"});
  finger.QueueQuit();
  bool back = false;
  struct BackWatch : Component {
    explicit BackWatch(bool& b) : b_(b) {}
    // A key counts as down only on the frame it is pressed, so the watch remembers it for the test
    // to read after many frames.
    void Update() override { b_ = b_ || engine().input().GetKeyDown(Key::Escape); }
    bool& b_;
  };
  engine.CreateObject("watch").AddComponent<BackWatch>(back);

  // Sliding in over 0.25 game seconds: no tap while it moves.
  moving.PositionTo(0.25f, moving.localPosition() + glm::vec2(200.0f, 0.0f));
  // Five frames end while the button is still sliding, so the queue must not have pressed it yet.
  backend.RunFrames(5);
  EXPECT_EQ(heard[1].downFrame, -1);
  backend.RunFrames(30);
  EXPECT_EQ(heard[1].clicks, 1);
  EXPECT_EQ(heard[0].clicks, 0);
  // One of five steps is done. The hidden restart button holds up the other four, since the queue
  // keeps its order.
  EXPECT_EQ(finger.pending(), 4u);
  later.SetHidden(false);
  backend.RunFrames(10);
  EXPECT_EQ(heard[0].clicks, 1);
  EXPECT_TRUE(back);
  // Waiting for the last button, which is only looked at, then the end.
  EXPECT_FALSE(engine.quitRequested());
  last.SetHidden(false);
  backend.RunFrames(10);
  EXPECT_TRUE(engine.quitRequested());
  // Waiting for a button ends when it shows and never presses it.
  EXPECT_EQ(heard[2].downFrame, -1);
  EXPECT_TRUE(finger.idle());
}

TEST_F(Finger, AWaitForASpriteOrATextLastsUntilItIsOnTheScreenAndStill) {
  // A panel that is no button: hidden, then sliding in, then in place.
  UiSprite& panel = layer->Own(canvas().Toolkit("Atlas-Sprites").AddSprite("dialog.png", 100, 60, 2));
  panel.SetHidden(true);
  TapDriver finger;
  int fingerFrames = 0;  // frames on which the finger took the pointer
  backend.script = [&](Engine& e, Input& input) { fingerFrames += finger.Drive(e, input) ? 1 : 0; };
  finger.QueueWaitForSight("dialog.png");
  finger.QueueWaitForSight("Point to you");
  finger.QueueQuit();
  backend.RunFrames(10);
  EXPECT_EQ(finger.pending(), 3u);
  // Off the screen, then moving: still waiting.
  const glm::vec2 place = panel.localPosition();
  panel.SetHidden(false);
  panel.SetLocalPosition(place + glm::vec2(0.0f, -1000.0f));
  backend.RunFrames(10);
  EXPECT_EQ(finger.pending(), 3u);
  // Rising into its place from low on the screen, in sight all the way.
  panel.SetLocalPosition(place + glm::vec2(0.0f, -150.0f));
  panel.PositionTo(0.5f, place);
  backend.RunFrames(5);
  ASSERT_NE(canvas().OnScreen("dialog.png"), nullptr);
  EXPECT_EQ(finger.pending(), 3u);
  backend.RunFrames(60);
  EXPECT_EQ(finger.pending(), 2u);
  // A line of text: hidden, then another text, then the one waited for.
  UiText font(canvas().Toolkit("Atlas-Fonts"), "futura-19", "futura-19.png");
  UiTextInstance& line = layer->addChild(font.AddTextInstance("Point to you", 0, 0, 1.0f, 1, glm::vec4(1.0f),
                                                               UiTextAlignMode::Center, UiTextVerticalAlignMode::Middle));
  line.PixelsFromTop(100.0f);
  line.SetHidden(true);
  backend.RunFrames(10);
  EXPECT_EQ(finger.pending(), 2u);
  line.SetText("Point to the opponent");
  line.SetHidden(false);
  backend.RunFrames(10);
  EXPECT_EQ(finger.pending(), 2u);
  // Seen on one frame, in the same place on the next: the wait ends, and the quit after it
  // comes on that same frame.
  line.SetText("Point to you");
  backend.RunFrames(1);
  EXPECT_FALSE(engine.quitRequested());
  backend.RunFrames(1);
  EXPECT_TRUE(engine.quitRequested());
  // Only looked at: the pointer was never the finger's.
  EXPECT_EQ(fingerFrames, 0);
}

}  // namespace
}  // namespace netcord

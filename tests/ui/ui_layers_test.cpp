/*
 * Exercises the dialog, the layer base, the zooming button and the gallery on a headless engine,
 * without a window. Most tests share a fixture whose script feeds finger and fingerDown to the
 * input, so a test assigns those two and runs frames to press, hold or release. Where animation
 * matters, game time is advanced by seconds instead of single frames. The placement and gallery
 * tests build their own engine because they need other screen sizes. Results are read from the
 * widgets themselves: hidden flags, rectangles, depths, scales and the calls their events make.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include "platform/backend/headless/headless_backend.h"
#include "platform/toolkit/ui_canvas.h"
#include "ui/dialog_layer.h"
#include "ui/layer_base.h"
#include "ui/tq_zoom_button.h"
#include "ui/ui_gallery.h"

namespace netcord {
namespace {

// The game's own art on a 480 x 320 screen (scale 1) with a scripted finger.
class UiLayers : public ::testing::Test {
 protected:
  UiLayers() : backend(engine) {
    engine.screen().width = 480;
    engine.screen().height = 320;
    engine.screen().deviceInsets = ScreenInsets{};
    backend.script = [this](Engine&, Input& input) { input.SetPointer(finger, fingerDown); };
  }
  UiCanvas& canvas() { return engine.System<UiCanvas>(); }
  UiToolkit& sprites() { return canvas().Toolkit("Atlas-Sprites"); }
  UiToolkit& fonts() { return canvas().Toolkit("Atlas-Fonts"); }
  // Press and release need a frame each, since the button has to see the finger down before it can
  // see it lifted.
  void Tap(glm::vec2 at, glm::vec2 releaseAt) {
    finger = at;
    fingerDown = true;
    backend.RunFrame();
    finger = releaseAt;
    fingerDown = false;
    backend.RunFrame();
  }
  void Tap(glm::vec2 at) { Tap(at, at); }

  // Members are built in this order, and the backend takes the engine in its constructor, so the
  // engine has to stay above it.
  Engine engine;
  HeadlessBackend backend;
  glm::vec2 finger{0.0f};
  bool fingerDown = false;
};

using Style = DialogLayer::Style;

struct Visible {
  bool yes, cancel, ok;
};
Visible Buttons(const DialogLayer& d) { return {!d.yes()->hidden(), !d.cancel()->hidden(), !d.ok()->hidden()}; }

TEST_F(UiLayers, DialogShowsExactlyTheButtonsOfItsStyle) {
  DialogLayer dialog(canvas());
  dialog.Init(fonts(), sprites(), std::nullopt, Style::YesNo);
  dialog.SetHidden(true);
  EXPECT_FALSE(Buttons(dialog).yes || Buttons(dialog).cancel || Buttons(dialog).ok);

  struct Step {
    const char* what;
    void (*act)(DialogLayer&);
    Visible expected;
  };
  // All steps act on one dialog in turn, so each also proves that the buttons of the step before
  // are gone. The first starts from a hidden dialog, which shows that ShowOkWithText reveals it
  // too.
  const Step steps[] = {
      {"ok text", [](DialogLayer& d) { d.ShowOkWithText("Tip"); }, {false, false, true}},
      {"then yes/no", [](DialogLayer& d) { d.ShowYesNoWithText("Exit App?"); }, {true, true, false}},
      {"then ok again", [](DialogLayer& d) { d.ShowOkWithText("Tip"); }, {false, false, true}},
      {"hidden, style changed, shown",
       [](DialogLayer& d) {
         d.SetHidden(true);
         // The field is written directly, with no call to SetStyle, so showing the dialog has to
         // read the style again.
         d.dialogStyle = Style::YesNo;
         d.SetHidden(false);
       },
       {true, true, false}},
  };
  for (const Step& step : steps) {
    step.act(dialog);
    const Visible v = Buttons(dialog);
    EXPECT_EQ(v.yes, step.expected.yes) << step.what;
    EXPECT_EQ(v.cancel, step.expected.cancel) << step.what;
    EXPECT_EQ(v.ok, step.expected.ok) << step.what;
  }
  // A style set while the dialog is hidden waits for it to show.
  dialog.SetHidden(true);
  dialog.SetStyle(Style::Ok);
  EXPECT_TRUE(dialog.ok()->hidden());
  // Unlike the Show...WithText calls, SetText changes the words and leaves the dialog and its text
  // hidden.
  dialog.SetText("Still hidden");
  EXPECT_TRUE(dialog.hidden());
  EXPECT_TRUE(dialog.text()->hidden());
  EXPECT_EQ(dialog.text()->text(), "Still hidden");
  dialog.SetHidden(false);
  EXPECT_FALSE(dialog.ok()->hidden());
  EXPECT_TRUE(dialog.yes()->hidden());
}

TEST(DialogLayer, PlacesItsPartsAroundTheCentreAtEveryScale) {
  // Screens of UI scale 1 and 2, and 2.25 (a portrait phone's letterbox), drawn from the 4x art.
  struct Case {
    int w, h;
    float s;
  };
  // Each size is 480 x 360 times its scale, for example 1080 / 480 = 810 / 360 = 2.25.
  for (const Case& c : {Case{480, 360, 1.0f}, Case{960, 720, 2.0f}, Case{1080, 810, 2.25f}}) {
    const float s = c.s, cx = float(c.w) / 2.0f, cy = float(c.h) / 2.0f;
    SCOPED_TRACE(s);
    Engine engine;
    engine.screen().width = c.w;
    engine.screen().height = c.h;
    UiCanvas& canvas = engine.System<UiCanvas>();
    // Every offset below is multiplied by s, so another scale would make the rest meaningless and
    // the test stops here. The exact comparison works because 1, 2 and 2.25 have exact float
    // values.
    ASSERT_EQ(canvas.scaleFactor(), s);
    DialogLayer dialog(canvas);
    dialog.Init(canvas.Toolkit("Atlas-Fonts"), canvas.Toolkit("Atlas-Sprites"), std::nullopt, Style::YesNo);
    // Offsets in logical pixels, s screen pixels each.
    const UiRect box = dialog.background()->screenRect();
    EXPECT_NEAR(box.center().x, cx, 1e-3f);
    EXPECT_NEAR(box.center().y, cy, 1e-3f);
    // The pair of buttons centred under the box's centre, 60 below the screen's; the message
    // centred on the box, above the buttons and below the box's top.
    const UiRect cancel = dialog.cancel()->screenRect(), yes = dialog.yes()->screenRect();
    EXPECT_FLOAT_EQ((cancel.x + yes.right()) * 0.5f, box.center().x);
    EXPECT_LT(cancel.right(), yes.x);
    // Screen y grows downwards. At scale 2.25 the centre is at 405 and the offset 60 * 2.25 = 135,
    // so both buttons are centred at 540.
    EXPECT_FLOAT_EQ(cancel.center().y, cy + 60 * s);
    EXPECT_FLOAT_EQ(yes.center().y, cy + 60 * s);
    EXPECT_FLOAT_EQ(dialog.ok()->screenRect().center().x, cx);
    EXPECT_FLOAT_EQ(dialog.ok()->screenRect().bottom(), box.bottom() - 15 * s);
    dialog.SetText("Exit App?");
    const UiRect text = dialog.text()->screenRect();
    EXPECT_NEAR(text.center().x, box.center().x, 1.0f);
    EXPECT_GE(text.y, box.y + 15 * s);
    EXPECT_LT(text.bottom(), std::min(cancel.y, yes.y));
    // The dimmed screen: all of it, behind the box, in front of the screens' depths.
    const UiRect shade = dialog.shade()->screenRect();
    EXPECT_LE(shade.x, 0.0f);
    EXPECT_LE(shade.y, 0.0f);
    EXPECT_GE(shade.right(), float(c.w));
    EXPECT_GE(shade.bottom(), float(c.h));
    // A smaller depth is drawn further in front: the text at -2 covers the box at -1, which covers
    // the shade. The shade must lie above -1 but no higher than 0 to stay between the box and the
    // screens.
    EXPECT_GT(dialog.shade()->depth(), dialog.background()->depth());
    EXPECT_LE(dialog.shade()->depth(), 0);
    EXPECT_EQ(dialog.background()->depth(), -1);
    EXPECT_EQ(dialog.text()->depth(), -2);
    // A long message wraps inside 90 % of the background.
    dialog.SetText("Like Our Facebook page and win Free coins. We post all our Free games and updates there!");
    EXPECT_GT(dialog.text()->lineCount(), 1);
    EXPECT_LE(dialog.text()->width(), 0.9f * box.width);
    EXPECT_GT(dialog.text()->width(), 0.7f * box.width) << "wrapped far narrower than its room";
  }
}

TEST_F(UiLayers, DialogAnswers) {
  DialogLayer dialog(canvas());
  dialog.Init(fonts(), sprites(), std::nullopt, Style::YesNo);
  dialog.ShowYesNoWithText("Exit App?");
  std::vector<bool> answers;
  // The subscription is kept because the last part of the test removes this listener to reach the
  // ok button's other behaviour.
  Subscription sub = dialog.onDialogDone.Subscribe([&](bool success) { answers.push_back(success); });
  Tap(dialog.yes()->screenRect().center());
  Tap(dialog.cancel()->screenRect().center());
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_FALSE(dialog.hidden());  // neither closes it

  dialog.ShowOkWithText("Tip");
  // Ok reports false, as cancel does, and while someone listens, closing is left to the listener.
  Tap(dialog.ok()->screenRect().center());
  EXPECT_EQ(answers.back(), false);
  EXPECT_FALSE(dialog.hidden());
  // Without a listener the ok button closes the dialog.
  dialog.onDialogDone.Unsubscribe(sub);
  Tap(dialog.ok()->screenRect().center());
  EXPECT_TRUE(dialog.hidden());
  EXPECT_TRUE(dialog.ok()->hidden());
}

TEST_F(UiLayers, HidingALayerHidesItsTextsButNotOnesOnlyParentedToIt) {
  LayerBase layer(canvas());
  UiText font(fonts(), "futura-14", "futura-14.png");
  UiTextInstance& added = layer.addChild(font.AddTextInstance("added", 10, 10));
  auto stray = font.AddTextInstance("stray", 10, 40);
  // Setting only the parent does not enter the text in the layer's textChildren. It therefore
  // stays visible when the layer hides, and destroying it at the end leaves the count at 1.
  stray->SetParent(&layer);
  auto sprite = sprites().AddSprite("small-star.png", 100, 100);
  layer.AddChild(*sprite);
  layer.tag = 7;
  layer.SetHidden(true);
  EXPECT_TRUE(layer.hidden());
  EXPECT_TRUE(added.hidden());
  EXPECT_TRUE(sprite->hidden());
  EXPECT_FALSE(stray->hidden());
  layer.SetHidden(false);
  EXPECT_FALSE(added.hidden());
  // Texts keep their anchors through a re-layout and follow a sliding layer.
  added.PixelsFromTopRight(5, 5);
  const UiRect placed = added.screenRect();
  layer.SetLocalPosition({-480, 0});
  // The layout is run again after the slide because it places the text anew from its anchor. The
  // text must land relative to the moved layer, 480 pixels left of where it was, and not back at
  // its old place.
  layer.layoutChildren();
  EXPECT_FLOAT_EQ(added.screenRect().x, placed.x - 480);
  EXPECT_EQ(layer.textChildren.size(), 1u);
  stray.reset();
  EXPECT_EQ(layer.textChildren.size(), 1u);
}

TEST_F(UiLayers, TqZoomButtonGrowsByThirtyPercentOfItsOwnScale) {
  auto button =
      TqZoomButton::create(canvas().Toolkit("Atlas-Sprites2"), "arcade-button.png", "arcade-button.png", 200, 100, 4);
  button->SetLocalScale({0.8f, 0.8f});
  const glm::vec2 centre = button->screenRect().center();
  finger = centre;
  fingerDown = true;
  // Holding for 0.4 seconds lets the growth finish. The target is 1.3 times the scale the button
  // had, 0.8 * 1.3 = 1.04, and not a fixed 1.3.
  backend.RunGameSeconds(0.4);
  EXPECT_NEAR(button->localScale().x, 1.04f, 1e-5f);
  EXPECT_NEAR(button->localScale().y, 1.04f, 1e-5f);
  // The button has to grow around its middle; growing from a corner would shift it away from the
  // finger.
  EXPECT_EQ(button->screenRect().center(), centre);
  fingerDown = false;
  backend.RunGameSeconds(0.4);
  EXPECT_NEAR(button->localScale().x, 0.8f, 1e-5f);
}

TEST_F(UiLayers, TqZoomButtonReleasedOutsideShrinksBackWithoutAClick) {
  auto button =
      TqZoomButton::create(canvas().Toolkit("Atlas-Sprites2"), "play-button.png", "play-button.png", 100, 100);
  int clicks = 0, ups = 0;
  button->onTouchUpInside.Subscribe([&](UiButton&) { ++clicks; });
  button->onTouchUp.Subscribe([&](UiButton&) { ++ups; });
  finger = button->screenRect().center();
  fingerDown = true;
  backend.RunGameSeconds(0.15);
  const float grown = button->localScale().x;
  EXPECT_GT(grown, 1.0f);
  // The finger leaves the button and lifts in the same frame. onTouchUp still fires once,
  // onTouchUpInside does not, and the shrinking starts at once.
  finger = {460, 300};
  fingerDown = false;
  backend.RunFrame();
  EXPECT_TRUE(button->zoomOut().playing());
  backend.RunGameSeconds(0.4);
  EXPECT_NEAR(button->localScale().x, 1.0f, 1e-5f);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 0);
  // Quick taps while it is still shrinking back never leave it larger than it was.
  for (int i = 0; i < 5; ++i) {
    // Three frames are too few for the shrinking to end, so the next press meets an enlarged
    // button. If a press took the current scale as the resting one, say 1.1, the button would
    // settle there and grow with each tap; it must return to 1.
    Tap(button->screenRect().center());
    backend.RunFrames(3);
  }
  backend.RunGameSeconds(0.5);
  EXPECT_NEAR(button->localScale().x, 1.0f, 1e-5f);
  EXPECT_EQ(clicks, 5);
}

}  // namespace
}  // namespace netcord

namespace netcord {
namespace {

TEST(UiGallery, BuildsEveryPageAndTurnsThem) {
  Engine engine;
  engine.screen().width = 1280;
  engine.screen().height = 720;
  HeadlessBackend backend(engine);
  // The scene has to be registered before it can be loaded by name.
  RegisterGalleryScene(engine);
  ASSERT_TRUE(engine.LoadSceneNow(UiGallery::kSceneName));
  backend.RunFrame();
  UiGallery* gallery = engine.Find("Gallery")->GetComponent<UiGallery>();
  ASSERT_NE(gallery, nullptr);
  EXPECT_GE(gallery->pageCount(), 5);  // three atlases and the showcase pages
  // The script presses Space whenever it runs, so just one frame follows: the gallery goes from
  // its first page, 0, to page 1.
  backend.script = [](Engine&, Input& input) { input.PressKey(Key::Space); };
  backend.RunFrame();
  EXPECT_EQ(gallery->page(), 1);
  // The page turned to must also yield something to draw, not just a new page number.
  EXPECT_FALSE(engine.System<UiCanvas>().BuildDrawList(1280, 720).batches.empty());
}

}  // namespace
}  // namespace netcord

/*
 * Checks the layout and answers of the two panels by building them on a headless engine and
 * reading back screen rectangles and texts. A test first makes a Screen, which fixes the pixel
 * size and hands out the canvas and its atlases, then constructs a panel on that canvas, calls
 * Init with the atlases, and only then changes texts. Expected positions are worked out from
 * rectangles measured on the same panel, so few depend on art sizes. The tap test also drives a
 * scripted pointer through whole frames.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/backend/headless/headless_backend.h"
#include "platform/base/log.h"
#include "platform/engine/random.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_progress_bar.h"
#include "ui/rate_app_layer.h"
#include "ui/success_dialog.h"

namespace netcord {
namespace {

// The game's art on a screen of the given size, at the screen's UI scale factor unless given.
struct Screen {
  explicit Screen(int width = 480, int height = 320, float scaleFactor = 0.0f) {
    engine.screen().width = width;
    engine.screen().height = height;
    engine.screen().deviceInsets = ScreenInsets{};
    // The size is set before the canvas is asked for here. With the default of 0 this call is
    // skipped and the canvas keeps the scale factor it has.
    if (scaleFactor > 0.0f) canvas().SetScaleFactor(scaleFactor);
  }
  UiCanvas& canvas() { return engine.System<UiCanvas>(); }
  UiToolkit& atlas(const char* name) { return canvas().Toolkit(name); }
  Engine engine;
};

TEST(SuccessDialog, LinesStayCentredOnTheBackgroundWhateverTheirLength) {
  for (const float s : {1.0f, 2.0f}) {  // UI scale factors: offsets below are logical pixels
    SCOPED_TRACE(s);
    // Size and scale grow together, so both passes see the same 480 x 320 logical screen: at s = 2
    // it is 960 x 640 pixels and the centre is at (480, 320).
    Screen screen(int(480 * s), int(320 * s), s);
    SuccessDialog panel(screen.canvas());
    panel.Init(screen.atlas("Atlas-Sprites"), screen.atlas("Atlas-Sprites2"), screen.atlas("Atlas-Fonts"));
    const UiRect box = panel.dialog->screenRect();
    EXPECT_EQ(box.center(), glm::vec2(240, 160) * s);
    EXPECT_EQ(panel.stars->screenRect().y, box.y);
    EXPECT_EQ(panel.stars->screenRect().center().x, box.center().x);
    const UiRect back = panel.progressBck->screenRect();
    EXPECT_FLOAT_EQ(back.y, box.y + 125.0f * s);
    EXPECT_FLOAT_EQ(panel.progressBck->alpha(), 0.5f);
    EXPECT_EQ(panel.progress->screenRect().x, back.x + 1.0f);  // one screen pixel at any scale
    EXPECT_EQ(panel.progress->screenRect().y, back.y + 1.0f);
    EXPECT_FLOAT_EQ(panel.progress->value(), 0.5f);
    EXPECT_EQ(panel.dialog->depth(), 4);
    EXPECT_EQ(panel.mainText->text(), "League Completed! Ranking: 10 Place");
    EXPECT_EQ(panel.score->text(), "Score: +400");
    EXPECT_EQ(panel.coins->text(), "Coins: +0");
    // As built, the two lines stand 10 pixels apart under the bar.
    EXPECT_FLOAT_EQ(panel.score->screenRect().y, back.bottom() + 10.0f * s);
    EXPECT_FLOAT_EQ(panel.coins->screenRect().y, panel.score->screenRect().bottom() + 10.0f * s);

    // The numbers run from one digit to seven, so the lines change width while their centre must
    // hold. Integer division gives the coins: 75 yields 0, 12345 yields 123.
    for (int n : {0, 7, 75, 800, 12345, 2000000}) {
      SCOPED_TRACE(n);
      panel.SetMainText("You Won!");
      panel.SetScore(n);
      panel.SetCoins(n / 100);
      EXPECT_EQ(panel.score->text(), "Score: +" + std::to_string(n));
      EXPECT_EQ(panel.coins->text(), "Coins: +" + std::to_string(n / 100));
      EXPECT_NEAR(panel.score->screenRect().center().x, box.center().x, 0.5f * s);
      EXPECT_NEAR(panel.coins->screenRect().center().x, box.center().x, 0.5f * s);
      // Setting the texts moves the lines closer than Init left them: the score 5 logical pixels
      // under the bar instead of 10, the coins directly under the score with no gap.
      EXPECT_FLOAT_EQ(panel.score->screenRect().y, back.bottom() + 5.0f * s);
      EXPECT_FLOAT_EQ(panel.coins->screenRect().y, panel.score->screenRect().bottom());
      EXPECT_EQ(panel.score->lineCount(), 1);
    }

    // A long main line wraps inside 90 % of the background and pushes nothing else.
    const UiRect scoreBefore = panel.score->screenRect(), coinsBefore = panel.coins->screenRect();
    panel.SetMainText("Tournament Completed! Ranking: 1 Place and a very long line after it");
    EXPECT_GT(panel.mainText->lineCount(), 1);
    EXPECT_LE(panel.mainText->width(), 0.9f * box.width);
    // Together with the limit above, this keeps the wrapped width between 60 % and 90 % of the
    // box, so wrapping too early fails as well as overflowing.
    EXPECT_GT(panel.mainText->width(), 0.6f * box.width) << "wrapped far narrower than its room";
    EXPECT_NEAR(panel.mainText->screenRect().center().x, box.center().x, 0.5f * s);
    EXPECT_FLOAT_EQ(panel.mainText->screenRect().y, panel.stars->screenRect().bottom());
    EXPECT_EQ(panel.score->screenRect().y, scoreBefore.y);
    EXPECT_EQ(panel.coins->screenRect().y, coinsBefore.y);
    // The score line is not wrapped by the main line's settings.
    panel.SetScore(123456789);
    EXPECT_EQ(panel.score->lineCount(), 1);

    // Hidden and moved as one.
    panel.SetHidden(true);
    EXPECT_TRUE(panel.mainText->hidden() && panel.score->hidden() && panel.coins->hidden() && panel.progress->hidden());
    // Local y points up and is not multiplied by the scale: -320 puts every part 320 screen pixels
    // lower at s = 1 and at s = 2 alike.
    panel.SetLocalPosition({0, -320});
    EXPECT_FLOAT_EQ(panel.score->screenRect().y, scoreBefore.y + 320.0f);
    EXPECT_FLOAT_EQ(panel.progress->screenRect().y, back.y + 1.0f + 320.0f);
  }
}

TEST(RateAppLayer, ButtonsFollowTheTextDownButNeverLeaveTheScreen) {
  struct Case {
    int width, height;
  };
  for (const Case& c : {Case{480, 320}, Case{1280, 720}}) {
    SCOPED_TRACE(c.width);
    Screen screen(c.width, c.height);
    const float w = float(c.width), h = float(c.height);
    RateAppLayer prompt(screen.canvas());
    prompt.Init(screen.atlas("Atlas-Fonts"), screen.atlas("Atlas-Sprites"));
    std::string text = "Like this Game? Give your support by Rating!";
    float lastTop = 0.0f;
    // The text is measured first and lengthened at the end of the pass, so pass 0 sees the plain
    // question and pass 11 the question with eleven more sentences.
    for (int lines = 0; lines < 12; ++lines) {
      SCOPED_TRACE(lines);
      prompt.SetText(text);
      const UiRect words = prompt.text->screenRect();
      const UiRect later = prompt.later->screenRect(), rate = prompt.rate->screenRect();
      EXPECT_NEAR(words.center().y, 0.5f * h, 0.5f);
      // A centred text 88 % wide leaves 6 % on each side. At width 480 that is at most 422.4
      // pixels, starting no further left than 28.8; the half pixel allows for rounding.
      EXPECT_LE(words.width, 0.88f * w + 0.5f);
      EXPECT_GE(words.x, 0.06f * w - 0.5f);
      EXPECT_FLOAT_EQ(later.y, rate.y);
      EXPECT_NEAR(later.x, 0.12f * w, 0.5f);
      EXPECT_NEAR(rate.right(), 0.88f * w, 0.5f);
      EXPECT_GE(later.y, lastTop);  // a longer text never lifts the row
      EXPECT_LE(rate.bottom(), h + 0.5f);
      // The row has to sit right under the text only while there is room. Once its bottom reaches
      // the screen edge it stays there, and a longer text may run down past the row's top.
      if (rate.bottom() < h - 0.5f) {
        EXPECT_NEAR(later.y, words.bottom() + 0.1f, 0.5f);  // right under the text
      }
      lastTop = later.y;
      text += " By rating this game you are helping us to keep it Free!";
    }
    // Without this the loop could pass with texts that were all too short to reach the edge, and
    // the clamped case would go untested.
    EXPECT_NEAR(prompt.rate->screenRect().bottom(), h, 0.5f) << "the longest text should push the row to the edge";

    prompt.SetHidden(true);
    EXPECT_TRUE(prompt.text->hidden() && prompt.later->hidden() && prompt.rate->hidden());
    prompt.SetHidden(false);
    EXPECT_FALSE(prompt.text->hidden() || prompt.later->hidden() || prompt.rate->hidden());
  }
}

TEST(RateAppLayer, AnswersAndDrawsAnyTextAgainAndAgain) {
  Screen screen;
  HeadlessBackend backend(screen.engine);
  glm::vec2 finger{0.0f};
  bool down = false;
  // Both variables are captured by reference, so the loop below moves and presses the finger just
  // by assigning them before it runs a frame.
  backend.script = [&](Engine&, Input& input) { input.SetPointer(finger, down); };
  RateAppLayer prompt(screen.canvas());
  prompt.Init(screen.atlas("Atlas-Fonts"), screen.atlas("Atlas-Sprites"));
  std::vector<bool> answers;
  prompt.onDialogDone.Subscribe([&](bool success) { answers.push_back(success); });
  // Each answer is reported to analytics as the way the prompt was left.
  Log::SetLevel(spdlog::level::debug);
  LogCapture log;
  // A tap takes two frames, one pressed and one released over the button. The order, later and
  // then rate, gives the expected answers false and true, and clearing the log after each keeps
  // both counts at 1.
  for (TqZoomButton* button : {prompt.later, prompt.rate}) {
    finger = button->screenRect().center();
    down = true;
    backend.RunFrame();
    down = false;
    backend.RunFrame();
    EXPECT_EQ(log.Count("Analytics: rate dialog closed"), 1);
    EXPECT_EQ(log.Count(button == prompt.later ? "closed without rating" : "closed with rating"), 1);
    log.Clear();
  }
  Log::SetLevel(spdlog::level::info);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_FALSE(prompt.hidden());  // it never hides itself

  // A fixed seed makes the 60 draws the same in each run, so the two checks on them cannot fail by
  // chance.
  Random::Seed(11);
  std::set<std::string> seen;
  bool repeated = false;
  std::string last;
  for (int i = 0; i < 60; ++i) {
    const std::string& t = prompt.RandomRateText();
    repeated = repeated || t == last;
    last = t;
    seen.insert(t);
  }
  // Comparing sets checks both directions: each text in rateTexts came up at least once, and
  // nothing else did. The next check wants the same text twice in a row at least once, so a picker
  // that avoids repeats would fail.
  EXPECT_EQ(seen, std::set<std::string>(prompt.rateTexts.begin(), prompt.rateTexts.end()));
  EXPECT_TRUE(repeated);
}

}  // namespace
}  // namespace netcord

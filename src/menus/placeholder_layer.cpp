/*
 * Places a caption, an optional row of buttons and a back arrow in one pass of Init, measured
 * against the whole canvas rather than the safe layout rectangle. Taps leave through onChoice and
 * onBack, so the owner decides what follows.
 */
#include "menus/placeholder_layer.h"

#include "menus/screen_placement.h"
#include "platform/engine/log.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_toolkit.h"
#include "platform/toolkit/ui_zoom_button.h"

namespace netcord {

namespace {
constexpr float kMargin = 10.0f;  // logical pixels
}  // namespace

void PlaceholderLayer::Init(UiToolkit& fonts, UiToolkit& sprites2, std::string caption, UiToolkit* choicesToolkit,
                            const std::vector<Choice>& choices) {
  UiCanvas& ui = canvas();
  const float s = float(ui.scaleFactor());
  const float W = ui.screenWidth(), H = ui.screenHeight();
  caption_ = std::move(caption);
  BeginUpdates();

  font_.emplace(fonts, "futura-19", "futura-19.png");
  UiTextInstance& text = addChild(font_->AddTextInstance(caption_, 0, 0, 1.0f, 1, glm::vec4(1.0f),
                                                         UiTextAlignMode::Center, UiTextVerticalAlignMode::Top));
  text.PixelsFromTop(3.0f * kMargin);

  // Skipping an empty list also protects the gap sum below: size() - 1 is unsigned and would wrap
  // to a huge number for zero buttons.
  if (choicesToolkit && !choices.empty()) {
    float total = 0.0f;
    std::vector<UiZoomButton*> made;
    for (const Choice& c : choices) {
      UiZoomButton& b = Own(UiZoomButton::Create(*choicesToolkit, c.sprite, c.sprite));
      b.tag = c.tag;
      // The tag is captured by value because `c` refers into the caller's list, which may be gone
      // by the time of a tap.
      b.onTouchUpInside.Subscribe([this, tag = c.tag](UiButton&) { onChoice.Raise(tag); });
      total += b.width();
      made.push_back(&b);
    }
    const float gap = kMargin * s;
    total += gap * float(made.size() - 1);
    // Centring needs the full width first, hence two loops. Two 100-pixel buttons at scale 2 give
    // 100 + 20 + 100 = 220, so on a 640-pixel screen they start at 210 and 330.
    float x = (W - total) / 2.0f;
    for (UiZoomButton* b : made) {
      MoveTopLeftTo(*b, x, (H - b->height()) / 2.0f);
      x += b->width() + gap;
    }
    choiceButtons = made;
  }

  backArrow = &Own(UiZoomButton::Create(sprites2, "back-arrow.png", "back-arrow.png"));
  MoveTopLeftTo(*backArrow, kMargin * s, H - kMargin * s - backArrow->height());
  backArrow->onTouchUpInside.Subscribe([this](UiButton&) { onBack.Raise(); });
  EndUpdates();
}

void PlaceholderLayer::onEnter() { Log::Info("{}: a stand-in screen; this build has no such screen yet", caption_); }

}  // namespace netcord

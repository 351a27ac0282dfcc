/*
 * Builds the rating prompt and keeps its button row attached to the text. Init makes the text
 * before the buttons, because the row's place is computed from the text's height. A new text or a
 * changed screen size leads back to PlaceButtons for the same reason. A press on either button
 * goes out through onDialogDone first and to analytics last.
 */
#include "ui/rate_app_layer.h"

#include <algorithm>

#include "localisation/game_texts.h"
#include "platform/device/runtime_platform.h"
#include "platform/engine/random.h"
#include "platform/toolkit/texture_atlas.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_toolkit.h"
#include "services/analytics.h"
#include "services/config_base.h"
#include "services/tq_support_menu.h"

namespace netcord {

RateAppLayer::RateAppLayer(UiCanvas& canvas)
    : LayerBase(canvas),
      rateTexts{Texts::Get("RateText1"), Texts::Get("RateText2"), Texts::Get("RateText3"), Texts::Get("RateText4")} {}

const std::string& RateAppLayer::RandomRateText() const {
  return rateTexts[size_t(Random::Range(0, int(rateTexts.size())))];
}

void RateAppLayer::Init(UiToolkit& fontsToolkit, UiToolkit& sprites) {
  UiCanvas& ui = canvas();
  const float s = float(ui.scaleFactor());
  BeginUpdates();

  font_.emplace(fontsToolkit, "futura-25", "futura-25.png");
  font_->SetWrapMode(UiTextLineWrapMode::MinimumLength);
  // The safe width is in screen pixels and the wrap width in logical ones, hence the division: 640
  // pixels at scale 2 wrap at 0.88 * 640 / 2 = 281.6.
  font_->SetLineWrapWidth((1.0f - textpadding) * ui.safeRect().width / s);
  text = &addChild(font_->AddTextInstance(RandomRateText(), 0, 0, 1.0f, 0, glm::vec4(1.0f), UiTextAlignMode::Center,
                                          UiTextVerticalAlignMode::Top));
  PlaceText();

  rateInfo = sprites.Frame("rate-button.png");
  later = &Own(TqZoomButton::create(sprites, "later-button.png", "later-button.png", 0, 0));
  rate = &Own(TqZoomButton::create(sprites, "rate-button.png", "rate-button.png", 0, 0));
  PlaceButtons();

  later->onTouchUpInside.Subscribe([this](UiButton&) {
    // The handler still uses the layer after raising the event, so a subscriber must not destroy
    // the layer from inside it.
    onDialogDone.Raise(false);
    Analytics::instance(canvas().engine()).OnRateDialogClosed(false);
  });
  rate->onTouchUpInside.Subscribe([this](UiButton&) {
    onDialogDone.Raise(true);
    const ConfigBase& config = ConfigBase::instance();
    TqSupportMenu::instance().showRateApp(CurrentRuntimePlatform() == RuntimePlatform::IOS ? config.iosAppId
                                                                                          : config.rateProvider);
    Analytics::instance(canvas().engine()).OnRateDialogClosed(true);
  });
  EndUpdates();
}

void RateAppLayer::PlaceText() {
  // Centred across the screen: with lines as wide as the wrap width, the left edge falls at
  // half the side padding.
  UiAnchorInfo anchor;
  anchor.parentX = UiXAnchor::Center;
  anchor.originX = UiXAnchor::Center;
  anchor.parentY = UiYAnchor::Top;
  // The origin is the text's centre, so extra lines grow equally up and down; PlaceButtons
  // therefore adds only half the height.
  anchor.originY = UiYAnchor::Center;
  anchor.offsetY = texty;
  anchor.precision = UiPrecision::Percentage;
  text->SetAnchor(anchor);
}

void RateAppLayer::PlaceButtons() {
  // Init sets rate last, so until then there is no complete row to place.
  if (!later || !rate) return;
  UiCanvas& ui = canvas();
  const float s = float(ui.scaleFactor());
  // Shares of the screen inside its safe insets, where the buttons are anchored.
  const UiRect safe = ui.safeRect();
  const float w = safe.width, h = safe.height;
  const float buttonHeight = rateInfo ? rate->toolkit().DrawnSize(rateInfo).y : rate->height();
  // Logical pixels: just under the text, but never so low that the row leaves the screen.
  const float rowTop = std::min((texty * h + 0.1f + text->height() * 0.5f) / s, (h - buttonHeight) / s);
  // With h = 640, scale 2 and buttons 80 high, a text 60 high gives (320 + 0.1 + 30) / 2 = 175.05;
  // one 600 high would give 310.05 and is held at (640 - 80) / 2 = 280.
  later->PixelsFromTopLeft(rowTop, textpadding * w / s);
  rate->PixelsFromTopRight(rowTop, textpadding * w / s);
}

void RateAppLayer::SetText(std::string newText) {
  if (!text) return;
  text->SetText(std::move(newText));
  text->RefreshPosition();
  PlaceButtons();
}

void RateAppLayer::layoutChildren() {
  if (text && font_) {
    // The screen may have changed size: wrap to the new width, then follow the text down.
    font_->SetLineWrapWidth((1.0f - textpadding) * canvas().safeRect().width / float(canvas().scaleFactor()));
    // Setting the same words again breaks the lines at the new width.
    std::string current = text->text();
    text->SetText(std::move(current));
    text->RefreshPosition();
    PlaceButtons();
  }
  LayerBase::layoutChildren();
}

}  // namespace netcord

#include "ui/dialog_layer.h"

#include "platform/toolkit/ui_canvas.h"

namespace netcord {

namespace {
// RGB (67, 70, 54), fully opaque: dark olive on the cream panel.
constexpr glm::vec4 kTextColor{0.2627451f, 0.27450982f, 0.21176471f, 1.0f};
}  // namespace

DialogLayer::DialogLayer(UiCanvas& canvas) : LayerBase(canvas) {}

void DialogLayer::Init(UiToolkit& fontsToolkit, UiToolkit& spritesToolkit, std::optional<UiText> font, Style style) {
  UiCanvas& ui = canvas();
  const float s = float(ui.scaleFactor());
  dialogStyle = style;
  BeginUpdates();

  background_ = &Own(spritesToolkit.AddSprite("dialog.png", 0, 0, kDepth));
  background_->PositionCenter();
  const UiRect box = background_->screenRect();

  font_ = font ? *font : UiText(fontsToolkit, "futura-19", "futura-19.png");
  font_->SetWrapMode(UiTextLineWrapMode::MinimumLength);
  font_->SetLineWrapWidth(0.9f * box.width / s);

  auto message = font_->AddTextInstance("", box.x + 0.05f * box.width, box.y + 15.0f * s, 1.0f, kTextDepth,
                                        kTextColor, UiTextAlignMode::Left, UiTextVerticalAlignMode::Top);
  // Anchored to the centre the background is centred on, so it stays on the background when
  // the screen changes size: 15 pixels below its top edge, 5 % of its width in from its left.
  UiAnchorInfo anchor;
  anchor.parentX = UiXAnchor::Center;
  anchor.parentY = UiYAnchor::Center;
  anchor.offsetX = -0.45f * box.width / s;
  anchor.offsetY = -0.5f * box.height / s + 15.0f;
  message->SetAnchor(anchor);
  text_ = &addChild(std::move(message));

  auto cancel = UiZoomButton::Create(spritesToolkit, "cancel-button.png", "cancel-button.png", 0, 0, kDepth);
  cancel->PixelsFromCenter(60.0f, -75.0f);
  auto yes = UiZoomButton::Create(spritesToolkit, "ok-button.png", "ok-button.png", 0, 0, kDepth);
  yes->PixelsFromCenter(60.0f, 50.0f);
  auto ok = UiZoomButton::Create(spritesToolkit, "ok-button.png", "ok-button.png", 0, 0, kDepth);
  // Centred on the background, its bottom edge 15 pixels above the background's.
  const float okFromCentre = (box.height * 0.5f - 15.0f * s - ok->height() * 0.5f) / s;
  ok->PixelsFromCenter(okFromCentre, 0.0f);
  ok->SetHidden(true);

  yes->onTouchUpInside.Subscribe([this](UiButton&) { onDialogDone.Raise(true); });
  cancel->onTouchUpInside.Subscribe([this](UiButton&) { onDialogDone.Raise(false); });
  ok->onTouchUpInside.Subscribe([this](UiButton&) {
    if (onDialogDone.HasSubscribers()) {
      onDialogDone.Raise(false);
    } else {
      SetHidden(true);
    }
  });

  // Order on the layer: background, yes, cancel, ok.
  yes_ = &Own(std::move(yes));
  cancel_ = &Own(std::move(cancel));
  ok_ = &Own(std::move(ok));
  EndUpdates();
}

void DialogLayer::SetStyle(Style style) {
  dialogStyle = style;
  ApplyStyle();
}

void DialogLayer::ApplyStyle() {
  if (!yes_) return;
  // A hidden dialog keeps its buttons hidden: the style shows when the dialog does.
  const bool showing = !hidden();
  yes_->SetHidden(!(showing && dialogStyle == Style::YesNo));
  cancel_->SetHidden(!(showing && dialogStyle == Style::YesNo));
  ok_->SetHidden(!(showing && dialogStyle == Style::Ok));
}

void DialogLayer::SetText(std::string message) {
  if (text_) text_->SetText(std::move(message));
}

void DialogLayer::ShowOkWithText(std::string message) {
  SetText(std::move(message));
  SetHidden(false);
  SetStyle(Style::Ok);
}

void DialogLayer::ShowYesNoWithText(std::string message) {
  SetText(std::move(message));
  SetHidden(false);
  SetStyle(Style::YesNo);
}

void DialogLayer::SetHidden(bool hide) {
  LayerBase::SetHidden(hide);
  ApplyStyle();
}

}  // namespace netcord

#include "ui/dialog_layer.h"

#include <algorithm>

#include "platform/toolkit/ui_canvas.h"

namespace netcord {

namespace {
// RGB (67, 70, 54), fully opaque: dark olive on the cream panel.
constexpr glm::vec4 kTextColor{0.2627451f, 0.27450982f, 0.21176471f, 1.0f};
constexpr glm::vec4 kShadeColor{0.0f, 0.0f, 0.0f, 0.55f};
constexpr float kButtonsBelowCentre = 60.0f;  // logical pixels from the screen's centre to the buttons' centres
constexpr float kButtonGap = 16.0f;           // logical pixels between cancel and yes
constexpr float kTextAboveButtons = 8.0f;     // logical pixels kept free above the buttons
}  // namespace

void DialogLayer::FitShade() {
  if (shade_) CoverTheScreen(*shade_, canvas());
}

void DialogLayer::LayoutChildren() {
  LayerBase::LayoutChildren();
  FitShade();
}

DialogLayer::DialogLayer(UiCanvas& canvas) : LayerBase(canvas) {}

void DialogLayer::Init(UiToolkit& fontsToolkit, UiToolkit& spritesToolkit, std::optional<UiText> font, Style style) {
  UiCanvas& ui = canvas();
  const float s = float(ui.scaleFactor());
  dialogStyle = style;
  BeginUpdates();

  // The screen behind the question, dimmed: in front of every screen, behind the box.
  shade_ = &Own(spritesToolkit.AddSprite("shade.png", 0, 0, kShadeDepth));
  shade_->SetColor(kShadeColor);
  FitShade();

  background_ = &Own(spritesToolkit.AddSprite("dialog.png", 0, 0, kDepth));
  background_->PositionCenter();
  const UiRect box = background_->screenRect();

  font_ = font ? *font : UiText(fontsToolkit, "futura-19", "futura-19.png");
  font_->SetWrapMode(UiTextLineWrapMode::MinimumLength);
  font_->SetLineWrapWidth(0.9f * box.width / s);

  auto cancel = UiZoomButton::Create(spritesToolkit, "cancel-button.png", "cancel-button.png", 0, 0, kDepth);
  auto yes = UiZoomButton::Create(spritesToolkit, "ok-button.png", "ok-button.png", 0, 0, kDepth);
  // Cancel and yes side by side, the pair centred under the message, kButtonsBelowCentre below
  // the screen's centre.
  const float pair = (cancel->width() + yes->width()) / s + kButtonGap;
  cancel->PixelsFromCenter(kButtonsBelowCentre, -pair * 0.5f + cancel->width() * 0.5f / s);
  yes->PixelsFromCenter(kButtonsBelowCentre, pair * 0.5f - yes->width() * 0.5f / s);
  auto ok = UiZoomButton::Create(spritesToolkit, "ok-button.png", "ok-button.png", 0, 0, kDepth);
  // Centred on the background, its bottom edge 15 pixels above the background's.
  const float okFromCentre = (box.height * 0.5f - 15.0f * s - ok->height() * 0.5f) / s;
  ok->PixelsFromCenter(okFromCentre, 0.0f);
  ok->SetHidden(true);

  // The message centred in the box, and vertically in the room between the box's top edge
  // (15 pixels in) and the buttons (kTextAboveButtons above them), whatever its number of lines.
  // Anchored to the screen's centre, on which the box is centred, so a new screen size keeps it.
  const float roomTop = -0.5f * box.height / s + 15.0f;
  const float roomBottom = kButtonsBelowCentre - std::max(cancel->height(), yes->height()) * 0.5f / s - kTextAboveButtons;
  auto message = font_->AddTextInstance("", 0, 0, 1.0f, kTextDepth, kTextColor, UiTextAlignMode::Center,
                                        UiTextVerticalAlignMode::Middle);
  UiAnchorInfo anchor;
  anchor.parentX = anchor.originX = UiXAnchor::Center;
  anchor.parentY = anchor.originY = UiYAnchor::Center;
  anchor.offsetY = 0.5f * (roomTop + roomBottom);
  message->SetAnchor(anchor);
  text_ = &addChild(std::move(message));

  yes->onTouchUpInside.Subscribe([this](UiButton&) { onDialogDone.Raise(true); });
  cancel->onTouchUpInside.Subscribe([this](UiButton&) { onDialogDone.Raise(false); });
  ok->onTouchUpInside.Subscribe([this](UiButton&) {
    if (onDialogDone.HasSubscribers()) {
      onDialogDone.Raise(false);
    } else {
      SetHidden(true);
    }
  });

  // Order on the layer: shade, background, yes, cancel, ok.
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
  if (!text_) return;
  text_->SetText(std::move(message));
  text_->RefreshPosition();  // centred again for its new size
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

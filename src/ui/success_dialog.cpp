#include "ui/success_dialog.h"

#include "platform/toolkit/ui_canvas.h"

namespace netcord {

namespace {
// RGB (67, 70, 54), opaque: the dark olive of every text on the cream panel.
constexpr glm::vec4 kTextColor{67.0f / 255.0f, 70.0f / 255.0f, 54.0f / 255.0f, 1.0f};
constexpr float kBarTop = 125.0f;    // logical pixels from the background's top edge to the bar's
constexpr float kLineGapInit = 10.0f;  // logical pixels between the bar, the score and the coins as built
constexpr float kScoreGap = 5.0f;    // logical pixels between the bar and the score once set
}  // namespace

SuccessDialog::SuccessDialog(UiCanvas& canvas) : LayerBase(canvas) {}

float SuccessDialog::BelowTop(float screenY) const { return screenY - screenRect().y; }

void SuccessDialog::PlaceText(UiTextInstance& text, float top) {
  UiAnchorInfo anchor;
  anchor.parentX = UiXAnchor::Center;
  anchor.originX = UiXAnchor::Center;
  anchor.parentY = UiYAnchor::Top;
  anchor.originY = UiYAnchor::Top;
  // The background is centred on the layer, so its centre is the layer's.
  anchor.offsetX = 0.0f;
  anchor.offsetY = top / float(canvas().scaleFactor());
  text.SetAnchor(anchor);
}

void SuccessDialog::WrapForMainText() {
  futura19->SetWrapMode(UiTextLineWrapMode::MinimumLength);
  futura19->SetLineWrapWidth(0.9f * dialog->width() / float(canvas().scaleFactor()));
}

void SuccessDialog::Init(UiToolkit& sprites, UiToolkit& sprites2, UiToolkit& fonts) {
  const float s = float(canvas().scaleFactor());
  BeginUpdates();

  dialog = &Own(sprites.AddSprite("dialog.png", 0, 0, z + 4));
  dialog->PositionCenter();
  const UiRect box = dialog->screenRect();

  stars = &Own(sprites.AddSprite("dialog-stars.png", 0, 0, z));
  stars->PixelsFromTop(BelowTop(box.y) / s);

  futura19.emplace(fonts, "futura-19", "futura-19.png");
  WrapForMainText();
  mainText = &addChild(futura19->AddTextInstance("League Completed! Ranking: 10 Place", 0, 0, 1.0f, z, kTextColor,
                                                 UiTextAlignMode::Center, UiTextVerticalAlignMode::Top));
  PlaceText(*mainText, BelowTop(stars->screenRect().bottom()));

  progressBck = &Own(sprites2.AddSprite("progress-back.png", 0, 0, z));
  progressBck->PixelsFromTop(BelowTop(box.y) / s + kBarTop);
  progressBck->SetColor({1.0f, 1.0f, 1.0f, 0.5f});

  // One screen pixel in from the back's top-left corner; it moves with the layer from there.
  progress = &Own(UiProgressBar::Create(sprites2, "progress-fill.png", 0, 0, z));
  progress->SetPosition(progressBck->position() + glm::vec2(1.0f, -1.0f));
  progress->SetValue(0.5f);

  futura19->SetWrapMode(UiTextLineWrapMode::None);
  score = &addChild(futura19->AddTextInstance("Score: +400", 0, 0, 1.0f, z, kTextColor, UiTextAlignMode::Center,
                                              UiTextVerticalAlignMode::Top));
  PlaceText(*score, BelowTop(progressBck->screenRect().bottom()) + kLineGapInit * s);
  coins = &addChild(futura19->AddTextInstance("Coins: +0", 0, 0, 1.0f, z, kTextColor, UiTextAlignMode::Center,
                                              UiTextVerticalAlignMode::Top));
  PlaceText(*coins, BelowTop(score->screenRect().bottom()) + kLineGapInit * s);

  EndUpdates();
}

void SuccessDialog::SetMainText(std::string text) {
  if (!mainText) return;
  WrapForMainText();
  mainText->SetText(std::move(text));
  PlaceText(*mainText, BelowTop(stars->screenRect().bottom()));
}

void SuccessDialog::SetScore(int scoreNum) {
  if (!score) return;
  futura19->SetWrapMode(UiTextLineWrapMode::None);
  score->SetText("Score: +" + std::to_string(scoreNum));
  PlaceText(*score, BelowTop(progressBck->screenRect().bottom()) + kScoreGap * float(canvas().scaleFactor()));
}

void SuccessDialog::SetCoins(int coinCount) {
  if (!coins) return;
  futura19->SetWrapMode(UiTextLineWrapMode::None);
  coins->SetText("Coins: +" + std::to_string(coinCount));
  PlaceText(*coins, BelowTop(score->screenRect().bottom()));
}

}  // namespace netcord

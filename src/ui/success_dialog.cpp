/*
 * Builds the result panel and stacks its parts on the background. Place works from the top down:
 * the stars hang from the background's top edge, the main text from the stars, the bar sits at a
 * fixed distance, the final score rests above it, and the score and coins follow below. Each
 * position is read from a part already placed, so the order matters. All texts share one font
 * object, whose wrap mode is set again before a text changes.
 */
#include "ui/success_dialog.h"

#include "localisation/game_texts.h"
#include "platform/toolkit/ui_canvas.h"

namespace netcord {

namespace {
// RGB (67, 70, 54), opaque: the dark olive of every text on the cream panel.
constexpr glm::vec4 kTextColor{67.0f / 255.0f, 70.0f / 255.0f, 54.0f / 255.0f, 1.0f};
constexpr float kBarTop = 125.0f;    // logical pixels from the background's top edge to the bar's
constexpr float kLineGapInit = 10.0f;  // logical pixels between the bar, the score and the coins as built
constexpr float kScoreGap = 5.0f;    // logical pixels between the bar and the score once set
constexpr float kFinalScoreGap = 4.0f;  // logical pixels between the final score and the bar above which it sits
}  // namespace

SuccessDialog::SuccessDialog(UiCanvas& canvas) : LayerBase(canvas) {}

// Both values are screen pixels with y down: a safe area starting at 40 turns a screen y of 200
// into 160.
float SuccessDialog::BelowTop(float screenY) const { return screenY - ChildFrame(UiFrame::Safe).y; }

void SuccessDialog::PlaceText(UiTextInstance& text, float top) {
  UiAnchorInfo anchor;
  anchor.parentX = UiXAnchor::Center;
  anchor.originX = UiXAnchor::Center;
  anchor.parentY = UiYAnchor::Top;
  anchor.originY = UiYAnchor::Top;
  // The background is centred on the layer, so its centre is the layer's.
  anchor.offsetX = 0.0f;
  // Anchor offsets are logical pixels, so a top of 160 at scale 2 becomes 80.
  anchor.offsetY = top / float(canvas().scaleFactor());
  text.SetAnchor(anchor);
}

// Needs the background to exist, since its width sets the limit: 600 screen pixels at scale 2 wrap
// at 0.9 * 600 / 2 = 270.
void SuccessDialog::WrapForMainText() {
  futura19->SetWrapMode(UiTextLineWrapMode::MinimumLength);
  futura19->SetLineWrapWidth(0.9f * dialog->width() / float(canvas().scaleFactor()));
}

void SuccessDialog::Init(UiToolkit& sprites, UiToolkit& sprites2, UiToolkit& fonts) {
  BeginUpdates();

  // The background lies four deeper than the other parts, which share z and appear over it.
  dialog = &Own(sprites.AddSprite("dialog.png", 0, 0, z + 4));
  dialog->PositionCenter();
  stars = &Own(sprites.AddSprite("dialog-stars.png", 0, 0, z));

  futura19.emplace(fonts, "futura-19", "futura-19.png");
  WrapForMainText();
  mainText = &addChild(futura19->AddTextInstance(Texts::Format("ResultLeagueCompleted", {{"place", "10"}}), 0, 0, 1.0f, z, kTextColor,
                                                 UiTextAlignMode::Center, UiTextVerticalAlignMode::Top));

  progressBck = &Own(sprites2.AddSprite("progress-back.png", 0, 0, z));
  progressBck->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
  progress = &Own(UiProgressBar::Create(sprites2, "progress-fill.png", 0, 0, z));
  progress->SetValue(0.5f);

  // Wrapping belongs to the shared font, so it is switched off only after the main text has been
  // made; the remaining texts are single lines.
  futura19->SetWrapMode(UiTextLineWrapMode::None);
  score = &addChild(futura19->AddTextInstance(Texts::Format("ResultScore", {{"score", "400"}}), 0, 0, 1.0f, z, kTextColor, UiTextAlignMode::Center,
                                              UiTextVerticalAlignMode::Top));
  coins = &addChild(futura19->AddTextInstance(Texts::Format("ResultCoins", {{"coins", "0"}}), 0, 0, 1.0f, z, kTextColor, UiTextAlignMode::Center,
                                              UiTextVerticalAlignMode::Top));
  finalScore = &addChild(futura19->AddTextInstance("", 0, 0, 1.0f, z, kTextColor, UiTextAlignMode::Center,
                                                   UiTextVerticalAlignMode::Top));
  EndUpdates();  // lays the panel out
}

void SuccessDialog::LayoutChildren() {
  LayerBase::LayoutChildren();  // the background back in the centre first
  Place();
}

void SuccessDialog::Place() {
  // A layout can be asked for before Init has made every part, and the steps below read them all.
  if (!dialog || !stars || !mainText || !progressBck || !progress || !score || !coins || !finalScore) return;
  const float s = float(canvas().scaleFactor());
  const UiRect box = dialog->screenRect();
  stars->PixelsFromTop(BelowTop(box.y) / s);
  PlaceText(*mainText, BelowTop(stars->screenRect().bottom()));
  // With the background's top 160 screen pixels down at scale 2, the bar's back goes to 80 + 125 =
  // 205 logical pixels.
  progressBck->PixelsFromTop(BelowTop(box.y) / s + kBarTop);
  // One screen pixel in from the back's top-left corner.
  progress->SetPosition(progressBck->position() + glm::vec2(1.0f, -1.0f));
  // Works upwards from the bar, so the text's own height counts: bar at 410, height 40 and scale 2
  // give a top of 410 - 40 - 8 = 362.
  PlaceText(*finalScore, BelowTop(progressBck->screenRect().y) - finalScore->height() - kFinalScoreGap * s);
  // The flags make a later layout use the same gaps as SetScore and SetCoins, so the lines do not
  // jump when the screen changes size.
  const float scoreGap = scoreSet_ ? kScoreGap : kLineGapInit;
  PlaceText(*score, BelowTop(progressBck->screenRect().bottom()) + scoreGap * s);
  const float coinsGap = coinsSet_ ? 0.0f : kLineGapInit;
  PlaceText(*coins, BelowTop(score->screenRect().bottom()) + coinsGap * s);
}

void SuccessDialog::ShowStars(bool won) {
  starsShown_ = won;
  // Stars need both a visible panel and a win, so calling this on a hidden panel only records the
  // choice.
  if (stars) stars->SetHidden(hidden() || !starsShown_);
}

void SuccessDialog::SetHidden(bool hide) {
  LayerBase::SetHidden(hide);
  // Runs after the base class so that showing the panel again does not bring back the stars of a
  // lost match.
  if (stars) stars->SetHidden(hide || !starsShown_);
}

void SuccessDialog::SetMainText(std::string text) {
  if (!mainText) return;
  // The other setters leave the shared font with wrapping off, so it has to be turned on again
  // before the words change.
  WrapForMainText();
  mainText->SetText(std::move(text));
  PlaceText(*mainText, BelowTop(stars->screenRect().bottom()));
}

void SuccessDialog::SetScore(int scoreNum) {
  if (!score) return;
  futura19->SetWrapMode(UiTextLineWrapMode::None);
  score->SetText(Texts::Format("ResultScore", {{"score", std::to_string(scoreNum)}}));
  scoreSet_ = true;
  // Only the score moves here. The coins hang from its bottom edge, so call SetScore before
  // SetCoins; otherwise the coins keep their place until the next full layout.
  PlaceText(*score, BelowTop(progressBck->screenRect().bottom()) + kScoreGap * float(canvas().scaleFactor()));
}

void SuccessDialog::SetCoins(int coinCount) {
  if (!coins) return;
  futura19->SetWrapMode(UiTextLineWrapMode::None);
  coins->SetText(Texts::Format("ResultCoins", {{"coins", std::to_string(coinCount)}}));
  coinsSet_ = true;
  PlaceText(*coins, BelowTop(score->screenRect().bottom()));
}

void SuccessDialog::SetFinalScore(int playerPoints, int opponentPoints) {
  if (!finalScore) return;
  futura19->SetWrapMode(UiTextLineWrapMode::None);
  finalScore->SetText(Texts::Format(
      "ResultFinalScore", {{"player", std::to_string(playerPoints)}, {"opponent", std::to_string(opponentPoints)}}));
  // The new text may have another height, and its top is derived from that, so the whole panel is
  // placed again.
  Place();
}

}  // namespace netcord

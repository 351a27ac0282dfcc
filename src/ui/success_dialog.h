#pragma once
// The result panel at the end of a match: a main line ("You Won!"), the match's final score
// just above the rank progress bar, which the match display fills from the old to the new
// progress, and the score and coins just won under it. It has no buttons; its owner shows,
// slides and hides it. It lays itself out again, centred, when the screen changes size.

#include <memory>
#include <optional>
#include <string>

#include "platform/toolkit/ui_progress_bar.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_text.h"
#include "ui/layer_base.h"

namespace netcord {

class SuccessDialog : public LayerBase {
 public:
  explicit SuccessDialog(UiCanvas& canvas);

  // Builds the panel centred on the screen; call once, with the layer at its place.
  void Init(UiToolkit& sprites, UiToolkit& sprites2, UiToolkit& fonts);

  // Each sets its line and puts it back in place under the stars or the bar.
  void SetMainText(std::string text);
  void SetScore(int scoreNum);  // "Score: +" and the number
  void SetCoins(int coinCount);  // "Coins: +" and the number
  // The match's points, the player's first: "Final score: 11 - 7".
  void SetFinalScore(int playerPoints, int opponentPoints);

  // The stars along the top belong to a win: a lost match shows the panel without them. Kept
  // when the panel is shown again.
  void ShowStars(bool won);
  bool starsShown() const { return starsShown_; }
  void SetHidden(bool hidden) override;

  void LayoutChildren() override;

  UiSprite* dialog = nullptr;
  UiSprite* stars = nullptr;
  UiTextInstance* mainText = nullptr;
  UiTextInstance* score = nullptr;
  UiTextInstance* coins = nullptr;
  UiTextInstance* finalScore = nullptr;
  UiSprite* progressBck = nullptr;
  UiProgressBar* progress = nullptr;
  std::optional<UiText> futura19;
  int z = 0;  // base depth

 private:
  // Centres a text on the background with its top edge `top` screen pixels below the layer's top.
  void PlaceText(UiTextInstance& text, float top);
  // Distance of a screen y (y down) below the top edge its texts are anchored to, screen pixels.
  float BelowTop(float screenY) const;
  void WrapForMainText();
  // Everything in its place on the background, wherever the background now is.
  void Place();

  bool starsShown_ = true;
  bool scoreSet_ = false;  // the lines sit closer to the bar once set than as built
  bool coinsSet_ = false;
};

}  // namespace netcord

#pragma once
// The result panel at the end of a match: a main line ("You Won!"), the score and coins just
// won, and the rank progress bar, which the match display fills from the old to the new
// progress. It has no buttons; its owner shows, slides and hides it.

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

  UiSprite* dialog = nullptr;
  UiSprite* stars = nullptr;
  UiTextInstance* mainText = nullptr;
  UiTextInstance* score = nullptr;
  UiTextInstance* coins = nullptr;
  UiSprite* progressBck = nullptr;
  UiProgressBar* progress = nullptr;
  std::optional<UiText> futura19;
  int z = 0;  // base depth

 private:
  // Centres a text on the background with its top edge `top` screen pixels below the layer's top.
  void PlaceText(UiTextInstance& text, float top);
  // Distance of a screen y (y down) below the layer's top edge, screen pixels.
  float BelowTop(float screenY) const;
  void WrapForMainText();
};

}  // namespace netcord

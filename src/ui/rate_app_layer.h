#pragma once
// The prompt that asks the player to rate the game: one of four texts across the middle of the
// screen and a row under it with a later button (left) and a rate button (right). It has no
// background; it only reports the answer through onDialogDone and never hides itself.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/event.h"
#include "platform/toolkit/ui_text.h"
#include "ui/layer_base.h"
#include "ui/tq_zoom_button.h"

namespace netcord {

struct AtlasFrame;

class RateAppLayer : public LayerBase {
 public:
  explicit RateAppLayer(UiCanvas& canvas);

  // Builds the prompt with a randomly chosen text.
  void Init(UiToolkit& fontsToolkit, UiToolkit& sprites);

  // One of rateTexts, uniformly at random (the same one may come twice in a row).
  const std::string& RandomRateText() const;
  // Sets the text and moves the buttons to just under it, never below the screen's bottom.
  void SetText(std::string newText);
  void layoutChildren();
  void LayoutChildren() override { layoutChildren(); }

  // In the player's language, read when the prompt is made.
  const std::array<std::string, 4> rateTexts;

  UiTextInstance* text = nullptr;
  TqZoomButton* later = nullptr;
  TqZoomButton* rate = nullptr;
  const AtlasFrame* rateInfo = nullptr;
  float textpadding = 0.12f;  // share of the screen width kept free at the sides
  float texty = 0.5f;         // the text's vertical centre, share of the screen height
  // true: the rate button; false: the later button.
  Event<bool> onDialogDone;

 private:
  void PlaceText();
  void PlaceButtons();

  std::optional<UiText> font_;
};

}  // namespace netcord

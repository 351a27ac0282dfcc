#pragma once
// A country: every flag of the game in a grid of five columns (rows of 5, 5 and 4, the last
// left-aligned), each with its country's name under it, on a dark band under a label sprite,
// and a back arrow in the bottom-left corner. The menu builds it twice: the player's own
// country and the opponent's, differing only in the label. Flags shrink so that the three rows
// with their names fit below the label and five fit across; they never grow beyond their atlas
// size. "The screen" is the layout rectangle (LayoutRect); the layer places everything again
// whenever the canvas lays it out.

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "platform/toolkit/ui_object.h"
#include "ui/layer_base.h"

namespace netcord {

class UiButton;
class UiSprite;
class UiToolkit;
class UiZoomButton;

class SelectCountryLayer : public LayerBase {
 public:
  static constexpr int kColumns = 5;
  // Share of the screen's height above the label's top edge.
  static constexpr float kFlagAreaTop = 0.3390625f;
  // The name's box under each flag, in fractions of the flag's size: a little wider than the
  // flag (into the gaps, never touching the neighbour's) and room for two lines of small type.
  static constexpr UiRect kNameBox{-0.03f, 1.04f, 1.06f, 0.46f};

  explicit SelectCountryLayer(UiCanvas& canvas) : LayerBase(canvas) {}

  // Flags from `toolkit` (the sprites atlas), the back arrow from `sprites2`, the label
  // `messageFilename` from `messageToolkit`.
  void Init(UiToolkit& toolkit, UiToolkit& sprites2, UiToolkit& messageToolkit, const std::string& messageFilename);
  // The flags fitted and centred in the layout rectangle, the label above them, the arrow in the
  // bottom-left corner.
  void LayoutChildren() override;

  // The flag table: a flag's index is the country everywhere.
  std::vector<std::string> flagSpriteFilenames;
  OnClickAction onBack;
  OnClickActionWithTag onCountrySelected;

  // By flag index; each button's tag is its index.
  std::vector<UiButton*> flagButtons;
  UiSprite* label = nullptr;
  UiSprite* band = nullptr;  // behind the flags and their names
  UiZoomButton* backArrow = nullptr;
  float flagScale = 1.0f;  // d: the flags' scale

 private:
  float arrowHeight_ = 0.0f;  // B, screen pixels
  glm::vec2 flagSize_{1.0f};  // (fw, fh) at scale 1, screen pixels
};

}  // namespace netcord

#pragma once
// The tournament selection: one token per tournament type (Friendly, World Championship,
// Olympics) in a centred row, each standing on a podium with the medals won in that type
// (silver, gold, bronze from left to right), the coin balance in the top-left corner and a back
// arrow in the bottom-left corner. Touching a token raises its type. The medal counts are those
// of the moment the screen is built; the coins are read again each time the screen is entered.
//
// Units: screen pixels throughout (s is the UI scale factor); W and H are the layout rectangle's
// (the screen inside its safe insets) and positions are measured from its corner.

#include <array>
#include <optional>
#include <vector>

#include "platform/toolkit/ui_text.h"
#include "ui/layer_base.h"

namespace netcord {

class TqZoomButton;
class UiSprite;
class UiToolkit;
class UiZoomButton;

class TournamentSelectLayer : public LayerBase {
 public:
  static constexpr int kTokenDepth = 3;
  static constexpr float kMargin = 10.0f;  // screen pixels
  UiSprite* podiumBand = nullptr;  // the dark band behind the tokens and podiums
  // Medals over the podium's thirds, left to right.
  enum Medal { Silver = 0, Gold = 1, Bronze = 2 };
  // One medal count as shown: how many, and how far (screen pixels) its text sits lower.
  struct MedalDesc {
    int count = 0;
    float verticalDisplace = 0.0f;
  };

  explicit TournamentSelectLayer(UiCanvas& canvas) : LayerBase(canvas) {}

  void Init(UiToolkit& fonts, UiToolkit& sprites, UiToolkit& sprites2, const std::optional<UiText>& futura14,
            const std::optional<UiText>& futura19);
  // The coins of the profile now.
  void onEnter() override { UpdateCoins(); }
  void UpdateCoins();

  OnClickAction onBack;
  OnClickActionWithTag onTournamentSelected;

  UiToolkit* fonts = nullptr;
  UiToolkit* sprites = nullptr;
  UiToolkit* sprites2 = nullptr;
  UiTextInstance* coins = nullptr;
  UiSprite* coinsCoin = nullptr;

  // By tournament type.
  std::array<TqZoomButton*, 3> tokens{};
  std::array<UiSprite*, 3> podiums{};
  std::array<std::array<MedalDesc, 3>, 3> medals{};
  std::array<std::array<UiTextInstance*, 3>, 3> medalTexts{};
  UiZoomButton* backArrow = nullptr;

  // A new screen size builds the screen again inside the new layout rectangle.
  void LayoutChildren() override;

 private:
  void Build();

  std::optional<UiText> futura14_;
  std::optional<UiText> futura19_;
};

}  // namespace netcord

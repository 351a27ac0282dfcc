#pragma once
// The difficulty of an arcade match: a centred column of three large buttons (novice,
// intermediate, expert from top to bottom) and a back arrow in the bottom-left corner. It only
// raises events; the menu decides what they do. Laid out in the layout rectangle (LayoutRect),
// again whenever the canvas lays the layer out.

#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <string>

#include "match/records/player_inventory.h"
#include "platform/toolkit/ui_text.h"
#include "ui/layer_base.h"

namespace netcord {

class UiToolkit;
class UiZoomButton;

class DifficultySelectLayer : public LayerBase {
 public:
  struct ButtonDesc {
    const char* filename;
    PlayerInventory::Item item;
  };
  static constexpr std::array<ButtonDesc, 3> kButtons = {{
      {"novice-difficulty.png", PlayerInventory::EasyModeItem},
      {"intermediate-difficulty.png", PlayerInventory::MediumModeItem},
      {"expert-difficulty.png", PlayerInventory::HardModeItem},
  }};
  static constexpr int kButtonDepth = 4;

  explicit DifficultySelectLayer(UiCanvas& canvas) : LayerBase(canvas) {}

  // The fonts atlas and the font are not needed by this screen.
  void Init(UiToolkit& sprites, UiToolkit& sprites2, UiToolkit& fonts, const std::optional<UiText>& futura14);
  // The column centred in the layout rectangle, the arrow in its bottom-left corner.
  void LayoutChildren() override;

  OnClickAction onBack;
  Event<PlayerInventory::Item> onDifficultySelect;

  // In the order of kButtons; each button's tag is its item.
  std::array<UiZoomButton*, 3> buttons{};
  UiZoomButton* backArrow = nullptr;

 private:
  float arrowHeight_ = 0.0f;        // B, screen pixels
  glm::vec2 buttonSize_{0.0f};      // (bw, bh), screen pixels
};

}  // namespace netcord

#pragma once
// A stand-in for a menu screen that this build does not have yet (the league screen, the
// tournament selection): a caption, a row of choice buttons that raise their tag, and the back
// arrow in the bottom-left corner. Entering it writes one line saying what is missing.

#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/ui_text.h"
#include "ui/layer_base.h"

namespace netcord {

class UiToolkit;
class UiZoomButton;

class PlaceholderLayer : public LayerBase {
 public:
  struct Choice {
    std::string sprite;  // from the choices' atlas
    int tag = 0;
  };

  explicit PlaceholderLayer(UiCanvas& canvas) : LayerBase(canvas) {}

  // `caption` in "futura-19" from `fonts`; the choices centred in a row from `choices`; the back
  // arrow from `sprites2`.
  void Init(UiToolkit& fonts, UiToolkit& sprites2, std::string caption, UiToolkit* choicesToolkit = nullptr,
            const std::vector<Choice>& choices = {});
  void onEnter() override;

  OnClickAction onBack;
  OnClickActionWithTag onChoice;

  std::vector<UiZoomButton*> choiceButtons;
  UiZoomButton* backArrow = nullptr;

 private:
  std::string caption_;
  std::optional<UiText> font_;
};

}  // namespace netcord

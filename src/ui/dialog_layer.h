#pragma once
// The game's one message box: a message over "dialog.png" with either yes and cancel (style
// YesNo) or a single ok (style Ok), answering through onDialogDone(success). Yes answers true,
// cancel false; ok answers false when someone listens and otherwise just closes the dialog.
// Neither yes nor cancel closes it: the listener hides it or moves on. An owner builds it once
// and reuses it for every question.

#include <optional>
#include <string>

#include "platform/engine/event.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_text.h"
#include "platform/toolkit/ui_zoom_button.h"
#include "ui/layer_base.h"

namespace netcord {

class DialogLayer : public LayerBase {
 public:
  enum class Style { YesNo = 0, Ok = 1 };

  static constexpr int kDepth = -1;      // background and buttons
  static constexpr int kTextDepth = -2;  // the message, in front
  static constexpr int kShadeDepth = 0;  // the dimmed screen behind the box, before every screen

  explicit DialogLayer(UiCanvas& canvas);

  // Builds the dialog. Without a font, "futura-19" from the fonts atlas. The style is kept and
  // applied when the dialog is shown or SetStyle is called.
  void Init(UiToolkit& fontsToolkit, UiToolkit& spritesToolkit, std::optional<UiText> font, Style style);

  void SetStyle(Style style);
  // The message only: whether the dialog shows, and its buttons, stay as they are.
  void SetText(std::string text);
  void ShowOkWithText(std::string text);
  void ShowYesNoWithText(std::string text);
  // Showing re-applies the stored style, so only that style's buttons appear.
  void SetHidden(bool hidden) override;
  void LayoutChildren() override;

  Style dialogStyle = Style::YesNo;
  int data = 0;  // the owner's payload for the question; the dialog never reads it
  Event<bool> onDialogDone;

  UiSprite* background() const { return background_; }
  UiSprite* shade() const { return shade_; }
  UiZoomButton* yes() const { return yes_; }
  UiZoomButton* cancel() const { return cancel_; }
  UiZoomButton* ok() const { return ok_; }
  UiTextInstance* text() const { return text_; }
  const std::optional<UiText>& font() const { return font_; }

 private:
  void ApplyStyle();
  void FitShade();

  std::optional<UiText> font_;
  UiSprite* shade_ = nullptr;
  UiSprite* background_ = nullptr;
  UiZoomButton* yes_ = nullptr;
  UiZoomButton* cancel_ = nullptr;
  UiZoomButton* ok_ = nullptr;
  UiTextInstance* text_ = nullptr;
};

}  // namespace netcord

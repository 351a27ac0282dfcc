#pragma once
// The menu's settings: the sound on or off, and the paddle in the right or the left hand (the
// paddle drawn and tilted mirrored), each a switch beside its name; both are kept in the profile
// as soon as they change. Under them the language: a button with the current language's name,
// written in that language ("Deutsch"), asks for the next one; the menu chooses it and builds its
// screens again in it. A back arrow leaves.

#include <array>
#include <optional>

#include "platform/toolkit/ui_text.h"
#include "ui/layer_base.h"

namespace netcord {

class UiButton;
class UiToolkit;
class UiZoomButton;

class SettingsLayer : public LayerBase {
 public:
  enum Switch { SoundSwitch = 0, HandSwitch = 1 };  // the switches' buttons carry these tags

  explicit SettingsLayer(UiCanvas& canvas) : LayerBase(canvas) {}

  // The language button's art is in the fonts atlas.
  void Init(UiToolkit& sprites2, UiToolkit& fonts);
  void LayoutChildren() override;
  void SetHidden(bool hidden) override;

  OnClickAction onBack;
  // The language button: the next of the game's languages.
  OnClickAction onLanguage;

  UiTextInstance* title = nullptr;
  std::array<UiTextInstance*, 2> labels{};  // "Sound: On", "Paddle: Left hand"
  // Each switch is two buttons, "switch-on.png" and "switch-off.png": the one for its state shows.
  std::array<UiButton*, 2> onButtons{};
  std::array<UiButton*, 2> offButtons{};
  UiTextInstance* languageLabel = nullptr;  // "Language"
  UiZoomButton* languageButton = nullptr;   // its caption names the language in itself
  UiZoomButton* backArrow = nullptr;

 private:
  void Toggle(int which);
  bool IsOn(int which) const;
  // Texts and switches as the profile has them.
  void Refresh();

  std::optional<UiText> titleFont_;
  std::optional<UiText> labelFont_;
};

}  // namespace netcord

/*
 * Builds a screen of two switches, a language button and a back arrow, and keeps it in step with
 * the player's profile. A tap on a switch goes to Toggle, which flips the stored value, saves the
 * profile and calls Refresh; Refresh reads the values back through IsOn, sets the texts and the
 * visible buttons, and lays out again. The layer holds no copy of a switch's state. The language
 * and back buttons only raise their actions.
 */
#include "menus/settings_layer.h"

#include "career/player_settings.h"
#include "localisation/game_texts.h"
#include "menus/screen_placement.h"
#include "platform/engine/audio.h"
#include "platform/toolkit/ui_button.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_zoom_button.h"

namespace netcord {

namespace {
constexpr float kMargin = 10.0f;     // screen pixels, as the other screens keep their back arrow
constexpr float kColumnGap = 12.0f;  // logical pixels between a name and its switch
}  // namespace

void SettingsLayer::Init(UiToolkit& sprites2, UiToolkit& fonts) {
  BeginUpdates();
  titleFont_.emplace(fonts, "futura-32", "futura-32.png");
  labelFont_.emplace(fonts, "futura-19", "futura-19.png");
  title = &addChild(titleFont_->AddTextInstance(Texts::Get("SettingsTitle"), 0, 0, 1.0f, 1, glm::vec4(1.0f),
                                                UiTextAlignMode::Center, UiTextVerticalAlignMode::Top));
  for (int which = 0; which < 2; ++which) {
    labels[size_t(which)] = &addChild(labelFont_->AddTextInstance("", 0, 0, 1.0f, 1, glm::vec4(1.0f),
                                                                  UiTextAlignMode::Left, UiTextVerticalAlignMode::Top));
    // Both pictures of a switch share one tag and one handler: Toggle flips the stored value, so
    // it need not know which of them was tapped.
    for (const bool on : {true, false}) {
      const char* name = on ? "switch-on.png" : "switch-off.png";
      UiButton& button = Own(UiButton::Create(sprites2, name, name));
      button.tag = which;
      button.onTouchUpInside.Subscribe([this, which](UiButton&) { Toggle(which); });
      (on ? onButtons : offButtons)[size_t(which)] = &button;
    }
  }
  languageLabel = &addChild(labelFont_->AddTextInstance(Texts::Get("SettingsLanguage"), 0, 0, 1.0f, 1, glm::vec4(1.0f),
                                                        UiTextAlignMode::Left, UiTextVerticalAlignMode::Top));
  languageButton = &Own(UiZoomButton::Create(fonts, "language-button.png", "language-button.png"));
  languageButton->onTouchUpInside.Subscribe([this](UiButton&) { onLanguage.Raise(); });
  // Created last, because LayoutChildren and SetHidden take a non-null backArrow as the sign that
  // every other piece exists.
  backArrow = &Own(UiZoomButton::Create(sprites2, "back-arrow.png", "back-arrow.png"));
  backArrow->onTouchUpInside.Subscribe([this](UiButton&) { onBack.Raise(); });
  Refresh();
  EndUpdates();  // places everything
}

bool SettingsLayer::IsOn(int which) const {
  const PlayerModel& model = PlayerSettings::instance().model;
  // The sound is stored inverted, as soundOff; for the other switch, on means left-handed.
  return which == SoundSwitch ? !model.soundOff : model.leftHanded;
}

void SettingsLayer::Toggle(int which) {
  PlayerSettings& profile = PlayerSettings::instance();
  if (which == SoundSwitch) {
    profile.model.soundOff = !profile.model.soundOff;
    AudioSource::muted = profile.model.soundOff;
  } else {
    profile.model.leftHanded = !profile.model.leftHanded;
  }
  profile.Save();
  Refresh();
}

void SettingsLayer::Refresh() {
  for (int which = 0; which < 2; ++which) {
    const bool on = IsOn(which);
    const char* token = which == SoundSwitch ? (on ? "SettingsSoundOn" : "SettingsSoundOff")
                                             : (on ? "SettingsLeftHanded" : "SettingsRightHanded");
    labels[size_t(which)]->SetText(Texts::Get(token));
    onButtons[size_t(which)]->SetHidden(hidden() || !on);
    offButtons[size_t(which)]->SetHidden(hidden() || on);
  }
  // A new text has a new width, and the names are placed by their right ends, so they have to be
  // laid out again.
  LayoutChildren();
}

void SettingsLayer::SetHidden(bool hide) {
  LayerBase::SetHidden(hide);
  // Each pair is set again after the base's call, so that showing the layer brings back one
  // picture of a switch and not both.
  if (!backArrow) return;
  for (int which = 0; which < 2; ++which) {
    const bool on = IsOn(which);
    onButtons[size_t(which)]->SetHidden(hide || !on);
    offButtons[size_t(which)]->SetHidden(hide || on);
  }
}

void SettingsLayer::LayoutChildren() {
  LayerBase::LayoutChildren();
  if (!backArrow) return;  // still being built
  const UiRect F = LayoutRect(*this);
  const float s = float(canvas().scaleFactor());
  const float cx = F.width / 2.0f;
  title->PixelsFromTop(0.14f * F.height / s);
  // The names end left of the middle, their controls start right of it; rows under the title,
  // the language's last, all above the table drawn in the background.
  auto rowCentre = [&F](int row) { return F.height * (0.34f + 0.13f * float(row)); };
  auto placeName = [&](UiTextInstance& label, float centre) {
    // Dividing by s turns screen pixels into logical ones. With cx 400, s 2 and a label 100 wide,
    // the left edge is 300 / 2 - 6 = 144 logical, so the name ends at 388 screen pixels;
    // placeControl starts at 412, which leaves the 12 logical pixels between them.
    label.PixelsFromTopLeft((centre - label.height() / 2.0f) / s, (cx - label.width()) / s - kColumnGap / 2.0f);
  };
  auto placeControl = [&](UiObject& control, float centre) {
    MoveTopLeftTo(control, F, cx + kColumnGap * s / 2.0f, centre - control.height() / 2.0f);
  };
  for (int which = 0; which < 2; ++which) {
    placeName(*labels[size_t(which)], rowCentre(which));
    for (UiButton* button : {onButtons[size_t(which)], offButtons[size_t(which)]}) placeControl(*button, rowCentre(which));
  }
  placeName(*languageLabel, rowCentre(2));
  // placeControl centres by the drawn height, so the scale goes back to 1 before it measures.
  languageButton->SetLocalScale({1.0f, 1.0f});
  placeControl(*languageButton, rowCentre(2));
  MoveToBottomLeftCorner(*backArrow, F, kMargin);
}

}  // namespace netcord

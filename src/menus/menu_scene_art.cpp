/*
 * Loads what a menu scene draws with and stretches its background over the whole screen; FindArt
 * comes first, because AddBackground takes its sprite from an atlas.
 */
#include "menus/menu_scene_art.h"

#include <algorithm>

#include "menus/screen_placement.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_toolkit.h"

namespace netcord {

void MenuSceneArt::FindArt(UiCanvas& ui) {
  FindAtlases(ui);
  futura14.emplace(*fonts, "futura-14", "futura-14.png");
  futura19.emplace(*fonts, "futura-19", "futura-19.png");
}

void MenuSceneArt::AddBackground(const UiCanvas& ui) {
  background = sprites2->AddSprite("menu-background.png", 0.0f, 0.0f, kBackgroundDepth);
  // Kept from before any stretching, so every later fit starts from the art's own size and scales
  // don't pile up.
  backgroundSize_ = {background->width(), background->height()};
  FitBackground(ui);
}

void MenuSceneArt::FitBackground(const UiCanvas& ui) {
  if (!background || backgroundSize_.x <= 0.0f || backgroundSize_.y <= 0.0f) return;
  background->SetLocalScale({std::max(ui.screenWidth() / backgroundSize_.x, 1.0f),
                             std::max(ui.screenHeight() / backgroundSize_.y, 1.0f)});
  MoveTopLeftTo(*background, 0.0f, 0.0f);
}

}  // namespace netcord

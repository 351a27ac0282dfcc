#pragma once
// What both menu scenes (the menu and the tournament bracket) draw with: the scene's atlases,
// the two small fonts, and the background behind everything, which covers the whole screen
// (not its safe part): its top-left corner at the screen's, never shrunk.

#include <memory>
#include <optional>

#include <glm/vec2.hpp>

#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_text.h"
#include "ui/scene_atlases.h"

namespace netcord {

class MenuSceneArt : public SceneAtlases {
 public:
  static constexpr int kBackgroundDepth = 8;

  // The atlases and the fonts.
  void FindArt(UiCanvas& ui);
  // The background, laid over the screen.
  void AddBackground(const UiCanvas& ui);
  // The background covers the screen again (its size changed).
  void FitBackground(const UiCanvas& ui);

  std::optional<UiText> futura14;
  std::optional<UiText> futura19;
  std::unique_ptr<UiSprite> background;

 private:
  glm::vec2 backgroundSize_{0.0f};  // the background's own size, screen pixels
};

}  // namespace netcord

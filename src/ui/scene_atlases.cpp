/*
 * Fills the scene's three atlas pointers with toolkits the canvas hands out by reference.
 */
#include "ui/scene_atlases.h"

#include "platform/toolkit/ui_canvas.h"

namespace netcord {

void SceneAtlases::FindAtlases(UiCanvas& ui) {
  sprites = &ui.Toolkit("Atlas-Sprites");
  sprites2 = &ui.Toolkit("Atlas-Sprites2");
  fonts = &ui.Toolkit("Atlas-Fonts");
}

}  // namespace netcord

/*
 * Prepares an engine to show the game: captions first, then one registration per scene, then the
 * fallback, all done by the replay command before its window opens.
 */
#include "app/game_scenes.h"

#include "match/match_scene.h"
#include "menus/menu.h"
#include "menus/tournament_main.h"
#include "platform/engine/engine.h"
#include "promo/ad_panel_gallery_page.h"
#include "promo/splash_screen.h"
#include "platform/toolkit/ui_canvas.h"
#include "ui/match_ui.h"
#include "ui/sprite_captions.h"
#include "ui/ui_gallery.h"

namespace netcord::app {

void RegisterGameScenes(Engine& engine, int galleryPage) {
  // The words on the art, in the player's language, on every screen.
  InstallSpriteCaptions(engine.System<UiCanvas>());
  RegisterSplashScene(engine);
  RegisterMenuScene(engine);
  RegisterMatchScene(engine, AddMatchUI);
  RegisterTournamentScene(engine);
  RegisterGalleryScene(engine, galleryPage, {AdPanelGalleryPage()});
  // A plain string: it must match the name RegisterMenuScene registers, and the compiler checks
  // neither.
  engine.fallbackScene = kHomeScene;
}

}  // namespace netcord::app

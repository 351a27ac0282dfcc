/*
 * Turns the bundle in use into a toolkit atlas on the canvas; a missing image or a description
 * that cannot be built is logged and gives an empty atlas under the same name, so the caller gets
 * a toolkit either way.
 */
#include "promo/ad_bundle_atlas.h"

#include "platform/base/log.h"
#include "platform/toolkit/texture_atlas.h"
#include "platform/toolkit/ui_canvas.h"
#include "promo/ad_bundle.h"

namespace netcord {

UiToolkit& AdBundleAtlas::loadTextureAndPrepareForUse(UiCanvas& canvas, AdBundle& bundle) {
  const AdBundle::Bundle& current = bundle.GetBundle();
  const std::string name(kAtlasName);
  if (!current.texture) {
    Log::Error("UI texture is being autoloaded and it doesn't exist.  Cannot find texturePackerConfigName: {}",
               texturePackerConfigName);
    return canvas.AddToolkit(TextureAtlas::Empty(name, 1));
  }
  // The bundle's image is at scale 1: its sprites are drawn at their size in pixels.
  AtlasLoadResult loaded = TextureAtlas::FromMemory(name, current.text.value_or(""), *current.texture, 1);
  // A null atlas is the failure signal, and loaded.error then says why.
  if (!loaded.atlas) {
    Log::Error("The ad atlas cannot be built ({}); the ads have no icons", loaded.error);
    return canvas.AddToolkit(TextureAtlas::Empty(name, 1));
  }
  return canvas.AddToolkit(std::move(loaded.atlas));
}

}  // namespace netcord

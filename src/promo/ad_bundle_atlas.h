#pragma once
// The sprite atlas of the ad icons: a toolkit atlas whose image and description come from the ad
// bundle in use instead of the packaged art. Preparing it again after the bundle changed replaces
// the canvas's atlas of that name; icons of the older one on the screen stay drawable until they go.

#include <string_view>

namespace netcord {

class AdBundle;
class UiCanvas;
class UiToolkit;

class AdBundleAtlas {
 public:
  static constexpr std::string_view kAtlasName = "AdBundleAtlas";
  // The description name a texture-packer atlas of ads is configured with.
  static constexpr std::string_view texturePackerConfigName = "ads";

  // Builds the atlas from `bundle.GetBundle()` and hands it to the canvas. Without a texture the
  // atlas has no sprites (logged).
  static UiToolkit& loadTextureAndPrepareForUse(UiCanvas& canvas, AdBundle& bundle);
};

}  // namespace netcord

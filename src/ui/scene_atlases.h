#pragma once
// The three atlases every scene draws from, found on the scene's canvas by name.

namespace netcord {

class UiCanvas;
class UiToolkit;

struct SceneAtlases {
  // Looks the three up (each is loaded on first use by the canvas).
  void FindAtlases(UiCanvas& ui);

  UiToolkit* sprites = nullptr;   // "Atlas-Sprites"
  UiToolkit* sprites2 = nullptr;  // "Atlas-Sprites2"
  UiToolkit* fonts = nullptr;     // "Atlas-Fonts": the bitmap fonts, "futura-14" from "futura-14.png" ...
};

}  // namespace netcord

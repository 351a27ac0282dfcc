#pragma once
// Every sprite of the game's three atlases: its atlas, its file name, its size in logical pixels
// and how it is drawn.

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "art_style.h"

namespace netcord::art {

struct SpriteRecipe {
  std::string atlas;  // "Atlas-Sprites", "Atlas-Sprites2" or "Atlas-Fonts"
  std::string name;
  double width = 0;  // logical pixels
  double height = 0;
  // Draws into (0, 0, w, h) in logical pixels; the context is already scaled.
  std::function<void(cairo_t*, const Fonts&, double w, double h)> draw;
  // Pixels lost at each scale (the progress fill sits one screen pixel inside its back at every
  // scale, so it is two screen pixels smaller than the back, not two logical pixels).
  int insetPixels = 0;
};

// The font page sprites are not in this list: the font baker makes them.
std::vector<SpriteRecipe> SpriteCatalogue();

}  // namespace netcord::art

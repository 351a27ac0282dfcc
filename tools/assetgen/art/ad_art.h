#pragma once
// The built-in ad bundle's art: the icons of the publisher's other apps and a "NEW" badge, in
// one atlas "ads" (ads.png with its description ads.txt) at scale 1, as a bundle carries them.

#include <vector>

#include "sprite_art.h"

namespace netcord::art {

std::vector<SpriteRecipe> AdCatalogue();

}  // namespace netcord::art

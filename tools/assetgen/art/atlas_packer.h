#pragma once
// Packs drawn sprites into one atlas image and writes it with its TexturePacker-hash descriptor.

#include <cairo.h>

#include <string>
#include <vector>

namespace netcord::art {

struct PackedSprite {
  std::string name;
  cairo_surface_t* surface = nullptr;  // ARGB32, owned by the caller
  int x = 0, y = 0;                    // filled in by Pack
};

class AtlasPacker {
 public:
  // Places the sprites on shelves, two pixels apart with their edges repeated one pixel outwards
  // (so that filtering at a sprite's border never picks up a neighbour). Returns false when they
  // do not fit in maxSide x maxSide.
  static bool Pack(std::vector<PackedSprite>& sprites, int maxSide, int& width, int& height);
  // Writes "<stem>.png" and "<stem>.json" into directory.
  static bool Write(const std::vector<PackedSprite>& sprites, int width, int height, const std::string& directory,
                    const std::string& stem, int scale);
};

}  // namespace netcord::art

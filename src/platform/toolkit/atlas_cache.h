#pragma once
// Atlases read from an asset directory, shared by every canvas of the process: a headless match
// builds a new engine for every game, and decoding the art again each time would cost more than
// the game. Each atlas is read once per (directory, name, scale, pixels or header only).
//
// Prefetch starts reading atlases on worker threads, so that decoding runs while the caller
// does something else (the window and the GL context come up); Get waits for a prefetched one.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/texture_atlas.h"

namespace netcord {

class AtlasCache {
 public:
  struct Result {
    std::shared_ptr<const TextureAtlas> atlas;  // null on failure
    std::string error;
    bool blocksLookedFor = false;  // read while its ASTC blocks were wanted
  };

  // Whether the GPU that draws the atlases takes their ASTC blocks as they are; the windowed
  // backend says so once its context is up. Until then atlases are decoded to RGBA as well;
  // from then on an atlas that has blocks comes without RGBA, and decodes under way stop. Once
  // it is false again, such an atlas is read again with its RGBA when next asked for; one read
  // without its blocks is read again with them once it turns true.
  static void SetGpuTakesAstc(bool takes);

  // Reads these atlases on worker threads; a later Get of the same atlas waits for its thread.
  static void Prefetch(const std::filesystem::path& directory, const std::vector<std::string>& names, int scale);
  // The atlas, read now unless it is cached or being read. A failure is not kept: the next Get
  // tries again.
  static Result Get(const std::filesystem::path& directory, std::string_view name, int scale, bool pixels);
};

}  // namespace netcord

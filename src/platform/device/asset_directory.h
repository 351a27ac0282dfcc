#pragma once
// Where the packaged resources of the game (configuration assets, language files) are found.
// The build names the source tree's assets/ folder (NETCORD_ASSET_DIR); the environment
// variable NETCORD_ASSET_DIR, or Override() in tests, puts another folder in its place.

#include <string>

namespace netcord {

class AssetDirectory {
 public:
  static std::string Path();
  // An empty path returns to the built-in choice.
  static void Override(std::string path);
};

}  // namespace netcord

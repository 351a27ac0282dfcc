/*
 * Picks the asset folder on every call: the override first, then a non-empty environment variable,
 * then the path compiled in, so later changes to either take effect.
 */
#include "platform/device/asset_directory.h"

#include <cstdlib>

#ifndef NETCORD_ASSET_DIR
#define NETCORD_ASSET_DIR "assets"
#endif

namespace netcord {

namespace {
std::string& OverridePath() {
  static std::string path;
  return path;
}
}  // namespace

std::string AssetDirectory::Path() {
  if (!OverridePath().empty()) return OverridePath();
  if (const char* env = std::getenv("NETCORD_ASSET_DIR"); env && *env) return env;
  return NETCORD_ASSET_DIR;
}

void AssetDirectory::Override(std::string path) { OverridePath() = std::move(path); }

}  // namespace netcord

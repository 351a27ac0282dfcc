/*
 * Picks the directory for the game's files and tries to create it before handing it out. Path
 * prefers the directory in the device settings and otherwise defers to PlatformDefault, which asks
 * SDL and then the environment. A directory that cannot be created is logged as an error and its
 * path is still returned, so callers learn of it when their own file operations fail.
 */
#include "platform/device/data_directory.h"

#include <SDL.h>

#include <cstdlib>
#include <mutex>

#include "platform/base/log.h"
#include "platform/device/device_settings.h"
#include "platform/device/files.h"

namespace netcord {

namespace {

// "/data//" becomes "/data", but "/" stays whole because the last character is never removed.
std::string StripTrailingSeparators(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

std::string XdgFallback() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/netcord";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/netcord";
  return "netcord-data";
}

std::string FindPlatformDefault() {
  // SDL_GetPrefPath needs no SDL_Init; it creates the directory and ends it with a separator.
  if (char* pref = SDL_GetPrefPath("Quillfern", "Netcord")) {
    std::string path = StripTrailingSeparators(pref);
    SDL_free(pref);
    return path;
  }
  std::string path = XdgFallback();
  Log::Warning("No preference path from SDL ({}); keeping the game's files in {}", SDL_GetError(), path);
  return path;
}

}  // namespace

std::string DataDirectory::PlatformDefault() {
  static std::once_flag once;
  static std::string path;
  // The lookup and its warning happen once per process; creation below is tried on each call, so a
  // directory deleted meanwhile comes back.
  std::call_once(once, [] { path = FindPlatformDefault(); });
  std::string error;
  if (!Files::CreateDirectories(path, &error)) Log::Error("Data directory unusable: {}", error);
  return path;
}

std::string DataDirectory::Path() {
  const std::string& chosen = DeviceSettings::Current().dataDir;
  if (chosen.empty()) return PlatformDefault();
  std::string path = StripTrailingSeparators(chosen);
  std::string error;
  if (!Files::IsDirectory(path) && !Files::CreateDirectories(path, &error)) {
    Log::Error("Data directory unusable: {}", error);
  }
  return path;
}

}  // namespace netcord

#pragma once
// The directory of every file the game writes (record files, ad cache, install id).

#include <string>

namespace netcord {

class DataDirectory {
 public:
  // The data directory, without a trailing separator, created when missing: the directory of
  // the device settings when one is given, otherwise the platform's own (SDL's preference path
  // for "Quillfern"/"Netcord"; $XDG_DATA_HOME/netcord if SDL cannot give one).
  static std::string Path();

  // The platform's own directory, created when missing; ignores the device settings.
  static std::string PlatformDefault();
};

}  // namespace netcord

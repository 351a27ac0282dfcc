#pragma once
// What the command line says about the device: where the game keeps its files and whether it
// may use the network. main() applies them once before the first scene; tests apply their own.
// They belong to the current GameState: a game of its own starts from the defaults.

#include <string>

namespace netcord {

struct DeviceSettings {
  // The data directory; empty means the platform's own (SDL's preference path on desktop).
  std::string dataDir;
  // Pretend there is no network: every network check answers false.
  bool offline = false;

  static void Apply(DeviceSettings settings);
  static const DeviceSettings& Current();
};

}  // namespace netcord

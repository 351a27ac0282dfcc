#include <iostream>

#include "app/commands.h"

namespace netcord::app {

CommandRun AddSimCommand(CLI::App& app) {
  CLI::App* cmd = app.add_subcommand("sim", "Play headless matches as fast as the CPU allows");
  (void)cmd;
  return [] {
    std::cerr << "sim: not built yet\n";
    return 1;
  };
}

}  // namespace netcord::app

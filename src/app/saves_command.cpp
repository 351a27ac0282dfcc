#include <iostream>

#include "app/commands.h"

namespace netcord::app {

CommandRun AddSavesCommand(CLI::App& app) {
  CLI::App* cmd = app.add_subcommand("saves", "Decode the record files of a data directory (reads only)");
  (void)cmd;
  return [] {
    std::cerr << "saves: not built yet\n";
    return 1;
  };
}

}  // namespace netcord::app

#include <iostream>

#include "app/commands.h"
#include "platform/engine/log.h"

namespace netcord::app {

CommandRun AddGameCommand(CLI::App& app) {
  return [] {
    Log::Info("Netcord: no window yet; the headless match comes with the match scene");
    return 0;
  };
}

}  // namespace netcord::app

#include <CLI/CLI.hpp>

#include <iostream>

#include "platform/engine/log.h"

int main(int argc, char** argv) {
  CLI::App app{"Netcord: table tennis"};
  CLI11_PARSE(app, argc, argv);
  netcord::Log::Info("Netcord starting");
  return 0;
}

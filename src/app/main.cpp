#include <CLI/CLI.hpp>

#include "app/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"Netcord: table tennis on a phone, and on this desktop"};
  app.require_subcommand(0, 1);
  netcord::app::CommandRun game = netcord::app::AddGameCommand(app);
  netcord::app::CommandRun sim = netcord::app::AddSimCommand(app);
  netcord::app::CommandRun saves = netcord::app::AddSavesCommand(app);
  netcord::app::CommandRun adbundle = netcord::app::AddAdBundleCommand(app);
  netcord::app::CommandRun replay = netcord::app::AddReplayCommand(app);
  CLI11_PARSE(app, argc, argv);
  if (app.got_subcommand("replay")) return replay();
  if (app.got_subcommand("sim")) return sim();
  if (app.got_subcommand("saves")) return saves();
  if (app.got_subcommand("adbundle")) return adbundle();
  return game();
}

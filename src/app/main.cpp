#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/commands.h"

namespace {

// What was printed must have reached its reader: output that could not be written (a full
// disk, a closed pipe) turns a success into a failure, said once on stderr.
int WithOutputWritten(int code) {
  errno = 0;
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (flushed && !std::ferror(stdout) && std::cout.good()) return code;
  std::cerr << "netcord: the output could not be written" << (error != 0 ? std::string(": ") + std::strerror(error) : "")
            << "\n";
  return code == 0 ? 1 : code;
}

int Run(int argc, char** argv) {
  CLI::App app{"Netcord: table tennis on a phone, and on this desktop"};
  app.require_subcommand(0, 1);
  netcord::app::CommandRun game = netcord::app::AddGameCommand(app);
  netcord::app::CommandRun sim = netcord::app::AddSimCommand(app);
  netcord::app::CommandRun saves = netcord::app::AddSavesCommand(app);
  netcord::app::CommandRun adbundle = netcord::app::AddAdBundleCommand(app);
  netcord::app::CommandRun replay = netcord::app::AddReplayCommand(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version are answers, not errors; every usage error exits with 2, as the
    // game's own checks do.
    const int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  if (app.got_subcommand("replay")) return replay();
  if (app.got_subcommand("sim")) return sim();
  if (app.got_subcommand("saves")) return saves();
  if (app.got_subcommand("adbundle")) return adbundle();
  return game();
}

}  // namespace

// Exit codes: 0 success, 1 a failure while running (an unreadable file, an unfinished game,
// output that could not be written), 2 a usage error (an unknown option, a value out of range).
int main(int argc, char** argv) { return WithOutputWritten(Run(argc, argv)); }

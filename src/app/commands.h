#pragma once
// The subcommands of the one `netcord` executable. Each registers its options on the parser
// and returns the code to exit with once it has run.

#include <CLI/CLI.hpp>

#include <functional>

namespace netcord::app {

using CommandRun = std::function<int()>;

// `netcord` without a subcommand: the game (a window, or a headless match without a display).
CommandRun AddGameCommand(CLI::App& app);
// `netcord sim`: headless matches as fast as the CPU allows, JSON lines out.
CommandRun AddSimCommand(CLI::App& app);
// `netcord saves`: the record files of a data directory, decoded; reads only.
CommandRun AddSavesCommand(CLI::App& app);
// `netcord adbundle check|pack`: ad bundles as the game reads them.
CommandRun AddAdBundleCommand(CLI::App& app);
// `netcord replay FILE [--json]`: a recorded match played again.
CommandRun AddReplayCommand(CLI::App& app);

}  // namespace netcord::app

#pragma once
// Checks of command-line values shared by the subcommands. Each refuses what the game cannot
// use with a message that names the limits; the parser then exits with 2.

#include <CLI/CLI.hpp>

namespace netcord::app {

// A seed: a whole number from 0 to 2^64 - 1, written in decimal digits only.
CLI::Validator SeedCheck();

// A finite number from `min` to `max` (not nan, not inf); `what` names it in the message
// ("a number", "a number of seconds").
CLI::Validator NumberCheck(double min, double max, const std::string& what = "a number");

// An ad-bundle server as the game will fetch from it: https://HOST[:PORT], or plain http to this
// machine (127.0.0.0/8, [::1], localhost); no path, query or user.
CLI::Validator AdServerCheck();

// A language of the texts: en, de, es, fr, or pseudo.
CLI::Validator LanguageCheck();

// A file that exists and is a file.
CLI::Validator ReadableFileCheck();

}  // namespace netcord::app

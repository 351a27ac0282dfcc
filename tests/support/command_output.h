#pragma once
// A shell command run to its end: what it wrote to its standard output, and its exit status as
// pclose gives it (-1 where it could not be started).

#include <cstdio>
#include <string>

namespace netcord::testing {

struct CommandOutput {
  std::string text;
  int status = -1;
};

inline CommandOutput RunCommand(const std::string& command) {
  CommandOutput out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.text.append(buffer, n);
  out.status = ::pclose(pipe);
  return out;
}

}  // namespace netcord::testing

#pragma once
// Whether an address's host never leaves this machine: 127.0.0.0/8 written as four decimal
// parts, [::1] or localhost. Both download paths (curl, the browser's fetch) allow plain http
// only to such a host.

#include <string>

namespace netcord {

inline bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]" || host == "::1") return true;
  int parts = 0;
  size_t i = 0;
  while (i <= host.size()) {
    size_t end = host.find('.', i);
    if (end == std::string::npos) end = host.size();
    const std::string part = host.substr(i, end - i);
    if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(part) > 255 || (parts == 0 && part != "127")) {
      return false;
    }
    ++parts;
    i = end + 1;
  }
  return parts == 4;
}

}  // namespace netcord

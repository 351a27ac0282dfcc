#pragma once
// The install identifier: a random identifier made once per installation and kept in
// "tquid.txt" in the data directory.

#include <string>

namespace netcord {

class TqUID {
 public:
  // The identifier once known (empty until then, or when the file held nothing).
  static std::string uid;

  // The held identifier; otherwise the content of "tquid.txt", or a new identifier written
  // there. File errors are swallowed (a failed read leaves the identifier empty).
  static std::string InstallId();

  static constexpr const char* kFileName = "tquid.txt";
};

}  // namespace netcord

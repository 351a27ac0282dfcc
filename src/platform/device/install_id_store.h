#pragma once
// Storage of the install identifier: a file holding the identifier and nothing else, and the
// generator of new identifiers.

#include <optional>
#include <string>

namespace netcord {

class InstallIdStore {
 public:
  // The whole content of the file, or none when it cannot be read.
  static std::optional<std::string> Read(const std::string& path);
  // Writes the identifier as the whole content (no line break); false on failure.
  static bool Write(const std::string& path, const std::string& id);
  // A new random identifier: 36 characters, lower-case hexadecimal in 8-4-4-4-12 groups
  // (a version 4 UUID).
  static std::string NewId();
};

}  // namespace netcord

#pragma once
// Where the game's sound clips are found: the directory the build synthesised them into,
// unless the command line names another.

#include <string>

namespace netcord {

class SoundDirectory {
 public:
  static std::string Default();
};

}  // namespace netcord

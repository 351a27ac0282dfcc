#pragma once
// Messages from the host side of the app (the Android activity and its helpers), which may
// arrive on any of its threads. They wait here until the game's main thread takes them at its
// next frame; nothing in the game runs on the host's threads.

#include <string>
#include <vector>

namespace netcord {

class HostMessages {
 public:
  // Any thread.
  static void Post(std::string message);
  // Main thread: every message posted so far, oldest first; the queue is left empty.
  static std::vector<std::string> TakeAll();
};

}  // namespace netcord

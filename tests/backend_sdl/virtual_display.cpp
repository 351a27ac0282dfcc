/*
 * Gives the test process a screen by changing the environment variables that SDL reads, so a
 * VirtualDisplay has to exist before a window is opened. The constructor looks for Xvfb on PATH,
 * forks it and reads the display number back through a pipe; without a number it falls back to the
 * offscreen driver. The destructor stops and reaps the server if one was started.
 */
#include "backend_sdl/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace netcord::testing {

namespace {

bool HaveXvfb() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    // For "/a:/b" the second pass finds no colon, takes end = 5 and sets start = 6, which ends the
    // loop.
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    if (access((dirs.substr(start, end - start) + "/Xvfb").c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

VirtualDisplay::VirtualDisplay() {
  if (HaveXvfb()) {
    int fds[2];
    if (pipe(fds) == 0) {
      server_ = fork();
      if (server_ == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
          dup2(devnull, STDOUT_FILENO);
          dup2(devnull, STDERR_FILENO);
        }
        // -displayfd: the server picks a free display and writes its number to the pipe.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
      }
      // The parent gives up its write end, so a child that exits without writing shows up as end
      // of file at once instead of a ten-second poll timeout.
      close(fds[1]);
      std::string number;
      pollfd p{fds[0], POLLIN, 0};
      char c;
      while (server_ > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
      close(fds[0]);
      if (!number.empty()) {
        name_ = ":" + number;
        setenv("DISPLAY", name_.c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("WAYLAND_DISPLAY");
        return;
      }
      if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
      }
      server_ = -1;
    }
  }
  name_ = "offscreen";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

VirtualDisplay::~VirtualDisplay() {
  if (server_ > 0) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
}

}  // namespace netcord::testing

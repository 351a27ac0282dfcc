#pragma once
// A display for windowed tests: an Xvfb server started for the test process (and stopped with
// it), or, where Xvfb is not installed, SDL's offscreen driver (EGL without any X server).

#include <sys/types.h>

#include <string>

namespace netcord::testing {

class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":N" of the Xvfb server, or "offscreen".
  const std::string& name() const { return name_; }

 private:
  pid_t server_ = -1;
  std::string name_;
};

}  // namespace netcord::testing

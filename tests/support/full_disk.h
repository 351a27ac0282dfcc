#pragma once
// While one lives, the process may not make any file longer than zero bytes, so every save
// fails in its write as on a full disk (whoever runs the test, root included). Pipes and the
// terminal are not files: test output still flows.

#include <signal.h>
#include <sys/resource.h>

namespace netcord::testing {

class FullDisk {
 public:
  FullDisk() {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previousSignal_ = ::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    rlimit none = previous_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previousSignal_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit previous_{};
  sighandler_t previousSignal_ = SIG_DFL;
};

}  // namespace netcord::testing

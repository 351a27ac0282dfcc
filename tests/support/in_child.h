#pragma once
// Runs a piece of a test in a child process, so that a test of something that used to block
// for ever (a read of a FIFO) fails instead of hanging the whole test binary. The child is
// stopped after `limitSeconds`, a limit that only a hang ever reaches.
//
//   EXPECT_EQ(testing::InChild([&] { return !Files::ReadAll(fifo, bytes); }), testing::ChildOutcome::True);

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace netcord::testing {

enum class ChildOutcome { True, False, Hung, Crashed };

inline ChildOutcome InChild(const std::function<bool()>& body, unsigned limitSeconds = 20) {
  const pid_t child = ::fork();
  if (child < 0) return ChildOutcome::Crashed;
  if (child == 0) {
    ::alarm(limitSeconds);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return ChildOutcome::Crashed;
  if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGALRM ? ChildOutcome::Hung : ChildOutcome::Crashed;
  return WEXITSTATUS(status) == 0 ? ChildOutcome::True : ChildOutcome::False;
}

}  // namespace netcord::testing

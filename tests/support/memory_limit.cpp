/*
 * Forks a child that runs setUp, may cap its address space at its current VmSize plus headroom,
 * arms an alarm and exits with body's result; the parent waits and turns the child's status into a
 * shell-style exit code. PeakResidentBytes reads this process's peak resident set from getrusage.
 */
#include "tests/support/memory_limit.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace testkit {
namespace {

long AddressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) return std::stol(line.substr(7)) * 1024;
  return 0;
}

}  // namespace

int ExitCodeWithHeadroom(const std::function<void()>& setUp, long headroom,
                         const std::function<int()>& body) {
  return ExitCodeWithin(setUp, headroom, 0, body);
}

int ExitCodeWithin(const std::function<void()>& setUp, long headroom, unsigned seconds,
                   const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    setUp();
    if (headroom > 0) {
      const auto limit = static_cast<rlim_t>(AddressSpaceInUse() + headroom);
      rlimit space{limit, limit};
      if (setrlimit(RLIMIT_AS, &space) != 0) _exit(125);
    }
    // The alarm's own action ends the child, whatever call it waits in.
    signal(SIGALRM, SIG_DFL);
    // alarm(0) arms nothing, so seconds 0 leaves the child untimed.
    alarm(seconds);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

long PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;  // kilobytes on Linux
}

}  // namespace testkit

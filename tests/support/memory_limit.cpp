#include "tests/support/memory_limit.h"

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
  const pid_t pid = fork();
  if (pid == 0) {
    setUp();
    const auto limit = static_cast<rlim_t>(AddressSpaceInUse() + headroom);
    rlimit space{limit, limit};
    if (setrlimit(RLIMIT_AS, &space) != 0) _exit(125);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace testkit

// What the save file tests share: a temporary working folder per test, byte patterns, and
// writes run in a child process, as another user or under a file size limit.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/save.h"
#include "tests/support/game_run.h"

namespace savetest {
namespace fs = std::filesystem;

// The unprivileged user and group that children run as (nobody, nogroup).
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

// Runs each test inside its own temporary working directory.
class SaveFileTest : public ::testing::Test {
 protected:
  std::vector<std::string> Entries(const std::string& folder = "") const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder.empty() ? dir_.path() : folder))
      names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  testkit::WorkDir dir_;
};

inline std::vector<unsigned char> Pattern(size_t count, unsigned char first = 0xA0) {
  std::vector<unsigned char> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(first + i);
  return bytes;
}

// Runs fn in a child process, optionally as an unprivileged user without supplementary
// groups (root ignores file modes) and with a file size limit; returns the child's exit
// code. A child still running after half a minute (a write that blocks) counts as failed.
inline int InChild(const std::function<void()>& fn, bool unprivileged,
                   rlim_t fileSizeLimit = RLIM_INFINITY) {
  pid_t pid = fork();
  if (pid == 0) {
    alarm(30);
    if (fileSizeLimit != RLIM_INFINITY) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{fileSizeLimit, fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (unprivileged && geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(kOtherGroup) != 0 || setuid(kOtherUser) != 0)
        _exit(3);
    }
    fn();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

inline std::vector<unsigned char> BytesOf(const SaveRecord& save) {
  std::vector<unsigned char> bytes(kSaveBytes);
  EncodeSaveRecord(save, bytes.data());
  return bytes;
}

inline ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace savetest

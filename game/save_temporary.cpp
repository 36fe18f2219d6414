// The save writer's temporaries: a name of its own for every write, created exclusively and
// locked while the write lives; a file left by a killed write is removed only once it is
// proved that nobody holds it.
#include "game/save_temporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Every temporary is named ".savedata.<pid>.<16 hex digits>.tmp". Earlier builds used the
// one name ".savedata.tmp" beside the save file, which a write they lost may have left.
constexpr char kPrefix[] = ".savedata.";
constexpr char kSuffix[] = ".tmp";
constexpr char kEarlierName[] = ".savedata.tmp";
constexpr size_t kRandomDigits = 16;
// Names are taken only by a writer that drew the same 64 bits; a few tries settle that.
constexpr int kAttempts = 8;

std::uint64_t RandomBits() {
  std::uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits)) return bits;
  // Before the system has entropy: the clock still varies, and O_EXCL settles a clash.
  static std::uint64_t count = 0;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
         (++count << 56);
}

std::string TemporaryName() {
  char name[64];
  std::snprintf(name, sizeof name, "%s%ld.%016llx%s", kPrefix, static_cast<long>(getpid()),
                static_cast<unsigned long long>(RandomBits()), kSuffix);
  return name;
}

bool AllDigits(const std::string& text, const char* digits) {
  return !text.empty() && text.find_first_not_of(digits) == std::string::npos;
}

// True only for names this game gives its temporaries; a player's file is never one.
bool IsTemporaryName(const std::string& name) {
  if (name == kEarlierName) return true;
  const size_t prefix = sizeof kPrefix - 1;
  const size_t suffix = sizeof kSuffix - 1;
  if (name.size() < prefix + 2 + kRandomDigits + suffix) return false;
  if (name.compare(0, prefix, kPrefix) != 0) return false;
  if (name.compare(name.size() - suffix, suffix, kSuffix) != 0) return false;
  const std::string middle = name.substr(prefix, name.size() - prefix - suffix);
  const size_t dot = middle.size() - kRandomDigits - 1;
  return middle[dot] == '.' && AllDigits(middle.substr(0, dot), "0123456789") &&
         AllDigits(middle.substr(dot + 1), "0123456789abcdef");
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes one file named as a temporary when it is a plain file that no writer holds: it is
// removed only while we hold its lock, and only while the name still leads to that file.
void RemoveIfStale(int folder, const char* name) {
  struct stat named;
  if (fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) return;
  const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat held;
  if (fstat(fd, &held) == 0 && SameFile(held, named) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named))
    unlinkat(folder, name, 0);
  close(fd);
}

}  // namespace

Temporary CreateTemporary(const std::string& folder, mode_t mode) {
  Temporary temp;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string path = folder + "/" + TemporaryName();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST || errno == EINTR) continue;
      return temp;
    }
    // Where the file system keeps no locks, no remover can prove the file stale either.
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // A remover that came upon the file before it was locked may have removed it; the
    // rename would then find no file, so another one is made.
    struct stat held, named;
    if (fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && SameFile(held, named)) {
      temp.fd = fd;
      temp.path = path;
      return temp;
    }
    close(fd);
  }
  return temp;
}

void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const int fd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    if (IsTemporaryName(entry->d_name)) RemoveIfStale(fd, entry->d_name);
  }
  closedir(dir);
}

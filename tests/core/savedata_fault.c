// Preloaded into the game by the save tests (LD_PRELOAD): the opening for reading, or the
// reading, of a file named "savedata" fails as on a failing disk or in a process out of
// descriptors or memory. Opening it for writing is never touched, so a write the game
// should not make still lands and shows.
//   SAVEDATA_OPEN_ERRNO=n   opens of savedata for reading fail with errno n
//   SAVEDATA_READ_ERRNO=n   reads of it fail with errno n
//   SAVEDATA_FAULTS=k       only the first k such calls fail (EINTR once, say)
//   SAVEDATA_READ_CHUNK=n   reads of it return at most n bytes
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int Setting(const char* name) {
  const char* value = getenv(name);
  return value != NULL ? atoi(value) : 0;
}

static int IsSavedata(const char* path) {
  const char* slash = strrchr(path, '/');
  return strcmp(slash != NULL ? slash + 1 : path, "savedata") == 0;
}

static int FdIsSavedata(int fd) {
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t length = readlink(link, path, sizeof path - 1);
  if (length <= 0) return 0;
  path[length] = 0;
  return IsSavedata(path);
}

// True when this call is to fail with error (non-zero), within SAVEDATA_FAULTS of its kind.
static int Fails(int error, atomic_int* failed) {
  if (error == 0) return 0;
  const int most = Setting("SAVEDATA_FAULTS");
  if (most > 0 && atomic_fetch_add(failed, 1) >= most) return 0;
  errno = error;
  return 1;
}

static atomic_int openFaults, readFaults;

static int OpenFails(const char* path, int flags) {
  return (flags & O_ACCMODE) == O_RDONLY && IsSavedata(path) &&
         Fails(Setting("SAVEDATA_OPEN_ERRNO"), &openFaults);
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static mode_t ModeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? (mode_t)va_arg(args, int) : 0;
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (OpenFails(path, flags)) return -1;
  return NEXT(open)(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (OpenFails(path, flags)) return -1;
  return NEXT(openat)(dir, path, flags, mode);
}

// The large-file names are the same calls on this system.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));
int openat64(int dir, const char* path, int flags, ...) __attribute__((alias("openat")));

ssize_t read(int fd, void* buffer, size_t count) {
  const int error = Setting("SAVEDATA_READ_ERRNO");
  const int chunk = Setting("SAVEDATA_READ_CHUNK");
  if ((error != 0 || chunk > 0) && FdIsSavedata(fd)) {
    if (Fails(error, &readFaults)) return -1;
    if (chunk > 0 && count > (size_t)chunk) count = (size_t)chunk;
  }
  return NEXT(read)(fd, buffer, count);
}

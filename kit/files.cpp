// The kit's data files opened so that no load can wait: a FIFO or a device in a picture's
// or a sound's place is refused at its open, and what was opened is what is read.
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "kit/internal.h"

namespace kit {

SDL_RWops* OpenDataFile(const std::string& path) {
  // Opening a FIFO to read waits for a writer, and no signal ends that wait; without
  // blocking it opens at once and is then refused as no regular file.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat file;
  std::FILE* stream = nullptr;
  if (fstat(fd, &file) == 0 && S_ISREG(file.st_mode)) stream = fdopen(fd, "rb");
  if (stream == nullptr) {
    close(fd);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromFP(stream, SDL_TRUE);
  if (rw == nullptr) std::fclose(stream);
  return rw;
}

}  // namespace kit

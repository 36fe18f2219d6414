// The claim on the game folder: an exclusive lock on the folder itself, so no file is made
// for it, and the kernel drops it whichever way the process ends, a kill included.
#include "game/single_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/kit.h"

namespace {

// The folder's path for the line on standard error, kept to one line whatever it holds.
std::string ShownFolder() {
  char* path = getcwd(nullptr, 0);
  if (path == nullptr) return "this folder";
  std::string shown = path;
  std::free(path);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return shown;
}

}  // namespace

bool ClaimGameFolder() {
  const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return true;
  if (flock(folder, LOCK_EX | LOCK_NB) == 0) return true;  // held open until the process ends
  const int error = errno;
  close(folder);
  // A file system without locks cannot tell; the game runs as it always has there.
  if (error != EWOULDBLOCK) return true;
  std::fprintf(stderr, "the game is already running in %s; close it before starting it again\n",
               ShownFolder().c_str());
  std::fflush(stderr);
  ShowMessageBox(u"The game is already running. Close it before starting it again.");
  return false;
}

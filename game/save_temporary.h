// The save writer's temporaries: every write has a file of its own beside the save file,
// locked for as long as that write lives, so no writer ever removes or renames another's.
#pragma once

#include <sys/types.h>

#include <string>

// A new temporary of a name no other writer uses, in folder, open for writing and locked
// until fd is closed; keep fd open until the file has been renamed into place.
struct Temporary {
  int fd = -1;  // -1 when no file could be made
  std::string path;
};
Temporary CreateTemporary(const std::string& folder, mode_t mode);

// Removes from folder what killed writes left: only files named as this game's temporaries,
// plain files that no living writer holds.
void RemoveStaleTemporaries(const std::string& folder);

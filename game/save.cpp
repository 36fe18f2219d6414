// The save file: the record's byte image, read at start-up and written whole, safely
// replaced so that a failed write never leaves a damaged file.
#include "game/save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/save_temporary.h"

namespace {

constexpr char kSaveFileName[] = "savedata";

std::int32_t* SlotPointer(SaveRecord& save, int slot) {
  if (slot == 0) return &save.header;
  if (slot >= 1 && slot <= 5) return &save.unused1[slot - 1];
  switch (slot) {
    case 6: return &save.totalWordsFound;
    case 7: return &save.bestCombo;
    case 8: return &save.musicLevel;
    case 9: return &save.effectsLevel;
    case 10: return &save.fullScreen;
    case 11: return &save.unused11;
    default: break;
  }
  if (slot >= 12 && slot <= 27) return &save.bestScores[(slot - 12) / 8][(slot - 12) % 8];
  if (slot >= 28 && slot <= 31) return &save.unused28[slot - 28];
  return nullptr;
}

// The kernel's own limit on symbolic links followed in one lookup.
constexpr int kMaxLinks = 40;

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where the bytes really go, so that replacing the file by rename keeps every link on the
// way: the system's own resolution of the name or, when nothing is there yet, the name that
// the last link points to, in its real folder. False when no file can be there (a loop of
// links, a missing folder).
bool ResolveTarget(const std::string& name, std::string& target) {
  char resolved[PATH_MAX];
  if (realpath(name.c_str(), resolved) != nullptr) {
    target = resolved;
    return true;
  }
  if (errno != ENOENT) return false;
  std::string path = name;
  for (int links = 0;; ++links) {
    char buffer[PATH_MAX];
    ssize_t length = readlink(path.c_str(), buffer, sizeof buffer - 1);
    if (length < 0) break;
    if (links == kMaxLinks) return false;
    buffer[length] = 0;
    const std::string link(buffer);
    // A relative link is relative to the folder the link lies in.
    const bool inFolder = link[0] != '/' && path.find('/') != std::string::npos;
    path = inFolder ? FolderOf(path) + "/" + link : link;
  }
  if (errno != ENOENT) return false;
  const std::string base = BaseOf(path);
  if (base.empty() || base == "." || base == "..") return false;
  if (realpath(FolderOf(path).c_str(), resolved) == nullptr) return false;
  target = std::string(resolved) + (resolved[1] == 0 ? "" : "/") + base;
  return true;
}

bool WriteAll(int fd, const unsigned char* bytes, size_t count, off_t offset) {
  while (count > 0) {
    ssize_t written = pwrite(fd, bytes, count, offset);
    if (written <= 0) return false;
    bytes += written;
    offset += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

// Writes over the file's own bytes, never emptying it first: a kill midway leaves the old
// record or the new one, and a write that fails leaves the old one.
void WriteInPlace(int fd, const unsigned char bytes[kSaveBytes]) {
  struct stat file;
  if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) return;
  if (WriteAll(fd, bytes, kSaveBytes, 0) && ftruncate(fd, kSaveBytes) == 0) fsync(fd);
}

enum class Replaced { kDone, kFailed, kNotPossible };

// Writes the record into a temporary of this write's own beside the target and renames it
// over, so that a full disk, a crash or another writer midway never leaves a truncated save
// file behind. The new file gets the old one's owner, group and mode; when no such file can
// be made, nothing has been written yet.
Replaced ReplaceByRename(const std::string& target, const unsigned char bytes[kSaveBytes],
                         const struct stat* existing) {
  const std::string folder = FolderOf(target);
  RemoveStaleTemporaries(folder);
  const Temporary temp = CreateTemporary(folder, existing != nullptr ? 0600 : 0666);
  if (temp.fd < 0) return Replaced::kNotPossible;
  if (existing != nullptr) {
    if (fchown(temp.fd, existing->st_uid, existing->st_gid) != 0) {
      unlink(temp.path.c_str());
      close(temp.fd);
      return Replaced::kNotPossible;
    }
    // A mode that cannot be set is no reason to lose the save.
    fchmod(temp.fd, existing->st_mode & 07777);
  }
  // The file stays open, and so locked, until it is renamed: no remover can take it away
  // before. fsync has reported any failed write, so the close after it can add nothing.
  bool ok = WriteAll(temp.fd, bytes, kSaveBytes, 0) && fsync(temp.fd) == 0 &&
            rename(temp.path.c_str(), target.c_str()) == 0;
  if (!ok) unlink(temp.path.c_str());
  close(temp.fd);
  return ok ? Replaced::kDone : Replaced::kFailed;
}

// Writes the record where "savedata" leads, only ever into a regular file or a new one:
// a device, FIFO, socket or folder there is left alone. The player's file keeps its inode
// when it has other links or when its owner could not be kept by a new file.
void WriteRecordFile(const SaveRecord& save) {
  unsigned char bytes[kSaveBytes];
  EncodeSaveRecord(save, bytes);
  std::string target;
  if (!ResolveTarget(kSaveFileName, target)) return;

  struct stat existing;
  if (lstat(target.c_str(), &existing) != 0) {
    if (errno != ENOENT) return;
    if (ReplaceByRename(target, bytes, nullptr) != Replaced::kNotPossible) return;
    int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return;
    WriteInPlace(fd, bytes);
    close(fd);
    return;
  }
  if (!S_ISREG(existing.st_mode)) return;
  // Only a file that can be opened for writing is written; a read-only one stays.
  int fd = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  if (existing.st_nlink > 1 || ReplaceByRename(target, bytes, &existing) == Replaced::kNotPossible)
    WriteInPlace(fd, bytes);
  close(fd);
}

enum class FileRead { kRead, kMissing, kUnreadable };

FileRead Unreadable(std::string& reason, const char* why) {
  reason = why;
  return FileRead::kUnreadable;
}

// Reads the first 128 bytes of "savedata" (fewer when the file is shorter). kMissing only
// when no file is there; kUnreadable, with the reason, for one that exists but cannot be
// read or is no regular file. A FIFO or device is not even opened: that may wait or act.
FileRead ReadRecordFile(unsigned char bytes[kSaveBytes], int& count, std::string& reason) {
  constexpr char kNotRegular[] = "not a regular file";
  count = 0;
  struct stat file;
  if (stat(kSaveFileName, &file) != 0)
    return errno == ENOENT ? FileRead::kMissing : Unreadable(reason, std::strerror(errno));
  if (!S_ISREG(file.st_mode)) return Unreadable(reason, kNotRegular);
  int fd;
  do {
    fd = open(kSaveFileName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno == ENOENT ? FileRead::kMissing : Unreadable(reason, std::strerror(errno));
  FileRead result = FileRead::kRead;
  // What was opened need not be what stat saw a moment before.
  if (fstat(fd, &file) != 0) {
    result = Unreadable(reason, std::strerror(errno));
  } else if (!S_ISREG(file.st_mode)) {
    result = Unreadable(reason, kNotRegular);
  }
  while (result == FileRead::kRead && count < kSaveBytes) {
    const ssize_t got = read(fd, bytes + count, static_cast<size_t>(kSaveBytes - count));
    if (got == 0) break;
    if (got > 0) {
      count += static_cast<int>(got);
    } else if (errno != EINTR) {
      result = Unreadable(reason, std::strerror(errno));
    }
  }
  close(fd);
  return result;
}

}  // namespace

std::int32_t& SaveSlot(SaveRecord& save, int slot) {
  std::int32_t* p = SlotPointer(save, slot);
  return p != nullptr ? *p : save.unused11;  // callers pass 0-31; never index out of the record
}

std::int32_t SaveSlot(const SaveRecord& save, int slot) {
  return SaveSlot(const_cast<SaveRecord&>(save), slot);
}

SaveRecord DefaultSaveRecord() {
  SaveRecord save;
  std::memset(&save, 0, sizeof save);
  save.header = 1;
  save.musicLevel = 9;
  save.effectsLevel = 7;
  return save;
}

void EncodeSaveRecord(const SaveRecord& save, unsigned char bytes[kSaveBytes]) {
  for (int slot = 0; slot < kSaveSlots; ++slot) {
    auto value = static_cast<std::uint32_t>(SaveSlot(save, slot));
    for (int i = 0; i < 4; ++i) bytes[4 * slot + i] = static_cast<unsigned char>(value >> (8 * i));
  }
}

void DecodeSaveRecord(const unsigned char* bytes, int count, SaveRecord& save) {
  // Bytes replace the record's bytes from the first onwards, so a short file keeps the
  // rest of the record as it was, down to the byte.
  unsigned char image[kSaveBytes];
  EncodeSaveRecord(save, image);
  if (count > kSaveBytes) count = kSaveBytes;
  if (count > 0) std::memcpy(image, bytes, static_cast<size_t>(count));
  for (int slot = 0; slot < kSaveSlots; ++slot) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | image[4 * slot + i];
    SaveSlot(save, slot) = static_cast<std::int32_t>(value);
  }
}

bool LoadSaveFile(SaveRecord& save) {
  save = DefaultSaveRecord();
  unsigned char bytes[kSaveBytes];
  int count = 0;
  std::string reason;
  switch (ReadRecordFile(bytes, count, reason)) {
    case FileRead::kRead:
      DecodeSaveRecord(bytes, count, save);
      return true;
    case FileRead::kMissing:
      WriteRecordFile(save);
      return true;
    case FileRead::kUnreadable:
      break;
  }
  // Writing now or later would replace the player's records with the defaults.
  std::fprintf(stderr, "cannot read savedata (%s): the game starts from the default records "
               "and saves nothing in this run\n", reason.c_str());
  std::fflush(stderr);
  return false;
}

void WriteSaveFile(const SaveRecord& save) { WriteRecordFile(save); }

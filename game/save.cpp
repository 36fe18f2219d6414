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

// The one temporary name beside the target; it can never be the target's own name.
std::string TemporaryFor(const std::string& target) {
  return FolderOf(target) + "/." + BaseOf(target) + ".tmp";
}

// Writes the record beside the target and renames it over, so that a full disk or a crash
// midway never leaves a truncated save file behind. The new file gets the old one's owner,
// group and mode; when no such file can be made, nothing has been written yet.
Replaced ReplaceByRename(const std::string& target, const unsigned char bytes[kSaveBytes],
                         const struct stat* existing) {
  const std::string temp = TemporaryFor(target);
  // What a killed write left behind is ours to remove; anything but a plain file is not.
  struct stat stale;
  if (lstat(temp.c_str(), &stale) == 0 && S_ISREG(stale.st_mode)) unlink(temp.c_str());
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                existing != nullptr ? 0600 : 0666);
  if (fd < 0) return Replaced::kNotPossible;
  if (existing != nullptr) {
    if (fchown(fd, existing->st_uid, existing->st_gid) != 0) {
      close(fd);
      unlink(temp.c_str());
      return Replaced::kNotPossible;
    }
    // A mode that cannot be set is no reason to lose the save.
    fchmod(fd, existing->st_mode & 07777);
  }
  bool ok = WriteAll(fd, bytes, kSaveBytes, 0) && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  if (ok && rename(temp.c_str(), target.c_str()) == 0) return Replaced::kDone;
  unlink(temp.c_str());
  return Replaced::kFailed;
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

void LoadSaveFile(SaveRecord& save) {
  save = DefaultSaveRecord();
  // Opening a FIFO to read waits for a writer and would hold up the start for good, so one
  // counts as a file that cannot be read; the writer then leaves it alone.
  struct stat target;
  if (stat(kSaveFileName, &target) == 0 && S_ISFIFO(target.st_mode)) {
    WriteRecordFile(save);
    return;
  }
  std::FILE* probe = std::fopen(kSaveFileName, "r");
  if (probe != nullptr) {
    std::fclose(probe);
    std::FILE* file = std::fopen(kSaveFileName, "rb");
    if (file != nullptr) {
      unsigned char bytes[kSaveBytes];
      size_t count = std::fread(bytes, 1, kSaveBytes, file);
      std::fclose(file);
      DecodeSaveRecord(bytes, static_cast<int>(count), save);
    }
    return;
  }
  WriteRecordFile(save);
}

void WriteSaveFile(const SaveRecord& save) { WriteRecordFile(save); }

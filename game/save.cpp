// The save file: the record's byte image, read at start-up and written whole, safely
// replaced so that a failed write never leaves a damaged file.
#include "game/save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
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

// Where the bytes really go: the target of a symbolic link, so that replacing the file
// by rename keeps the link.
std::string ResolveTarget(const std::string& name) {
  std::string path = name;
  for (int depth = 0; depth < 16; ++depth) {
    char buffer[PATH_MAX];
    ssize_t length = readlink(path.c_str(), buffer, sizeof buffer - 1);
    if (length < 0) break;
    buffer[length] = 0;
    std::string link(buffer);
    if (link.empty() || link[0] == '/') {
      path = link;
    } else {
      size_t slash = path.rfind('/');
      path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
    }
  }
  return path;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, const unsigned char* bytes, size_t count) {
  while (count > 0) {
    ssize_t written = write(fd, bytes, count);
    if (written < 0) return false;
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

// For a writable file in a folder where no new file can be made: written where it lies.
void WriteInPlace(const std::string& path, const unsigned char bytes[kSaveBytes]) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(bytes, 1, kSaveBytes, file);
  std::fclose(file);
}

// Writes the record beside the target and renames it over, so that a full disk or a crash
// midway never leaves a truncated save file behind.
void WriteRecordFile(const SaveRecord& save) {
  unsigned char bytes[kSaveBytes];
  EncodeSaveRecord(save, bytes);
  const std::string target = ResolveTarget(kSaveFileName);

  struct stat existing;
  const bool exists = stat(target.c_str(), &existing) == 0;
  if (exists) {
    // Only a file that could be opened for writing is replaced; a read-only one stays.
    int probe = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (probe < 0) return;
    close(probe);
  }

  std::string temp = FolderOf(target) + "/.savedata.XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    WriteInPlace(target, bytes);
    return;
  }
  mode_t mode = 0666;
  if (exists) {
    mode = existing.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode &= ~mask;
  }
  // A mode that cannot be set is no reason to lose the save.
  if (fchmod(fd, mode) != 0) mode = 0;
  bool ok = WriteAll(fd, bytes, kSaveBytes) && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  if (!ok || rename(temp.c_str(), target.c_str()) != 0) unlink(temp.c_str());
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

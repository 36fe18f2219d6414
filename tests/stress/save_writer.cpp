// The save writer on its own, for the stress loops (save_kill_loop.sh, save_race_loop.sh):
// writes records until it is killed, or reads the save file over and over as a player's
// game starting at that moment would.
//   save_writer              writes two records that differ in every byte, in turn, in the
//                            working folder for ever; says "writing" once begun
//   save_writer --fill B     the same with one record whose every byte is B (1-255)
//   save_writer --once       one write
//   save_writer --records DIR   the two records' bytes, as DIR/a and DIR/b
//   save_writer --read N     reads savedata N times and counts what each read found
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/save.h"

namespace {

SaveRecord Filled(std::uint32_t byte) {
  SaveRecord save = DefaultSaveRecord();
  for (int slot = 0; slot < kSaveSlots; ++slot) SaveSlot(save, slot) = static_cast<std::int32_t>(byte * 0x01010101u);
  return save;
}

bool WriteBytes(const std::string& path, const SaveRecord& save) {
  unsigned char bytes[kSaveBytes];
  EncodeSaveRecord(save, bytes);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(bytes, 1, kSaveBytes, file) == kSaveBytes;
  return std::fclose(file) == 0 && ok;
}

[[noreturn]] void WriteForEver(const SaveRecord& first, const SaveRecord& second) {
  WriteSaveFile(first);
  std::printf("writing\n");
  std::fflush(stdout);
  for (unsigned i = 1;; ++i) WriteSaveFile(i % 2 == 0 ? first : second);
}

// Every record the writers write has one byte value throughout, so a read is whole when it
// holds 128 equal bytes; anything else of 128 bytes is torn.
int CountReads(long reads) {
  long whole = 0, empty = 0, shortRead = 0, torn = 0, missing = 0, failed = 0;
  for (long i = 0; i < reads; ++i) {
    const int fd = open("savedata", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      ++(errno == ENOENT ? missing : failed);
      continue;
    }
    unsigned char bytes[kSaveBytes + 1];
    ssize_t count = 0;
    for (ssize_t got = 1; got > 0 && count < kSaveBytes + 1; count += got)
      got = std::max<ssize_t>(read(fd, bytes + count, sizeof bytes - count), 0);
    close(fd);
    if (count == 0) {
      ++empty;
    } else if (count < kSaveBytes) {
      ++shortRead;
    } else if (count > kSaveBytes ||
               !std::all_of(bytes, bytes + kSaveBytes, [&](unsigned char b) { return b == bytes[0]; })) {
      ++torn;
    } else {
      ++whole;
    }
  }
  std::printf("reads %ld: whole %ld, empty %ld, short %ld, torn %ld, missing %ld, failed %ld\n",
              reads, whole, empty, shortRead, torn, missing, failed);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const SaveRecord records[2] = {Filled(0x5A), Filled(0xA5)};
  if (argc == 3 && std::strcmp(argv[1], "--records") == 0) {
    const std::string dir = argv[2];
    return WriteBytes(dir + "/a", records[0]) && WriteBytes(dir + "/b", records[1]) ? 0 : 1;
  }
  if (argc == 2 && std::strcmp(argv[1], "--once") == 0) {
    WriteSaveFile(records[0]);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--fill") == 0) {
    const long byte = std::strtol(argv[2], nullptr, 0);
    if (byte >= 1 && byte <= 255) WriteForEver(Filled(byte), Filled(byte));
  }
  if (argc == 3 && std::strcmp(argv[1], "--read") == 0) {
    const long reads = std::strtol(argv[2], nullptr, 10);
    if (reads > 0) return CountReads(reads);
  }
  if (argc != 1) {
    std::fprintf(stderr, "usage: save_writer [--once | --fill B | --records DIR | --read N]\n");
    return 2;
  }
  WriteForEver(records[0], records[1]);
}

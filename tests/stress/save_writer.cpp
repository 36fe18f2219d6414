// The save writer on its own, for the kill loop (save_kill_loop.sh): writes two records
// that differ in every byte, in turn, until it is killed.
//   save_writer            writes in the working folder for ever; says "writing" once begun
//   save_writer --once     one write
//   save_writer --records DIR   the two records' bytes, as DIR/a and DIR/b
#include <cstdio>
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
  if (argc != 1) {
    std::fprintf(stderr, "usage: save_writer [--once | --records DIR]\n");
    return 2;
  }
  WriteSaveFile(records[0]);
  std::printf("writing\n");
  std::fflush(stdout);
  for (unsigned i = 1;; ++i) WriteSaveFile(records[i % 2]);
}

/*
 * Makes the files that crafted-load tests put in an asset's place, and tries a load in a forked
 * child through ExitCodeWithin, with 60 seconds and address-space headroom.
 */
#include "tests/support/crafted_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <utility>

#include "tests/support/game_run.h"
#include "tests/support/memory_limit.h"

namespace testkit {

MakeFile WithBytes(std::vector<unsigned char> bytes) {
  return [bytes = std::move(bytes)](const std::string& path) { WriteBytes(path, bytes); };
}

MakeFile Fifo() {
  return [](const std::string& path) { mkfifo(path.c_str(), 0644); };
}

MakeFile LinkToZeroDevice() {
  return [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); };
}

int TryCraftedLoad(const std::function<void()>& setUp, const std::function<int()>& load) {
#if defined(__SANITIZE_ADDRESS__)
  const long headroom = 0;  // AddressSanitizer reserves more address space than a limit would leave
#else
  const long headroom = 512L << 20;
#endif
  return ExitCodeWithin(setUp, headroom, 60, [&] {
    const long before = PeakResidentBytes();
    if (load() != -1) return 4;
    // Growth of the child's peak resident set from just before load must stay under 32 MB; 32L <<
    // 20 is 33554432 bytes.
    return PeakResidentBytes() - before < (32L << 20) ? 0 : 3;
  });
}

}  // namespace testkit

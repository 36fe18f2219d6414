// The clock: milliseconds since the system started, cut to 31 bits like the game expects;
// the headless backend keeps a virtual clock instead.
#include <time.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "kit/internal.h"
#include "kit/kit.h"
#include "kit/platform.h"

int GetNowCount(int) {
  if (kit::Headless()) return static_cast<int>(kit::VirtualNow());
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                           static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<int>(ms & 0x7FFFFFFFu);
}

void Sleep(unsigned long milliseconds) {
  kit::Event("sleep " + std::to_string(milliseconds));
  if (kit::Headless()) {
    kit::VirtualSleep(milliseconds);
    return;
  }
  timespec left{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

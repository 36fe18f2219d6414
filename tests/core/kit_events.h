// The kit started headless inside the test program, and its event log read back.
// The kit reads its settings once per process: a suite that started it earlier keeps its
// own KIT_EVENTS file, and this helper then reads that file.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "tests/support/game_run.h"

namespace corekit {

inline void StartHeadlessKit() {
  static bool started = false;
  if (started) return;
  started = true;
  static testkit::TempDir dir;
  static const std::string events = dir / "events.txt";
  if (const char* set = std::getenv("KIT_EVENTS"); set == nullptr || *set == '\0')
    setenv("KIT_EVENTS", events.c_str(), 1);
  setenv("KIT_BACKEND", "headless", 1);
  unsetenv("KIT_SCRIPT");
  unsetenv("KIT_FAIL");
  DxLib_Init();
}

// Every line of the event log so far, without its pass number.
inline std::vector<std::string> AllEvents() {
  std::vector<std::string> lines;
  const char* path = std::getenv("KIT_EVENTS");
  if (path == nullptr) return lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const size_t space = line.find(' ');
    lines.push_back(space == std::string::npos ? line : line.substr(space + 1));
  }
  return lines;
}

// The events logged after a mark taken with Mark().
class EventLog {
 public:
  EventLog() {
    StartHeadlessKit();
    Mark();
  }
  void Mark() { seen_ = AllEvents().size(); }
  std::vector<std::string> Since() const {
    auto all = AllEvents();
    return std::vector<std::string>(all.begin() + static_cast<long>(seen_), all.end());
  }

 private:
  size_t seen_ = 0;
};

}  // namespace corekit

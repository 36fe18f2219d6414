// The kit started headless inside the test program, and its event log read back. The kit
// reads its settings once per process, on its first call: this environment sets them
// before any test runs and is the only place that does, so every test reads one log
// whatever order the tests run in.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "tests/support/game_run.h"

namespace corekit {

class HeadlessKit : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("KIT_BACKEND", "headless", 1);
    setenv("KIT_EVENTS", Path().c_str(), 1);
    unsetenv("KIT_SCRIPT");
    unsetenv("KIT_FAIL");
    ASSERT_EQ(DxLib_Init(), 0);
  }
  // The event log's file, in a folder of its own for the whole run.
  static const std::string& Path() {
    static testkit::TempDir dir;
    static const std::string path = dir / "events.txt";
    return path;
  }
};

inline ::testing::Environment* const kHeadlessKit =
    ::testing::AddGlobalTestEnvironment(new HeadlessKit);

// Every line of the event log so far, without its pass number.
inline std::vector<std::string> AllEvents() {
  std::vector<std::string> lines;
  std::ifstream in(HeadlessKit::Path());
  for (std::string line; std::getline(in, line);) {
    const size_t space = line.find(' ');
    lines.push_back(space == std::string::npos ? line : line.substr(space + 1));
  }
  return lines;
}

// The events logged after a mark taken with Mark() (at construction first).
class EventLog {
 public:
  EventLog() { Mark(); }
  void Mark() { seen_ = AllEvents().size(); }
  std::vector<std::string> Since() const {
    auto all = AllEvents();
    return std::vector<std::string>(all.begin() + static_cast<long>(seen_), all.end());
  }
  // The texts of the debug lines (printfDx) since the mark.
  std::vector<std::string> DebugTextsSince() const {
    std::vector<std::string> texts;
    for (const std::string& line : Since())
      if (line.rfind("debug ", 0) == 0) texts.push_back(line.substr(6));
    return texts;
  }

 private:
  size_t seen_ = 0;
};

}  // namespace corekit

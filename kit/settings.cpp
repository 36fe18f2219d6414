// The run's settings and bookkeeping, whichever backend runs: KIT_BACKEND and the choice
// of backend, KIT_FAIL, the KIT_EVENTS log, and the counting of passes and flips.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "kit/internal.h"

namespace kit {
namespace {

struct Settings {
  bool ready = false;
  Backend* backend = nullptr;
  std::FILE* events = nullptr;
  bool failInit = false;
  int failFlip = 0;
  int failClear = 0;
};

struct Run {
  int pass = 0;
  int flipsInPass = 0;
  std::int64_t flips = 0;
};

Settings& S() {
  static Settings settings;
  return settings;
}

Run& R() {
  static Run run;
  return run;
}

void ReadFail(const std::string& text, Settings& s) {
  std::stringstream list(text);
  for (std::string item; std::getline(list, item, ',');) {
    std::int64_t n = 0;
    const size_t colon = item.find(':');
    const std::string what = item.substr(0, colon);
    if (item == "init") {
      s.failInit = true;
    } else if (colon != std::string::npos && (what == "flip" || what == "clear") &&
               ParseWhole(item.substr(colon + 1), n) && n >= 1 && n <= 0x7FFFFFFF) {
      (what == "flip" ? s.failFlip : s.failClear) = static_cast<int>(n);
    } else {
      StopForSetting("KIT_FAIL: \"" + item + "\" is not init, flip:N or clear:N");
    }
  }
}

}  // namespace

[[noreturn]] void StopForSetting(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::_Exit(2);
}

bool ParseWhole(const std::string& text, std::int64_t& value) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

void EnsureSettings() {
  Settings& s = S();
  if (s.ready) return;
  s.ready = true;
  const char* backend = std::getenv("KIT_BACKEND");
  const bool headless = backend != nullptr && std::string(backend) == "headless";
  if (backend != nullptr && !headless && *backend != '\0' && std::string(backend) != "sdl")
    StopForSetting(std::string("KIT_BACKEND: \"") + backend + "\" is neither headless nor sdl");
  if (const char* fail = std::getenv("KIT_FAIL"); fail != nullptr && *fail != '\0')
    ReadFail(fail, s);
  s.backend = headless ? &HeadlessBackend() : &DesktopBackend();
  // The event log is opened last, so that a bad setting leaves no file behind.
  if (const char* path = std::getenv("KIT_EVENTS"); path != nullptr && *path != '\0') {
    s.events = std::fopen(path, "w");
    if (s.events == nullptr) StopForSetting(std::string("KIT_EVENTS: cannot write ") + path);
  }
}

Backend& TheBackend() {
  EnsureSettings();
  return *S().backend;
}

int CurrentPass() {
  return R().pass;
}

void Event(const std::string& text) {
  EnsureSettings();
  if (S().events == nullptr) return;
  std::fprintf(S().events, "%d %s\n", R().pass, text.c_str());
  std::fflush(S().events);  // a test may read it while the game still runs, or after a crash
}

void BeginPass() {
  ++R().pass;
  R().flipsInPass = 0;
}

int FlipsInPass() {
  return R().flipsInPass;
}

std::int64_t Flips() {
  return R().flips;
}

void CountFlip() {
  ++R().flipsInPass;
  ++R().flips;
}

bool FailInit() {
  EnsureSettings();
  return S().failInit;
}

bool FailFlipNow() {
  const int n = S().failFlip;
  if (n == 0) return false;
  const Run& r = R();
  // The loop test before pass 1 is the first flip of all; before pass N it follows the
  // end-of-pass flip of pass N - 1.
  if (n == 1) return r.pass == 0 && r.flipsInPass == 0;
  return r.pass == n - 1 && r.flipsInPass == 1;
}

bool FailClearNow() {
  return S().failClear != 0 && R().pass == S().failClear;
}

}  // namespace kit

// The headless backend's settings and bookkeeping: the KIT_* environment, the key script,
// the event log, pass and flip counting, the virtual clock and the PNG shots.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "kit/internal.h"
#include "kit/platform.h"

namespace kit {
namespace {

// Without a "close" the headless window closes before this pass.
constexpr int kLastPass = 1000000;
// A key script is a few lines a pass at most; anything larger is not one.
constexpr size_t kMaxScriptBytes = 64 << 20;
// The virtual clock starts within 0 ... 2^62, so that adding flips and sleeps never overflows.
constexpr std::int64_t kMaxClockStart = std::int64_t{1} << 62;

struct Settings {
  bool ready = false;
  bool headless = false;
  Script script;
  int closeAt = kLastPass;
  std::vector<int> shots;
  std::string framesDir;
  std::FILE* events = nullptr;
  std::int64_t clockStart = 0;
  int refreshHz = 60;
  bool failInit = false;
  int failFlip = 0;
  int failClear = 0;
};

struct Run {
  int pass = 0;
  int flipsInPass = 0;
  std::int64_t flips = 0;
  std::int64_t slept = 0;
};

Settings& S() {
  static Settings settings;
  return settings;
}

Run& R() {
  static Run run;
  return run;
}

// SIGTERM or SIGINT asks a headless run to end as a closed window would.
volatile std::sig_atomic_t stopAsked = 0;

extern "C" void AskToStop(int) {
  stopAsked = 1;
}

// Only signals left at their default are taken: one ignored by whoever started the run
// stays ignored. SDL installs its own handlers only where none is set, so it leaves these.
void CatchStopSignals() {
  struct sigaction ask {};
  ask.sa_handler = AskToStop;
  sigemptyset(&ask.sa_mask);
  ask.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT}) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
      sigaction(sig, &ask, nullptr);
  }
}

[[noreturn]] void Stop(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::_Exit(2);
}

bool ParseInt(const std::string& text, std::int64_t& value) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// "N" or "N-M" with 1 <= N <= M.
bool ParsePasses(const std::string& text, int& from, int& to) {
  const size_t dash = text.find('-');
  std::int64_t a = 0, b = 0;
  if (dash == std::string::npos) {
    if (!ParseInt(text, a)) return false;
    b = a;
  } else if (!ParseInt(text.substr(0, dash), a) || !ParseInt(text.substr(dash + 1), b)) {
    return false;
  }
  if (text[0] == '+' || a < 1 || b < a || b > 0x7FFFFFFF) return false;
  from = static_cast<int>(a);
  to = static_cast<int>(b);
  return true;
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
               ParseInt(item.substr(colon + 1), n) && n >= 1 && n <= 0x7FFFFFFF) {
      (what == "flip" ? s.failFlip : s.failClear) = static_cast<int>(n);
    } else {
      Stop("KIT_FAIL: \"" + item + "\" is not init, flip:N or clear:N");
    }
  }
}

void ReadScript(const char* path, Settings& s) {
  // A folder would read as an empty script, a device without end.
  struct stat file;
  if (stat(path, &file) == 0 && !S_ISREG(file.st_mode))
    Stop(std::string("KIT_SCRIPT: not a regular file: ") + path);
  std::ifstream in(path, std::ios::binary);
  if (!in) Stop(std::string("KIT_SCRIPT: cannot read ") + path);
  std::string text;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes)
      Stop(std::string("KIT_SCRIPT: larger than ") + std::to_string(kMaxScriptBytes >> 20) +
           " MB: " + path);
  }
  s.script = ParseScript(text, !s.framesDir.empty());
  if (!s.script.error.empty()) Stop(std::string("KIT_SCRIPT ") + path + ":" + s.script.error);
  for (const ScriptStep& step : s.script.steps) {
    if (step.kind == ScriptStep::kShot && access(s.framesDir.c_str(), W_OK) != 0)
      Stop(std::string("KIT_SCRIPT ") + path + ":" + std::to_string(step.line) +
           ": KIT_FRAMES is not a folder that can be written: " + s.framesDir);
    if (step.kind == ScriptStep::kClose) {
      s.closeAt = std::min(s.closeAt, step.from);
    } else if (step.kind == ScriptStep::kShot) {
      s.shots.push_back(step.from);
    }
  }
}

}  // namespace

int ScriptKeyCode(const std::string& name) {
  static const std::map<std::string, int> named = {
      {"ESC", KEY_ESC},   {"RETURN", KEY_RETURN}, {"SPACE", KEY_SPACE}, {"UP", KEY_UP},
      {"LEFT", KEY_LEFT}, {"RIGHT", KEY_RIGHT},   {"DOWN", KEY_DOWN},
  };
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return KEY_LETTERS[name[0] - 'A'];
  auto it = named.find(name);
  return it == named.end() ? 0 : it->second;
}

Script ParseScript(const std::string& text, bool framesSet) {
  Script script;
  std::stringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    std::string content = line.substr(0, line.find('#'));
    if (!content.empty() && content.back() == '\r') content.pop_back();
    std::stringstream words(content);
    std::vector<std::string> tokens;
    for (std::string word; words >> word;) tokens.push_back(word);
    if (tokens.empty()) continue;

    auto fail = [&](const std::string& why) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      script.error = std::to_string(number) + ": " + why + ": \"" + line + "\"";
    };
    ScriptStep step;
    step.line = number;
    if (!ParsePasses(tokens[0], step.from, step.to)) {
      fail("\"" + tokens[0] + "\" is not a pass N or a range N-M with 1 <= N <= M");
      return script;
    }
    if (tokens.size() == 1) {
      fail("nothing to do in that pass (keys, shot or close)");
      return script;
    }
    const std::string& what = tokens[1];
    if (what == "shot" || what == "close") {
      if (tokens.size() != 2 || step.from != step.to) {
        fail("\"" + what + "\" takes one pass and stands alone");
        return script;
      }
      if (what == "shot" && !framesSet) {
        fail("\"shot\" needs KIT_FRAMES");
        return script;
      }
      step.kind = what == "shot" ? ScriptStep::kShot : ScriptStep::kClose;
    } else {
      for (size_t i = 1; i < tokens.size(); ++i) {
        const int code = ScriptKeyCode(tokens[i]);
        if (code == 0) {
          fail("unknown key \"" + tokens[i] + "\" (keys: ESC RETURN SPACE UP DOWN LEFT RIGHT A-Z)");
          return script;
        }
        step.keys.push_back(code);
      }
    }
    script.steps.push_back(std::move(step));
  }
  return script;
}

void EnsureSettings() {
  Settings& s = S();
  if (s.ready) return;
  s.ready = true;
  const char* backend = std::getenv("KIT_BACKEND");
  s.headless = backend != nullptr && std::string(backend) == "headless";
  if (backend != nullptr && !s.headless && *backend != '\0' && std::string(backend) != "sdl")
    Stop(std::string("KIT_BACKEND: \"") + backend + "\" is neither headless nor sdl");
  if (const char* fail = std::getenv("KIT_FAIL"); fail != nullptr && *fail != '\0')
    ReadFail(fail, s);
  if (s.headless) {
    CatchStopSignals();
    if (const char* frames = std::getenv("KIT_FRAMES")) s.framesDir = frames;
    if (const char* start = std::getenv("KIT_CLOCK_START");
        start != nullptr &&
        (!ParseInt(start, s.clockStart) || s.clockStart < 0 || s.clockStart > kMaxClockStart))
      Stop(std::string("KIT_CLOCK_START: \"") + start + "\" is not a whole number 0-" +
           std::to_string(kMaxClockStart));
    if (const char* hz = std::getenv("KIT_REFRESH_HZ")) {
      std::int64_t value = 0;
      if (!ParseInt(hz, value) || value < 0 || value > 100000)
        Stop(std::string("KIT_REFRESH_HZ: \"") + hz + "\" is not a refresh rate 0-100000");
      s.refreshHz = static_cast<int>(value);
    }
    if (const char* path = std::getenv("KIT_SCRIPT"); path != nullptr && *path != '\0')
      ReadScript(path, s);
  }
  // The event log is opened last, so that a bad setting leaves no file behind.
  if (const char* path = std::getenv("KIT_EVENTS"); path != nullptr && *path != '\0') {
    s.events = std::fopen(path, "w");
    if (s.events == nullptr) Stop(std::string("KIT_EVENTS: cannot write ") + path);
  }
}

bool Headless() {
  EnsureSettings();
  return S().headless;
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

bool HeadlessClosedAt(int pass) {
  return pass >= S().closeAt || stopAsked != 0;
}

std::bitset<256> HeadlessKeysAt(int pass) {
  std::bitset<256> down;
  for (const ScriptStep& step : S().script.steps)
    if (step.kind == ScriptStep::kKeys && step.from <= pass && pass <= step.to)
      for (int key : step.keys) down.set(key);
  return down;
}

bool HeadlessWantsShot(int pass) {
  for (int shot : S().shots)
    if (shot == pass) return true;
  return false;
}

void HeadlessShot(int pass, const std::vector<std::uint32_t>& picture) {
  const Settings& s = S();
  SDL_Surface* rgb =
      SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 24, SDL_PIXELFORMAT_RGB24);
  if (rgb == nullptr) Stop(std::string("shot: ") + SDL_GetError());
  for (int y = 0; y < kScreenHeight; ++y) {
    auto* row = static_cast<unsigned char*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch;
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint32_t p = picture[static_cast<size_t>(y) * kScreenWidth + x];
      row[3 * x] = static_cast<unsigned char>(p >> 16);
      row[3 * x + 1] = static_cast<unsigned char>(p >> 8);
      row[3 * x + 2] = static_cast<unsigned char>(p);
    }
  }
  const std::string path = s.framesDir + "/" + std::to_string(pass) + ".png";
  const int result = IMG_SavePNG(rgb, path.c_str());
  SDL_FreeSurface(rgb);
  // A shot that cannot be written would make a test compare against nothing.
  if (result != 0) Stop("shot: cannot write " + path + ": " + IMG_GetError());
}

void BeginPass() {
  ++R().pass;
  R().flipsInPass = 0;
}

int FlipsInPass() {
  return R().flipsInPass;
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

std::int64_t VirtualNow() {
  const Settings& s = S();
  const Run& r = R();
  const std::int64_t flipTime = s.refreshHz == 0 ? 0 : r.flips * 1000 / s.refreshHz;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(s.clockStart + flipTime + r.slept) &
                                   0x7FFFFFFFu);
}

void VirtualSleep(unsigned long milliseconds) {
  R().slept += static_cast<std::int64_t>(milliseconds);
}

}  // namespace kit

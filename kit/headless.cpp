// The headless backend: no window and no sound device. The key script (KIT_SCRIPT) gives
// the keys and the close, a virtual clock counts flips and sleeps, and KIT_FRAMES takes
// PNG shots of the passes the script names. SIGTERM or SIGINT close it.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include "kit/internal.h"

namespace kit {
namespace {

// Without a "close" the headless window closes before this pass.
constexpr int kLastPass = 1000000;
// A key script is a few lines a pass at most; anything larger is not one.
constexpr size_t kMaxScriptBytes = 64 << 20;
// The virtual clock starts within 0 ... 2^62, so that adding flips and sleeps never overflows.
constexpr std::int64_t kMaxClockStart = std::int64_t{1} << 62;

struct Settings {
  Script script;
  int closeAt = kLastPass;
  std::vector<int> shots;
  std::string framesDir;
  std::int64_t clockStart = 0;
  int refreshHz = 60;
};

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

void ReadScript(const char* path, Settings& s) {
  // A folder would read as an empty script, a device without end.
  struct stat file;
  if (stat(path, &file) == 0 && !S_ISREG(file.st_mode))
    StopForSetting(std::string("KIT_SCRIPT: not a regular file: ") + path);
  std::ifstream in(path, std::ios::binary);
  if (!in) StopForSetting(std::string("KIT_SCRIPT: cannot read ") + path);
  std::string text;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes)
      StopForSetting(std::string("KIT_SCRIPT: larger than ") + std::to_string(kMaxScriptBytes >> 20) +
           " MB: " + path);
  }
  s.script = ParseScript(text, !s.framesDir.empty());
  if (!s.script.error.empty()) StopForSetting(std::string("KIT_SCRIPT ") + path + ":" + s.script.error);
  for (const ScriptStep& step : s.script.steps) {
    if (step.kind == ScriptStep::kShot && access(s.framesDir.c_str(), W_OK) != 0)
      StopForSetting(std::string("KIT_SCRIPT ") + path + ":" + std::to_string(step.line) +
           ": KIT_FRAMES is not a folder that can be written: " + s.framesDir);
    if (step.kind == ScriptStep::kClose) {
      s.closeAt = std::min(s.closeAt, step.from);
    } else if (step.kind == ScriptStep::kShot) {
      s.shots.push_back(step.from);
    }
  }
}

void WriteShot(const Settings& s, int pass, const std::vector<std::uint32_t>& picture) {
  SDL_Surface* rgb =
      SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 24, SDL_PIXELFORMAT_RGB24);
  if (rgb == nullptr) StopForSetting(std::string("shot: ") + SDL_GetError());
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
  if (result != 0) StopForSetting("shot: cannot write " + path + ": " + IMG_GetError());
}

class Headless final : public Backend {
 public:
  Headless() {
    CatchStopSignals();
    Settings& s = settings_;
    if (const char* frames = std::getenv("KIT_FRAMES")) s.framesDir = frames;
    if (const char* start = std::getenv("KIT_CLOCK_START");
        start != nullptr &&
        (!ParseWhole(start, s.clockStart) || s.clockStart < 0 || s.clockStart > kMaxClockStart))
      StopForSetting(std::string("KIT_CLOCK_START: \"") + start + "\" is not a whole number 0-" +
                     std::to_string(kMaxClockStart));
    if (const char* hz = std::getenv("KIT_REFRESH_HZ")) {
      std::int64_t value = 0;
      if (!ParseWhole(hz, value) || value < 0 || value > 100000)
        StopForSetting(std::string("KIT_REFRESH_HZ: \"") + hz +
                       "\" is not a refresh rate 0-100000");
      s.refreshHz = static_cast<int>(value);
    }
    if (const char* path = std::getenv("KIT_SCRIPT"); path != nullptr && *path != '\0')
      ReadScript(path, s);
  }

  bool Open(const WindowSettings&) override { return true; }
  void WindowChanged(const WindowSettings&, WindowChange) override {}
  void Close() override {}
  bool ShowMessage(const WindowSettings&, const std::string&) override { return false; }

  // The window closes before the script's "close", at the end of the run, or at SIGTERM
  // or SIGINT.
  bool PollClosed(int pass) override { return pass >= settings_.closeAt || stopAsked != 0; }

  std::bitset<256> KeysDown(int pass) override {
    std::bitset<256> down;
    for (const ScriptStep& step : settings_.script.steps)
      if (step.kind == ScriptStep::kKeys && step.from <= pass && pass <= step.to)
        for (int key : step.keys) down.set(key);
    return down;
  }

  // Nobody sees a headless flip; only a shot needs the picture composed.
  bool Present(int pass, bool endOfPass) override {
    const auto& shots = settings_.shots;
    if (endOfPass && std::find(shots.begin(), shots.end(), pass) != shots.end()) {
      ComposePresented(presented_);
      WriteShot(settings_, pass, presented_);
    }
    return true;
  }

  // KIT_CLOCK_START + flips * 1000 / KIT_REFRESH_HZ + the milliseconds slept.
  std::int64_t Now() override {
    const Settings& s = settings_;
    const std::int64_t flipTime = s.refreshHz == 0 ? 0 : Flips() * 1000 / s.refreshHz;
    return static_cast<std::int64_t>(
        static_cast<std::uint64_t>(s.clockStart + flipTime + slept_) & 0x7FFFFFFFu);
  }
  void Sleep(unsigned long milliseconds) override {
    slept_ += static_cast<std::int64_t>(milliseconds);
  }

  // Sounds are decoded and mixed into SDL's dummy device; nothing is heard.
  const char* AudioDriver() const override { return "dummy"; }

 private:
  Settings settings_;
  std::int64_t slept_ = 0;
  std::vector<std::uint32_t> presented_;
};

}  // namespace

Backend& HeadlessBackend() {
  static Headless backend;
  return backend;
}

}  // namespace kit

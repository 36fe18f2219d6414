// The desktop backend: a real window over SDL2 with a streaming texture each flip fills,
// the keyboard's state, the system's monotonic clock and the audio driver SDL picks.
#include <SDL2/SDL.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/internal.h"

namespace kit {
namespace {

// Window systems refuse larger icons; X ends the program for one (BadLength).
constexpr int kMaxIconSide = 256;

// The icon of our own, in the largest size there is that the window system takes; without
// one the window keeps the desktop's default icon.
void SetIcon(SDL_Window* window, const WindowSettings& settings) {
  if (settings.iconId == 0 || settings.iconFolder.empty()) return;
  for (int size : {128, 64, 32, 16}) {
    const std::string path = settings.iconFolder + "/" + std::to_string(settings.iconId) + "-" +
                             std::to_string(size) + ".png";
    if (SDL_Surface* icon = LoadPictureFile(path, kMaxIconSide)) {
      SDL_SetWindowIcon(window, icon);
      SDL_FreeSurface(icon);
      return;
    }
  }
}

// Full screen: the display's own 720 x 480 mode where it offers one, else the desktop's
// mode with the picture letterboxed (the renderer's logical size does the scaling).
void EnterFullScreen(SDL_Window* window, const WindowSettings& settings) {
  const int display = SDL_GetWindowDisplayIndex(window);
  bool exact = false;
  if (settings.nativeFullScreen && display >= 0) {
    for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
      SDL_DisplayMode mode;
      if (SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w == kScreenWidth &&
          mode.h == kScreenHeight) {
        exact = SDL_SetWindowDisplayMode(window, &mode) == 0 &&
                SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
        break;
      }
    }
  }
  if (!exact) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void LeaveFullScreen(SDL_Window* window, const WindowSettings& settings) {
  SDL_SetWindowFullscreen(window, 0);
  SDL_SetWindowSize(window, settings.width, settings.height);
}

bool IsSet(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr && *value != '\0';
}

// SDL falls back to a window nobody sees when there is no display; the game then would
// run unseen, so that counts as no window unless SDL_VIDEODRIVER asked for it.
int InitVideo() {
  const bool chosen = IsSet("SDL_VIDEODRIVER");
  const bool x11 = IsSet("DISPLAY");
  const bool wayland = IsSet("WAYLAND_DISPLAY");
  // Only the kind of display there is, so that a failure says why in one line.
  if (!chosen && x11 != wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
  if (!chosen && !x11 && !wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");  // a console
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "cannot open the game window: %s%s\n",
                 x11 || wayland || chosen ? "" : "no display (DISPLAY is not set), ",
                 SDL_GetError());
    return -1;
  }
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (!chosen && (driver == "offscreen" || driver == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    std::fprintf(stderr, "cannot open the game window: no display can be reached\n");
    return -1;
  }
  return 0;
}

class Desktop final : public Backend {
 public:
  bool Open(const WindowSettings& settings) override {
    if (InitVideo() != 0) return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, settings.width, settings.height,
                               SDL_WINDOW_HIDDEN);
    if (window_ != nullptr) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
      // Some drivers refuse vsync; a window without it still works, the game paces itself.
      if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    if (renderer_ != nullptr) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    }
    if (texture_ == nullptr) {
      std::fprintf(stderr, "cannot open the game window: %s\n", SDL_GetError());
      Close();
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      return false;
    }
    SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
    SetIcon(window_, settings);
    if (!settings.windowed) EnterFullScreen(window_, settings);
    // The game reads keys, never text: an input method must not swallow letter keys.
    SDL_StopTextInput();
    SDL_ShowWindow(window_);
    return true;
  }

  void WindowChanged(const WindowSettings& settings, WindowChange change) override {
    if (window_ == nullptr) return;
    switch (change) {
      case WindowChange::kMode:
        if (settings.windowed)
          LeaveFullScreen(window_, settings);
        else
          EnterFullScreen(window_, settings);
        break;
      case WindowChange::kTitle:
        SDL_SetWindowTitle(window_, settings.title.c_str());
        break;
      case WindowChange::kIcon:
        SetIcon(window_, settings);
        break;
      case WindowChange::kSize:
        if (settings.windowed) SDL_SetWindowSize(window_, settings.width, settings.height);
        break;
    }
  }

  void Close() override {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  // SDL shows the box on its own connection when no window is open yet. Without a display
  // it would only try every kind there is in vain.
  bool ShowMessage(const WindowSettings& settings, const std::string& text) override {
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, settings.title.c_str(), text.c_str(),
                                    window_) == 0;
  }

  bool PollClosed(int) override {
    if (window_ == nullptr) return true;  // no window to run in
    bool closed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT ||
          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
        closed = true;
      else if (event.type == SDL_KEYDOWN && event.key.keysym.scancode < SDL_NUM_SCANCODES)
        pressed_.set(event.key.keysym.scancode);
    }
    return closed;
  }

  // The keys held now, and those that went down during this pass's events: a key that
  // went down and up again between two passes still counts, so a quick tap is never lost.
  std::bitset<256> KeysDown(int) override {
    int count = 0;
    const Uint8* state = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetKeyboardState(&count) : nullptr;
    std::bitset<256> down;
    for (int code = 0; code < 256; ++code) {
      const int scancode = ScancodeForKey(code);
      if (scancode == 0) continue;
      if ((state != nullptr && scancode < count && state[scancode]) || pressed_.test(scancode))
        down.set(code);
    }
    pressed_.reset();
    return down;
  }

  bool Present(int, bool) override {
    if (texture_ == nullptr) return false;  // no window to show it in
    ComposePresented(presented_);
    SDL_UpdateTexture(texture_, nullptr, presented_.data(),
                      kScreenWidth * static_cast<int>(sizeof(std::uint32_t)));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);  // waits for the vertical blank where vsync is on
    return true;
  }

  // Milliseconds since the system started.
  std::int64_t Now() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                             static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::int64_t>(ms & 0x7FFFFFFFu);
  }

  void Sleep(unsigned long milliseconds) override {
    timespec left{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }

  const char* AudioDriver() const override { return nullptr; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // the one streaming texture each flip uploads to
  std::bitset<SDL_NUM_SCANCODES> pressed_;  // went down during this pass's events
  std::vector<std::uint32_t> presented_;
};

}  // namespace

Backend& DesktopBackend() {
  static Desktop backend;
  return backend;
}

}  // namespace kit

// The window: the kit's set-up calls, initialisation and shutdown, the message pump and
// the flip, over SDL2 (a real window) or the headless backend (no window at all).
#include <SDL2/SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/internal.h"
#include "kit/kit.h"
#include "kit/platform.h"

namespace kit {
namespace {

struct Window {
  bool initialised = false;
  bool closed = false;
  bool windowed = true;           // the mode asked for, before or after initialisation
  bool nativeFullScreen = false;  // SetFullScreenResolutionMode(1): a 720 x 480 display mode
  std::string title;
  int iconId = 0;  // 0: no icon asked for
  int width = kScreenWidth;
  int height = kScreenHeight;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;  // the one streaming texture each flip uploads to
  std::vector<std::uint32_t> presented;
};

Window& W() {
  static Window window;
  return window;
}

// Window systems refuse larger icons; X ends the program for one (BadLength).
constexpr int kMaxIconSide = 256;

// The icon of our own, in the largest size there is that the window system takes; without
// one the window keeps the desktop's default icon.
void SetIcon(SDL_Window* window, int id) {
  for (int size : {128, 64, 32, 16}) {
    const std::string path =
        "Assets/Icon/" + std::to_string(id) + "-" + std::to_string(size) + ".png";
    if (SDL_Surface* icon = LoadPictureFile(path, kMaxIconSide)) {
      SDL_SetWindowIcon(window, icon);
      SDL_FreeSurface(icon);
      return;
    }
  }
}

// Full screen: the display's own 720 x 480 mode where it offers one, else the desktop's
// mode with the picture letterboxed (the renderer's logical size does the scaling).
void EnterFullScreen(Window& w) {
  const int display = SDL_GetWindowDisplayIndex(w.window);
  bool exact = false;
  if (w.nativeFullScreen && display >= 0) {
    for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
      SDL_DisplayMode mode;
      if (SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w == kScreenWidth &&
          mode.h == kScreenHeight) {
        exact = SDL_SetWindowDisplayMode(w.window, &mode) == 0 &&
                SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN) == 0;
        break;
      }
    }
  }
  if (!exact) SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void LeaveFullScreen(Window& w) {
  SDL_SetWindowFullscreen(w.window, 0);
  SDL_SetWindowSize(w.window, w.width, w.height);
}

// SDL falls back to a window nobody sees when there is no display; the game then would
// run unseen, so that counts as no window unless SDL_VIDEODRIVER asked for it.
int InitVideo() {
  auto set = [](const char* name) {
    const char* value = SDL_getenv(name);
    return value != nullptr && *value != '\0';
  };
  const bool chosen = set("SDL_VIDEODRIVER");
  const bool x11 = set("DISPLAY");
  const bool wayland = set("WAYLAND_DISPLAY");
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

int OpenWindow(Window& w) {
  if (InitVideo() != 0) return -1;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  w.window = SDL_CreateWindow(w.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              w.width, w.height, SDL_WINDOW_HIDDEN);
  if (w.window != nullptr) {
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_PRESENTVSYNC);
    // Some drivers refuse vsync; a window without it still works, the game paces itself.
    if (w.renderer == nullptr) w.renderer = SDL_CreateRenderer(w.window, -1, 0);
  }
  if (w.renderer != nullptr) {
    w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  kScreenWidth, kScreenHeight);
  }
  if (w.texture == nullptr) {
    std::fprintf(stderr, "cannot open the game window: %s\n", SDL_GetError());
    if (w.renderer != nullptr) SDL_DestroyRenderer(w.renderer);
    if (w.window != nullptr) SDL_DestroyWindow(w.window);
    w.renderer = nullptr;
    w.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return -1;
  }
  SDL_RenderSetLogicalSize(w.renderer, kScreenWidth, kScreenHeight);
  if (w.iconId != 0) SetIcon(w.window, w.iconId);
  if (!w.windowed) EnterFullScreen(w);
  // The game reads keys, never text: an input method must not swallow letter keys.
  SDL_StopTextInput();
  SDL_ShowWindow(w.window);
  return 0;
}

}  // namespace
}  // namespace kit

using kit::W;

int SetUseCharCodeFormat(int) {
  // The kit takes all text as UTF-16 or UTF-8 anyway; there is nothing to switch.
  kit::EnsureSettings();
  return 0;
}

int ChangeWindowMode(int windowed) {
  kit::EnsureSettings();
  auto& w = W();
  const bool wantWindowed = windowed != FALSE;
  kit::Event(wantWindowed ? "window windowed" : "window fullscreen");
  const bool change = wantWindowed != w.windowed;
  w.windowed = wantWindowed;
  if (change && w.window != nullptr) {
    if (wantWindowed)
      kit::LeaveFullScreen(w);
    else
      kit::EnterFullScreen(w);
  }
  return 0;
}

int SetFullScreenResolutionMode(int mode) {
  kit::EnsureSettings();
  W().nativeFullScreen = mode == 1;
  return 0;
}

int SetUseDirect3DVersion(int) {
  // Nothing here corresponds: SDL picks its own renderer, and all drawing is done in
  // software on the front screen anyway.
  kit::EnsureSettings();
  return 0;
}

int SetWindowIconID(int id) {
  kit::EnsureSettings();
  W().iconId = id;
  if (W().window != nullptr) kit::SetIcon(W().window, id);
  return 0;
}

int SetMainWindowText(const char16_t* title) {
  kit::EnsureSettings();
  auto& w = W();
  w.title = kit::Utf8(title);
  kit::Event("title " + w.title);
  if (w.window != nullptr) SDL_SetWindowTitle(w.window, w.title.c_str());
  return 0;
}

int SetWindowSize(int width, int height) {
  kit::EnsureSettings();
  if (width <= 0 || height <= 0) return -1;
  auto& w = W();
  w.width = width;
  w.height = height;
  if (w.window != nullptr && w.windowed) SDL_SetWindowSize(w.window, width, height);
  return 0;
}

int SetGraphMode(int width, int height, int, int) {
  kit::EnsureSettings();
  // The front screen is always 720 x 480; other sizes are not offered.
  return width == kit::kScreenWidth && height == kit::kScreenHeight ? 0 : -1;
}

int DxLib_Init() {
  kit::EnsureSettings();
  auto& w = W();
  if (w.initialised) return 0;
  if (kit::FailInit()) {
    std::fprintf(stderr, "cannot open the game window: KIT_FAIL=init\n");
    return -1;
  }
  if (!kit::Headless() && kit::OpenWindow(w) != 0) return -1;
  w.initialised = true;
  kit::InitSound();
  return 0;
}

int DxLib_End() {
  auto& w = W();
  if (!w.initialised) return 0;
  kit::ShutdownSound();
  kit::ShutdownText();
  if (w.texture != nullptr) SDL_DestroyTexture(w.texture);
  if (w.renderer != nullptr) SDL_DestroyRenderer(w.renderer);
  if (w.window != nullptr) SDL_DestroyWindow(w.window);
  w.texture = nullptr;
  w.renderer = nullptr;
  w.window = nullptr;
  w.initialised = false;
  SDL_Quit();
  return 0;
}

int ProcessMessage() {
  kit::EnsureSettings();
  auto& w = W();
  kit::BeginPass();
  if (kit::Headless()) {
    if (kit::HeadlessClosedAt(kit::CurrentPass())) w.closed = true;
  } else if (w.window != nullptr) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT ||
          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
        w.closed = true;
      else if (event.type == SDL_KEYDOWN)
        kit::NoteKeyDown(event.key.keysym.scancode);
    }
  } else {
    w.closed = true;  // no window to run in
  }
  kit::UpdateKeys();
  return w.closed ? -1 : 0;
}

int ClearDrawScreen(const void*) {
  kit::EnsureSettings();
  if (kit::FailClearNow()) return -1;
  kit::ClearFront();
  return 0;
}

int ScreenFlip() {
  kit::EnsureSettings();
  auto& w = W();
  if (kit::FailFlipNow()) return -1;
  const bool endOfPass = kit::CurrentPass() >= 1 && kit::FlipsInPass() == 0;
  if (kit::Headless()) {
    // Nobody sees a headless flip; only a shot needs the picture composed.
    if (endOfPass && kit::HeadlessWantsShot(kit::CurrentPass())) {
      kit::ComposePresented(w.presented);
      kit::HeadlessShot(kit::CurrentPass(), w.presented);
    }
  } else if (w.texture != nullptr) {
    kit::ComposePresented(w.presented);
    SDL_UpdateTexture(w.texture, nullptr, w.presented.data(),
                      kit::kScreenWidth * static_cast<int>(sizeof(std::uint32_t)));
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr);
    SDL_RenderPresent(w.renderer);  // waits for the vertical blank where vsync is on
  } else {
    return -1;  // no window to show it in
  }
  kit::CountFlip();
  kit::StartPendingSounds();
  return 0;
}

// The window: the kit's set-up calls, the message box, initialisation and shutdown, the
// message pump and the flip. What the window is (a real one, or none) is the backend's
// business.
#include <SDL2/SDL.h>

#include <cstdio>
#include <string>

#include "kit/internal.h"
#include "kit/kit.h"

namespace kit {
namespace {

struct Window {
  bool initialised = false;
  bool closed = false;
  WindowSettings settings;
};

Window& W() {
  static Window window;
  return window;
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
  auto& settings = W().settings;
  const bool wantWindowed = windowed != FALSE;
  kit::Event(wantWindowed ? "window windowed" : "window fullscreen");
  const bool change = wantWindowed != settings.windowed;
  settings.windowed = wantWindowed;
  if (change) kit::TheBackend().WindowChanged(settings, kit::WindowChange::kMode);
  return 0;
}

int SetFullScreenResolutionMode(int mode) {
  kit::EnsureSettings();
  W().settings.nativeFullScreen = mode == 1;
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
  W().settings.iconId = id;
  kit::TheBackend().WindowChanged(W().settings, kit::WindowChange::kIcon);
  return 0;
}

int SetWindowIconFolder(const char16_t* folder) {
  kit::EnsureSettings();
  W().settings.iconFolder = folder != nullptr ? kit::GamePath(folder) : std::string();
  kit::TheBackend().WindowChanged(W().settings, kit::WindowChange::kIcon);
  return 0;
}

int SetMainWindowText(const char16_t* title) {
  kit::EnsureSettings();
  auto& settings = W().settings;
  settings.title = kit::Utf8(title);
  kit::Event("title " + settings.title);
  kit::TheBackend().WindowChanged(settings, kit::WindowChange::kTitle);
  return 0;
}

int SetWindowSize(int width, int height) {
  kit::EnsureSettings();
  if (width <= 0 || height <= 0) return -1;
  auto& settings = W().settings;
  settings.width = width;
  settings.height = height;
  kit::TheBackend().WindowChanged(settings, kit::WindowChange::kSize);
  return 0;
}

int SetGraphMode(int width, int height, int, int) {
  kit::EnsureSettings();
  // The front screen is always 720 x 480; other sizes are not offered.
  return width == kit::kScreenWidth && height == kit::kScreenHeight ? 0 : -1;
}

int ShowMessageBox(const char16_t* text) {
  kit::EnsureSettings();
  const std::string line = kit::Utf8(text);
  kit::Event("message-box " + line);
  return kit::TheBackend().ShowMessage(W().settings, line) ? 0 : -1;
}

int DxLib_Init() {
  kit::EnsureSettings();
  auto& w = W();
  if (w.initialised) return 0;
  if (kit::FailInit()) {
    std::fprintf(stderr, "cannot open the game window: KIT_FAIL=init\n");
    return -1;
  }
  if (!kit::TheBackend().Open(w.settings)) return -1;
  w.initialised = true;
  kit::InitSound();
  return 0;
}

int DxLib_End() {
  auto& w = W();
  if (!w.initialised) return 0;
  kit::ShutdownSound();
  kit::ShutdownText();
  kit::TheBackend().Close();
  w.initialised = false;
  SDL_Quit();
  return 0;
}

int ProcessMessage() {
  kit::EnsureSettings();
  auto& w = W();
  kit::BeginPass();
  if (kit::TheBackend().PollClosed(kit::CurrentPass())) w.closed = true;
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
  if (kit::FailFlipNow()) return -1;
  const bool endOfPass = kit::CurrentPass() >= 1 && kit::FlipsInPass() == 0;
  if (!kit::TheBackend().Present(kit::CurrentPass(), endOfPass)) return -1;
  kit::CountFlip();
  kit::StartPendingSounds();
  return 0;
}

// What the kit's own files share. Never included by the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit.h"
struct SDL_Surface;

namespace kit {

constexpr int kScreenWidth = SCREEN_WIDTH;
constexpr int kScreenHeight = SCREEN_HEIGHT;

// ---- backend and event log (window.cpp, headless.cpp) ------------------------
// True when KIT_BACKEND=headless: no window, no audio device, a virtual clock.
bool Headless();
// The number of the current pass (ProcessMessage calls so far); 0 during start-up.
int CurrentPass();
// Adds one line "PASS TEXT" to the KIT_EVENTS file, when there is one. TEXT is UTF-8.
void Event(const std::string& text);
// UTF-16 to UTF-8, and a game path ("Assets\Image\x.png") to a relative POSIX path.
std::string Utf8(const char16_t* text);
std::string Utf8(const char16_t* text, int length);
std::string GamePath(const char16_t* path);

// ---- pictures (draw.cpp) ------------------------------------------------------
// A picture or a screen: 32-bit ARGB pixels, row-major, no padding.
struct Picture {
  int width = 0;
  int height = 0;
  bool hasAlpha = true;
  std::vector<std::uint32_t> pixels;
};
// The 720 x 480 front screen that the window shows.
Picture& FrontScreen();
// The picture of a handle, or nullptr for -1 and unknown handles.
Picture* FindPicture(int handle);
// The current draw target.
Picture& DrawTarget();
// The current blend: 255 when opaque, else the alpha parameter.
int BlendAlpha();
// Blends one colour (with its own alpha 0-255) onto a target pixel at the current blend.
void BlendPixel(std::uint32_t& dst, std::uint32_t src, int srcAlpha);
// Clears the front screen to black and frees nothing.
void ClearFront();

// ---- picture files (picture.cpp) -------------------------------------------------
// A picture file as SDL_image decodes it, or nullptr when it cannot be read or is larger
// than maxSide on either side. A PNG whose header claims more is refused before decoding.
SDL_Surface* LoadPictureFile(const std::string& path, int maxSide);

// ---- text (text.cpp) ------------------------------------------------------------
// Draws the debug log over a copy of the front screen: the picture a flip presents.
void ComposePresented(std::vector<std::uint32_t>& out);
// Releases fonts and glyph caches at shutdown.
void ShutdownText();

// ---- sound (sound.cpp) --------------------------------------------------------
void InitSound();
void ShutdownSound();

// ---- input (input.cpp) --------------------------------------------------------
// The SDL scancode that a kit key code (DirectInput scan code) stands for, or 0.
int ScancodeForKey(int keyCode);

}  // namespace kit

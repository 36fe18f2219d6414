// What the kit's own files share: the backend seam, the run's settings and bookkeeping,
// the event log, pictures, text, sound and input. Never included by the game.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit.h"
struct SDL_RWops;
struct SDL_Surface;

namespace kit {

constexpr int kScreenWidth = SCREEN_WIDTH;
constexpr int kScreenHeight = SCREEN_HEIGHT;

// ---- the backend (desktop.cpp, headless.cpp) -----------------------------------
// What the game asked of its window; the window calls keep it, the backend shows it.
struct WindowSettings {
  bool windowed = true;           // the mode asked for, before or after initialisation
  bool nativeFullScreen = false;  // SetFullScreenResolutionMode(1): a 720 x 480 display mode
  std::string title;
  int iconId = 0;          // 0: no icon asked for
  std::string iconFolder;  // where the icon files are; empty: none given
  int width = kScreenWidth;
  int height = kScreenHeight;
};

// Which of the window settings a call changed.
enum class WindowChange { kMode, kTitle, kIcon, kSize };

// The machine under the kit: a desktop window over SDL, or nothing at all (headless, for
// tests). One is chosen at start-up; the other kit files only ever talk to this.
class Backend {
 public:
  virtual ~Backend() = default;
  // Opens the frame the game is shown in; false, with a line on stderr, when it cannot.
  virtual bool Open(const WindowSettings& window) = 0;
  // A setting changed; before Open nothing is shown yet, and Open takes it as it is.
  virtual void WindowChanged(const WindowSettings& window, WindowChange change) = 0;
  virtual void Close() = 0;
  // A box with the text, titled with the window's title, until the player closes it;
  // false when there is no desktop to show it on.
  virtual bool ShowMessage(const WindowSettings& window, const std::string& text) = 0;
  // Takes the machine's events at the start of a pass; true when the window is closed.
  virtual bool PollClosed(int pass) = 0;
  // The kit key codes down in this pass, after PollClosed.
  virtual std::bitset<256> KeysDown(int pass) = 0;
  // Shows the frame at a flip (the last of a pass when endOfPass); false with nowhere to.
  virtual bool Present(int pass, bool endOfPass) = 0;
  // Milliseconds, cut to 31 bits; and a sleep of so many.
  virtual std::int64_t Now() = 0;
  virtual void Sleep(unsigned long milliseconds) = 0;
  // The audio driver to try first, or nullptr for the one SDL picks.
  virtual const char* AudioDriver() const = 0;
};

// The backend that KIT_BACKEND chose (settings.cpp).
Backend& TheBackend();
// Each backend, made on first use; the headless one reads its KIT_* settings then.
Backend& DesktopBackend();
Backend& HeadlessBackend();

// ---- settings and the run (settings.cpp) -----------------------------------------
// Reads KIT_* once. A bad setting ends the process with exit code 2 and a message,
// before the kit does anything else.
void EnsureSettings();
// Ends the process for a bad setting: the message on stderr, exit code 2.
[[noreturn]] void StopForSetting(const std::string& message);
// A whole decimal number and nothing else.
bool ParseWhole(const std::string& text, std::int64_t& value);

// The number of the current pass (ProcessMessage calls so far); 0 during start-up.
int CurrentPass();
// Adds one line "PASS TEXT" to the KIT_EVENTS file, when there is one. TEXT is UTF-8.
void Event(const std::string& text);

// Pass bookkeeping shared by both backends.
void BeginPass();     // ProcessMessage: the next pass starts
int FlipsInPass();    // flips made since the current pass began
std::int64_t Flips();  // flips made in all
void CountFlip();     // a successful flip
bool FailInit();      // KIT_FAIL=init
bool FailFlipNow();   // KIT_FAIL=flip:N and this flip is the loop test before pass N
bool FailClearNow();  // KIT_FAIL=clear:N and this is pass N

// ---- the key script (script.cpp) ---------------------------------------------------
// One instruction of a key script, after parsing.
struct ScriptStep {
  enum Kind { kKeys, kShot, kClose } kind = kKeys;
  int from = 0;           // first pass, >= 1
  int to = 0;             // last pass, inclusive
  std::vector<int> keys;  // kit key codes, for kKeys
  int line = 0;           // the line of the script it came from
};

// A parsed key script. error is empty on success, else it names the line.
struct Script {
  std::vector<ScriptStep> steps;
  std::string error;
};
// Parses script text; framesSet tells whether KIT_FRAMES is there for "shot" lines.
Script ParseScript(const std::string& text, bool framesSet);

// The kit key code for a script key name ("SPACE", "A"), or 0.
int ScriptKeyCode(const std::string& name);

// ---- text and paths (paths.cpp) ---------------------------------------------------
// UTF-16 to UTF-8, and a game path ("Assets\Image\x.png") to a relative POSIX path.
std::string Utf8(const char16_t* text);
std::string Utf8(const char16_t* text, int length);
std::string GamePath(const char16_t* path);

// ---- data files (files.cpp) ------------------------------------------------------
// A picture or sound file opened to read, or nullptr when it cannot be opened or is no
// regular file: a FIFO or a device in its place is refused at once, never waited on.
SDL_RWops* OpenDataFile(const std::string& path);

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
// A PNG or BMP file as SDL_image decodes it, or nullptr when it cannot be read, is of
// another kind or is larger than maxSide on either side, which its header tells before
// anything is decoded.
SDL_Surface* LoadPictureFile(const std::string& path, int maxSide);

// ---- text (text.cpp) ------------------------------------------------------------
// Draws the debug log over a copy of the front screen: the picture a flip presents.
void ComposePresented(std::vector<std::uint32_t>& out);
// Releases fonts and glyph caches at shutdown.
void ShutdownText();

// ---- sound (sound.cpp) --------------------------------------------------------
void InitSound();
void ShutdownSound();
// Starts every play asked for since the last flip, all at once.
void StartPendingSounds();

// ---- MP3 lengths (mp3_length.cpp) ------------------------------------------------
// The seconds that an MP3 file's frames hold, from their headers alone; negative when the
// file is not a plain run of Layer III frames of one kind. Counting stops once past limit.
double Mp3Seconds(SDL_RWops* rw, double limit);

// ---- input (input.cpp) --------------------------------------------------------
// The SDL scancode that a kit key code (DirectInput scan code) stands for, or 0.
int ScancodeForKey(int keyCode);
// Takes this pass's keys from the backend; called by ProcessMessage after its events.
void UpdateKeys();

}  // namespace kit

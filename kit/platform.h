// What the window, headless, input, clock and sound files share among themselves.
// The backend's settings come from the environment once, on the kit's first call.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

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

// Reads KIT_* once. A bad setting ends the process with exit code 2 and a message,
// before the kit does anything else.
void EnsureSettings();

// Whether the window has been closed before the given pass (the script's "close", the end
// of the headless run, or SIGTERM or SIGINT since); headless only.
bool HeadlessClosedAt(int pass);
// The script's keys for a pass, as a set of kit key codes.
std::bitset<256> HeadlessKeysAt(int pass);
// Whether the script asks for a shot of this pass; the shot, as an opaque RGB PNG.
bool HeadlessWantsShot(int pass);
void HeadlessShot(int pass, const std::vector<std::uint32_t>& picture);

// Pass bookkeeping shared by both backends (headless.cpp).
void BeginPass();     // ProcessMessage: the next pass starts
int FlipsInPass();    // flips made since the current pass began
void CountFlip();     // a successful flip; advances the virtual clock
bool FailInit();      // KIT_FAIL=init
bool FailFlipNow();   // KIT_FAIL=flip:N and this flip is the loop test before pass N
bool FailClearNow();  // KIT_FAIL=clear:N and this is pass N

// The virtual clock (headless): KIT_CLOCK_START + flips * 1000 / R + slept ms.
std::int64_t VirtualNow();
void VirtualSleep(unsigned long milliseconds);

// Input (input.cpp): called by ProcessMessage after events are handled.
void UpdateKeys();
void NoteKeyDown(int scancode);  // a key went down during this message poll

// Sound (sound.cpp): starts every play asked for since the last flip, all at once.
void StartPendingSounds();

}  // namespace kit

// The keyboard: the kit's key codes are DirectInput scan codes, mapped from physical keys
// (SDL scancodes), so the keyboard layout does not change which key is which. The keys
// down in a pass are what the backend reports for it.
#include <SDL2/SDL.h>

#include <array>
#include <bitset>

#include "kit/internal.h"
#include "kit/kit.h"

namespace kit {
namespace {

// Scan code -> SDL scancode, for every key of a PC keyboard that has a scan code.
constexpr std::array<SDL_Scancode, 256> MakeTable() {
  std::array<SDL_Scancode, 256> t{};
  t[KEY_ESC] = SDL_SCANCODE_ESCAPE;
  const SDL_Scancode digits[10] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4,
                                   SDL_SCANCODE_5, SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8,
                                   SDL_SCANCODE_9, SDL_SCANCODE_0};
  for (int i = 0; i < 10; ++i) t[0x02 + i] = digits[i];
  t[0x0C] = SDL_SCANCODE_MINUS;
  t[0x0D] = SDL_SCANCODE_EQUALS;
  t[0x0E] = SDL_SCANCODE_BACKSPACE;
  t[0x0F] = SDL_SCANCODE_TAB;
  // The letters, which fill the rows from 0x10 (Q), 0x1E (A) and 0x2C (Z).
  for (int i = 0; i < 26; ++i) t[KEY_LETTERS[i]] = static_cast<SDL_Scancode>(SDL_SCANCODE_A + i);
  t[0x1A] = SDL_SCANCODE_LEFTBRACKET;
  t[0x1B] = SDL_SCANCODE_RIGHTBRACKET;
  t[KEY_RETURN] = SDL_SCANCODE_RETURN;
  t[0x1D] = SDL_SCANCODE_LCTRL;
  t[0x27] = SDL_SCANCODE_SEMICOLON;
  t[0x28] = SDL_SCANCODE_APOSTROPHE;
  t[0x29] = SDL_SCANCODE_GRAVE;
  t[0x2A] = SDL_SCANCODE_LSHIFT;
  t[0x2B] = SDL_SCANCODE_BACKSLASH;
  t[0x33] = SDL_SCANCODE_COMMA;
  t[0x34] = SDL_SCANCODE_PERIOD;
  t[0x35] = SDL_SCANCODE_SLASH;
  t[0x36] = SDL_SCANCODE_RSHIFT;
  t[0x37] = SDL_SCANCODE_KP_MULTIPLY;
  t[0x38] = SDL_SCANCODE_LALT;
  t[KEY_SPACE] = SDL_SCANCODE_SPACE;
  t[0x3A] = SDL_SCANCODE_CAPSLOCK;
  for (int i = 0; i < 10; ++i) t[0x3B + i] = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i);
  t[0x45] = SDL_SCANCODE_NUMLOCKCLEAR;
  t[0x46] = SDL_SCANCODE_SCROLLLOCK;
  t[0x47] = SDL_SCANCODE_KP_7;
  t[0x48] = SDL_SCANCODE_KP_8;
  t[0x49] = SDL_SCANCODE_KP_9;
  t[0x4A] = SDL_SCANCODE_KP_MINUS;
  t[0x4B] = SDL_SCANCODE_KP_4;
  t[0x4C] = SDL_SCANCODE_KP_5;
  t[0x4D] = SDL_SCANCODE_KP_6;
  t[0x4E] = SDL_SCANCODE_KP_PLUS;
  t[0x4F] = SDL_SCANCODE_KP_1;
  t[0x50] = SDL_SCANCODE_KP_2;
  t[0x51] = SDL_SCANCODE_KP_3;
  t[0x52] = SDL_SCANCODE_KP_0;
  t[0x53] = SDL_SCANCODE_KP_PERIOD;
  t[0x56] = SDL_SCANCODE_NONUSBACKSLASH;
  t[0x57] = SDL_SCANCODE_F11;
  t[0x58] = SDL_SCANCODE_F12;
  t[0x64] = SDL_SCANCODE_F13;
  t[0x65] = SDL_SCANCODE_F14;
  t[0x66] = SDL_SCANCODE_F15;
  t[0x70] = SDL_SCANCODE_INTERNATIONAL2;  // kana
  t[0x73] = SDL_SCANCODE_INTERNATIONAL1;  // ro / ABNT C1
  t[0x79] = SDL_SCANCODE_INTERNATIONAL4;  // henkan
  t[0x7B] = SDL_SCANCODE_INTERNATIONAL5;  // muhenkan
  t[0x7D] = SDL_SCANCODE_INTERNATIONAL3;  // yen
  t[0x8D] = SDL_SCANCODE_KP_EQUALS;
  t[0x90] = SDL_SCANCODE_AUDIOPREV;
  t[0x99] = SDL_SCANCODE_AUDIONEXT;
  t[0x9C] = SDL_SCANCODE_KP_ENTER;
  t[0x9D] = SDL_SCANCODE_RCTRL;
  t[0xA0] = SDL_SCANCODE_AUDIOMUTE;
  t[0xA2] = SDL_SCANCODE_AUDIOPLAY;
  t[0xA4] = SDL_SCANCODE_AUDIOSTOP;
  t[0xAE] = SDL_SCANCODE_VOLUMEDOWN;
  t[0xB0] = SDL_SCANCODE_VOLUMEUP;
  t[0xB3] = SDL_SCANCODE_KP_COMMA;
  t[0xB5] = SDL_SCANCODE_KP_DIVIDE;
  t[0xB7] = SDL_SCANCODE_PRINTSCREEN;
  t[0xB8] = SDL_SCANCODE_RALT;
  t[0xC5] = SDL_SCANCODE_PAUSE;
  t[0xC7] = SDL_SCANCODE_HOME;
  t[KEY_UP] = SDL_SCANCODE_UP;
  t[0xC9] = SDL_SCANCODE_PAGEUP;
  t[KEY_LEFT] = SDL_SCANCODE_LEFT;
  t[KEY_RIGHT] = SDL_SCANCODE_RIGHT;
  t[0xCF] = SDL_SCANCODE_END;
  t[KEY_DOWN] = SDL_SCANCODE_DOWN;
  t[0xD1] = SDL_SCANCODE_PAGEDOWN;
  t[0xD2] = SDL_SCANCODE_INSERT;
  t[0xD3] = SDL_SCANCODE_DELETE;
  t[0xDB] = SDL_SCANCODE_LGUI;
  t[0xDC] = SDL_SCANCODE_RGUI;
  t[0xDD] = SDL_SCANCODE_APPLICATION;
  t[0xDE] = SDL_SCANCODE_POWER;
  t[0xDF] = SDL_SCANCODE_SLEEP;
  return t;
}

constexpr std::array<SDL_Scancode, 256> kTable = MakeTable();

// The kit key codes down in this pass.
std::bitset<256>& Down() {
  static std::bitset<256> down;
  return down;
}

}  // namespace

int ScancodeForKey(int keyCode) {
  return keyCode >= 0 && keyCode < 256 ? static_cast<int>(kTable[keyCode]) : 0;
}

void UpdateKeys() {
  Down() = TheBackend().KeysDown(CurrentPass());
}

}  // namespace kit

int CheckHitKey(int keyCode) {
  if (keyCode < 0 || keyCode > 255) return 0;
  return kit::Down().test(keyCode) ? 1 : 0;
}

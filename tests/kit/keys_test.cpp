// Key codes are DirectInput scan codes, mapped from physical keys (SDL scancodes).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/internal.h"
#include "kit/kit.h"

namespace {

// The SDL scancode of a key by SDL's name for it.
SDL_Scancode Key(const std::string& name) {
  return SDL_GetScancodeFromName(name.c_str());
}

// The kit key code whose key is the named one, or -1.
int CodeOf(const std::string& name) {
  for (int code = 0; code < 256; ++code)
    if (kit::ScancodeForKey(code) == Key(name)) return code;
  return -1;
}

TEST(KeyMapping, TheGamesKeysAreTheKeysOfTheirNames) {
  const std::pair<int, const char*> keys[] = {
      {KEY_ESC, "Escape"}, {KEY_RETURN, "Return"}, {KEY_SPACE, "Space"}, {KEY_UP, "Up"},
      {KEY_LEFT, "Left"},  {KEY_RIGHT, "Right"},   {KEY_DOWN, "Down"},
  };
  for (const auto& [code, name] : keys) EXPECT_EQ(kit::ScancodeForKey(code), Key(name)) << name;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    EXPECT_EQ(kit::ScancodeForKey(KEY_LETTERS[letter - 'A']), Key(std::string(1, letter)))
        << letter;
}

// Scan codes number a PC keyboard's keys along its rows, from ESC (1) to the keypad's full
// stop (0x53).
TEST(KeyMapping, ScanCodesRunAlongTheKeyboardsRows) {
  const std::vector<std::string> keys = {
      "Escape",    "1",        "2",        "3",        "4",           "5",        "6",
      "7",         "8",        "9",        "0",        "-",           "=",        "Backspace",
      "Tab",       "Q",        "W",        "E",        "R",           "T",        "Y",
      "U",         "I",        "O",        "P",        "[",           "]",        "Return",
      "Left Ctrl", "A",        "S",        "D",        "F",           "G",        "H",
      "J",         "K",        "L",        ";",        "'",           "`",        "Left Shift",
      "\\",        "Z",        "X",        "C",        "V",           "B",        "N",
      "M",         ",",        ".",        "/",        "Right Shift", "Keypad *", "Left Alt",
      "Space",     "CapsLock", "F1",       "F2",       "F3",          "F4",       "F5",
      "F6",        "F7",       "F8",       "F9",       "F10",         "Numlock",  "ScrollLock",
      "Keypad 7",  "Keypad 8", "Keypad 9", "Keypad -", "Keypad 4",    "Keypad 5", "Keypad 6",
      "Keypad +",  "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 0",    "Keypad .",
  };
  for (size_t i = 0; i < keys.size(); ++i) {
    ASSERT_NE(Key(keys[i]), SDL_SCANCODE_UNKNOWN) << keys[i];
    EXPECT_EQ(kit::ScancodeForKey(static_cast<int>(i) + 1), Key(keys[i])) << keys[i];
  }
  EXPECT_EQ(CodeOf("F11"), 0x57);
  EXPECT_EQ(CodeOf("F12"), 0x58);
}

// A key that a PC keyboard sends with an extra prefix byte has the code of the key it
// doubles, plus 0x80: the arrows and the block above them those of the keypad's digits.
TEST(KeyMapping, ExtendedKeysAreTheirTwinsPlus0x80) {
  const std::pair<const char*, const char*> twins[] = {
      {"Keypad Enter", "Return"}, {"Right Ctrl", "Left Ctrl"}, {"Keypad /", "/"},
      {"Right Alt", "Left Alt"},  {"Home", "Keypad 7"},        {"Up", "Keypad 8"},
      {"PageUp", "Keypad 9"},     {"Left", "Keypad 4"},        {"Right", "Keypad 6"},
      {"End", "Keypad 1"},        {"Down", "Keypad 2"},        {"PageDown", "Keypad 3"},
      {"Insert", "Keypad 0"},     {"Delete", "Keypad ."},
  };
  for (const auto& [extended, twin] : twins) {
    ASSERT_NE(CodeOf(twin), -1) << twin;
    EXPECT_EQ(CodeOf(extended), CodeOf(twin) + 0x80) << extended;
  }
}

TEST(KeyMapping, NoTwoCodesShareAKeyAndUnusedCodesAreUnmapped) {
  std::set<int> seen;
  int mapped = 0;
  for (int code = 0; code < 256; ++code) {
    const int scancode = kit::ScancodeForKey(code);
    if (scancode == 0) continue;
    ++mapped;
    EXPECT_TRUE(seen.insert(scancode).second) << "code 0x" << std::hex << code;
  }
  EXPECT_GE(mapped, 100);  // a full PC keyboard
  for (int code : {0x00, 0x54, 0x5A, 0x80, 0xFF, -1, 256, 1000})
    EXPECT_EQ(kit::ScancodeForKey(code), 0) << code;
}

TEST(KeyMapping, CodesOutsideTheTableAreNeverDown) {
  for (int code : {-1, 256, 0x7FFFFFFF, -0x7FFFFFFF}) EXPECT_EQ(CheckHitKey(code), 0) << code;
}

}  // namespace

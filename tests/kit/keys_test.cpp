// Key codes are DirectInput scan codes, mapped from physical keys (SDL scancodes).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "kit/internal.h"
#include "kit/kit.h"

namespace {

TEST(KeyMapping, GameKeysAreTheirPhysicalKeys) {
  // The keys the game tests, with their scan codes as a PC keyboard numbers them.
  const std::map<int, SDL_Scancode> keys = {
      {0x01, SDL_SCANCODE_ESCAPE}, {0x1C, SDL_SCANCODE_RETURN}, {0x39, SDL_SCANCODE_SPACE},
      {0xC8, SDL_SCANCODE_UP},     {0xCB, SDL_SCANCODE_LEFT},   {0xCD, SDL_SCANCODE_RIGHT},
      {0xD0, SDL_SCANCODE_DOWN},   {0x1E, SDL_SCANCODE_A},      {0x30, SDL_SCANCODE_B},
      {0x2E, SDL_SCANCODE_C},      {0x20, SDL_SCANCODE_D},      {0x12, SDL_SCANCODE_E},
      {0x21, SDL_SCANCODE_F},      {0x22, SDL_SCANCODE_G},      {0x23, SDL_SCANCODE_H},
      {0x17, SDL_SCANCODE_I},      {0x24, SDL_SCANCODE_J},      {0x25, SDL_SCANCODE_K},
      {0x26, SDL_SCANCODE_L},      {0x32, SDL_SCANCODE_M},      {0x31, SDL_SCANCODE_N},
      {0x18, SDL_SCANCODE_O},      {0x19, SDL_SCANCODE_P},      {0x10, SDL_SCANCODE_Q},
      {0x13, SDL_SCANCODE_R},      {0x1F, SDL_SCANCODE_S},      {0x14, SDL_SCANCODE_T},
      {0x16, SDL_SCANCODE_U},      {0x2F, SDL_SCANCODE_V},      {0x11, SDL_SCANCODE_W},
      {0x2D, SDL_SCANCODE_X},      {0x15, SDL_SCANCODE_Y},      {0x2C, SDL_SCANCODE_Z},
  };
  for (const auto& [code, scancode] : keys)
    EXPECT_EQ(kit::ScancodeForKey(code), scancode) << "code 0x" << std::hex << code;
}

TEST(KeyMapping, RestOfTheMainKeyboard) {
  const std::map<int, SDL_Scancode> keys = {
      {0x02, SDL_SCANCODE_1},         {0x0B, SDL_SCANCODE_0},        {0x0C, SDL_SCANCODE_MINUS},
      {0x0E, SDL_SCANCODE_BACKSPACE}, {0x0F, SDL_SCANCODE_TAB},      {0x1D, SDL_SCANCODE_LCTRL},
      {0x2A, SDL_SCANCODE_LSHIFT},    {0x36, SDL_SCANCODE_RSHIFT},   {0x38, SDL_SCANCODE_LALT},
      {0x3B, SDL_SCANCODE_F1},        {0x44, SDL_SCANCODE_F10},      {0x57, SDL_SCANCODE_F11},
      {0x58, SDL_SCANCODE_F12},       {0x9C, SDL_SCANCODE_KP_ENTER}, {0x9D, SDL_SCANCODE_RCTRL},
      {0xB8, SDL_SCANCODE_RALT},      {0xC7, SDL_SCANCODE_HOME},     {0xCF, SDL_SCANCODE_END},
      {0xC9, SDL_SCANCODE_PAGEUP},    {0xD1, SDL_SCANCODE_PAGEDOWN}, {0xD2, SDL_SCANCODE_INSERT},
      {0xD3, SDL_SCANCODE_DELETE},    {0x47, SDL_SCANCODE_KP_7},     {0x52, SDL_SCANCODE_KP_0},
  };
  for (const auto& [code, scancode] : keys)
    EXPECT_EQ(kit::ScancodeForKey(code), scancode) << "code 0x" << std::hex << code;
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

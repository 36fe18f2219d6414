// The kit: the game's platform layer over SDL2 for the window, drawing, pictures, text,
// sound, keyboard and clock. The game shows, plays and reads keys only through these calls.
// Its files are its own: the dictionary is read through SQLite, and the save file is
// written with POSIX calls directly, by design (for the safe write: a temporary file,
// fsync and rename), not through the kit.
// Results follow the game kit's conventions: 0 or a handle on success, -1 on failure.
#pragma once

#include <cstdint>

// Windows-style entry point types, so the game keeps its usual entry signature.
using HINSTANCE = void*;
using LPSTR = char*;
#define WINAPI

constexpr int TRUE = 1;
constexpr int FALSE = 0;

// The game's entry function; kit/entry.cpp's main() calls it.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showMode);

// ---- set-up and frame -------------------------------------------------------
int SetUseCharCodeFormat(int codePage);
int ChangeWindowMode(int windowed);
int SetFullScreenResolutionMode(int mode);
int SetUseDirect3DVersion(int version);
int SetWindowIconID(int id);
// The kit's own: the folder of the icon files, named ID-SIZE.png (SIZE 128, 64, 32 or
// 16 px; the largest there is goes to the window). Without it the window keeps the
// desktop's default icon.
int SetWindowIconFolder(const char16_t* folder);
int SetMainWindowText(const char16_t* title);
int SetWindowSize(int width, int height);
int SetGraphMode(int width, int height, int bitDepth, int refreshRate);
// The kit's own: a small box over the desktop holding the text, titled with the window's
// title, that returns once the player closes it. It needs no initialised kit, so it can say
// why the game does not start. -1 when there is no desktop to show it on (headless, no
// display).
int ShowMessageBox(const char16_t* text);
int DxLib_Init();
int DxLib_End();
int ProcessMessage();
int ClearDrawScreen(const void* rect = nullptr);
int ScreenFlip();

// ---- drawing and pictures ---------------------------------------------------
// The front screen's size: the one graph mode the kit offers.
constexpr int SCREEN_WIDTH = 720;
constexpr int SCREEN_HEIGHT = 480;

constexpr int DX_SCREEN_FRONT = -4;
constexpr int DX_BLENDMODE_NOBLEND = 0;
constexpr int DX_BLENDMODE_ALPHA = 1;

unsigned int GetColor(int red, int green, int blue);
int DrawBox(int x1, int y1, int x2, int y2, unsigned int color, int fill);
int DrawGraph(int x, int y, int graph, int transparent);
int DrawRectGraph(int destX, int destY, int srcX, int srcY, int width, int height, int graph,
                  int transparent);
int DrawRectExtendGraph(int destX1, int destY1, int destX2, int destY2, int srcX, int srcY,
                        int width, int height, int graph, int transparent);
int SetDrawBlendMode(int mode, int param);
int MakeScreen(int width, int height, int useAlpha);
int SetDrawScreen(int screen);
int LoadGraph(const char16_t* path, int notUse3D = FALSE);

// ---- text ---------------------------------------------------------------------
constexpr int DX_FONTTYPE_ANTIALIASING_8X8 = 34;

int ChangeFont(const char16_t* face, int charSet = -1);
// The kit's own: the characters the game's text needs. A face that lacks one of them is
// exchanged for the nearest one that has them all; with none given, a face is taken as
// it is matched.
int SetFontCoverage(const char16_t* characters);
int SetFontSize(int size);
int ChangeFontType(int type);
int DrawString(int x, int y, const char16_t* text, unsigned int color, unsigned int edgeColor = 0);
// Formats hold %d (int), %s (const char16_t*), %lc (one UTF-16 unit) and literal text.
int DrawFormatString(int x, int y, unsigned int color, const char16_t* format, ...);
int GetDrawStringWidth(const char16_t* text, int length, int vertical = FALSE);
// Appends to the on-screen debug log, which is drawn over every presented frame.
int printfDx(const char16_t* format, ...);

// ---- sound ------------------------------------------------------------------
constexpr int DX_PLAYTYPE_BACK = 1;
constexpr int DX_PLAYTYPE_LOOP = 3;

int LoadSoundMem(const char16_t* path, int bufferCount = 3, int unionHandle = -1);
int PlaySoundMem(int sound, int playType, int fromTop = TRUE);
int StopSoundMem(int sound);
int ChangeVolumeSoundMem(int volume, int sound);

// ---- keyboard and clock -----------------------------------------------------
// Key codes are PC keyboard scan codes, so a key is found by where it lies, whatever
// the keyboard layout.
constexpr int KEY_ESC = 0x01;
constexpr int KEY_RETURN = 0x1C;
constexpr int KEY_SPACE = 0x39;
constexpr int KEY_UP = 0xC8;
constexpr int KEY_LEFT = 0xCB;
constexpr int KEY_RIGHT = 0xCD;
constexpr int KEY_DOWN = 0xD0;
// The letter keys' codes, A to Z.
constexpr int KEY_LETTERS[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

int CheckHitKey(int keyCode);
int GetNowCount(int useRdtsc = FALSE);
void Sleep(unsigned long milliseconds);

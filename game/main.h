// The game's state for the whole run and what every scene shares: the scene numbers and
// entry kinds, the frame rate, the colours, the keys and the drawing helpers.
#pragma once

#include <cstdint>

#include "game/board.h"
#include "game/save.h"
#include "game/scoring.h"
#include "game/sound.h"

struct sqlite3;

extern const unsigned int COLOR_WHITE;
extern const unsigned int COLOR_LIGHT_GRAY;
extern const unsigned int COLOR_GRAY;
extern const unsigned int COLOR_BLACK;
extern const unsigned int COLOR_LIGHT_BLUE;

// The frame loop runs 30 frames a second; the play clock and the scan's hold count them.
constexpr int kFramesPerSecond = 30;

constexpr int SCENE_LOGO = 0;
constexpr int SCENE_TITLE = 1;
constexpr int SCENE_MENU = 2;
constexpr int SCENE_SIZE_SELECT = 10;
constexpr int SCENE_PLAY = 11;
constexpr int SCENE_RESULT = 20;

// What a frame that changes the scene yields: the next scene's entry frame then counts one
// more, so it is negative, and a return keeps what it can (the title's music) where a full
// entry starts it afresh.
constexpr int SCENE_ENTRY_RETURN = -10;
constexpr int SCENE_ENTRY_FULL = -20;

// True on a scene's entry frame, which sets the scene up.
constexpr bool IsEntryFrame(std::int32_t sceneFrame) {
  return sceneFrame < 0;
}
// True on an entry frame that a SCENE_ENTRY_FULL led to.
constexpr bool IsFullEntry(std::int32_t sceneFrame) {
  return sceneFrame < SCENE_ENTRY_RETURN;
}

struct GameContext {
  // The scene that runs the next frame (SCENE_*); a scene sets another one to leave.
  std::int32_t scene = SCENE_LOGO;
  // The scene's frame counter: its last frame's yield plus one; -10 makes an entry frame.
  std::int32_t sceneFrame = -10;
  // 1 while the game runs; the title's ESC makes it 0 and the loop ends after that frame.
  std::uint8_t running = 1;
  // The records and settings, loaded at start-up; the settings and the scan change them.
  SaveRecord save = {};
  // False when savedata was there but could not be read: then nothing is ever written to it.
  bool saveWritable = true;
  // The game in play: mode (menu), size and time (size selection), cursor, score (play, scan).
  GameStatus status = {};
  // The letters and highlights; the size selection empties it, play fills it, the scan marks it.
  BoardCell board[kBoardCells][kBoardCells] = {};
  // Where the scoring scan stands (scoring scene); set afresh on the scene's entry frame.
  ScanState scan = {};
  // The words the scan found, in the order found; the results page through them.
  FoundWord foundWords[kFoundWordCount] = {};
  // The dictionary, opened at start-up for the whole run; nullptr when SQLite made none.
  sqlite3* database = nullptr;
  // The track heard on the title, size selection, play and scoring; -1 until one is loaded.
  int musicMain = -1;
  // The menu's track, started with the title's and silent until the menu.
  int musicMenu = -1;
  // The effects by EffectSlot; -1 until a scene's sound set-up loads them.
  int effects[kEffectSlots] = {-1, -1, -1, -1, -1, -1, -1};
  // The current scene's sprite sheet: the menu's, the play sheet from the size selection.
  int sheet = -1;
  // The whole-screen picture of the logo, then of the title.
  int picture = -1;
  // The menu's open dialog picture (the manual or the settings).
  int dialogPicture = -1;
  // A white screen, made at start-up, that DrawVeil lays over the window.
  int veilScreen = -1;
  // The menu panel's left edge, sliding in from -200 to 0 over the opening.
  std::int32_t menuPanelX = 0;
  // The menu item under the bar (0-4), or while the settings are open their row (0-2).
  std::int32_t menuCursor = 0;
  // The dialog open over the menu (MENU_DIALOG_*).
  std::int32_t menuDialog = 0;
  // Where play stands (PLAY_*); the countdown's first phase on play's entry frame.
  std::int32_t playPhase = 0;
  // 1 while play's finish dialog shows, else 0.
  std::int32_t playOverlay = 0;
  // The found word shown on the results page, from 0.
  std::int32_t resultPage = 0;
  // The version line's width in pixels, measured on the title's entry frame.
  std::int32_t versionWidth = 0;
};

// True when the key (a kit key code) went down in this frame.
bool KeyPressed(int code);
// One sprite of the current scene's sheet at (dx, dy), drawn with its transparency.
void DrawSprite(const GameContext& context, int dx, int dy, int sx, int sy, int w, int h);
// The white veil at alpha 178 over the whole window; leaves blending opaque.
void DrawVeil(const GameContext& context);
// Writes the records to savedata, unless the run found the file there but unreadable: then
// writing would replace the player's records with the defaults.
void SaveRecords(const GameContext& context);

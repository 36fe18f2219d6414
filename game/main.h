// The game's state for the whole run, the frame loop and the helpers every scene uses.
#pragma once

#include <sqlite3.h>

#include <cstdint>

#include "game/board.h"
#include "game/save.h"
#include "game/scoring.h"
#include "game/sound.h"

extern const unsigned int COLOR_WHITE;
extern const unsigned int COLOR_LIGHT_GRAY;
extern const unsigned int COLOR_GRAY;
extern const unsigned int COLOR_BLACK;
extern const unsigned int COLOR_LIGHT_BLUE;

constexpr int SCENE_LOGO = 0;
constexpr int SCENE_TITLE = 1;
constexpr int SCENE_MENU = 2;
constexpr int SCENE_SIZE_SELECT = 10;
constexpr int SCENE_PLAY = 11;
constexpr int SCENE_RESULT = 20;

constexpr int SCENE_ENTRY_RETURN = -10;
constexpr int SCENE_ENTRY_FULL = -20;

constexpr int KEY_ESC = 1;
constexpr int KEY_RETURN = 28;
constexpr int KEY_SPACE = 57;
constexpr int KEY_UP = 200;
constexpr int KEY_LEFT = 203;
constexpr int KEY_RIGHT = 205;
constexpr int KEY_DOWN = 208;

constexpr int kKeyCount = 256;

struct GameContext {
  std::int32_t scene = SCENE_LOGO;
  std::int32_t sceneFrame = -10;
  std::uint8_t running = 1;
  std::int32_t pacingFrame = 0;
  std::int32_t pacingBase = 0;
  std::int32_t keyCounters[kKeyCount] = {};
  SaveRecord save = {};
  GameStatus status = {};
  BoardCell board[kBoardCells][kBoardCells] = {};
  ScanState scan = {};
  FoundWord foundWords[kFoundWordCount] = {};
  sqlite3* database = nullptr;
  int musicMain = -1;
  int musicMenu = -1;
  int effects[kEffectSlots] = {-1, -1, -1, -1, -1, -1, -1};
  int sheet = -1;
  int picture = -1;
  int dialogPicture = -1;
  int veilScreen = -1;
  std::int32_t menuPanelX = 0;
  std::int32_t menuCursor = 0;
  std::int32_t menuDialog = 0;
  std::int32_t playPhase = 0;
  std::int32_t playOverlay = 0;
  std::int32_t resultPage = 0;
  std::int32_t versionWidth = 0;
};

// True when the key went down in this frame.
bool KeyPressed(const GameContext& context, int code);
// The white veil at alpha 178 over the whole window; leaves blending opaque.
void DrawVeil(const GameContext& context);

// One pass's key sampling: every counter grows while its key is down and is 0 when up.
void UpdateKeyCounters(GameContext& context);
// Runs the current scene's frame handler and returns the value it yields.
int DispatchScene(GameContext& context);

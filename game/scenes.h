// The six scenes' frame handlers. Each takes the game state for one frame and yields
// the value from which the next scene frame counter is made.
#pragma once

struct GameContext;

// Play phases.
constexpr int PLAY_COUNTDOWN = 0;
constexpr int PLAY_START = 3;
constexpr int PLAY_RUNNING = 10;
constexpr int PLAY_PAUSED = 11;
constexpr int PLAY_TIME_UP = 101;
constexpr int PLAY_TIME_UP_END = 104;

// Menu dialogs.
constexpr int MENU_DIALOG_NONE = 0;
constexpr int MENU_DIALOG_MANUAL = 10;
constexpr int MENU_DIALOG_SETTINGS = 20;

int LogoFrame(GameContext& context);
int TitleFrame(GameContext& context);
int MenuFrame(GameContext& context);
int SizeSelectFrame(GameContext& context);
int PlayFrame(GameContext& context);
int ResultFrame(GameContext& context);

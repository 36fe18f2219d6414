// The six scenes' frame handlers. Each takes the game state for one frame and yields
// the value from which the next scene frame counter is made.
#pragma once

struct GameContext;

// Play phases. Each of the countdown, the start and the time-up lasts one second.
constexpr int PLAY_COUNTDOWN_3 = 0;  // the countdown shows 3: play's first phase
constexpr int PLAY_COUNTDOWN_2 = 1;
constexpr int PLAY_COUNTDOWN_1 = 2;
constexpr int PLAY_START = 3;  // the start banner; the board takes keys from here on
constexpr int PLAY_RUNNING = 10;
constexpr int PLAY_PAUSED = 11;
constexpr int PLAY_TIME_UP_1 = 101;  // the time-up banner's three seconds
constexpr int PLAY_TIME_UP_2 = 102;
constexpr int PLAY_TIME_UP_3 = 103;
constexpr int PLAY_TIME_UP_END = 104;  // still showing the banner, its frame ends play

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

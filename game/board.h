// The letter board, the play-screen header and the score in sprite digits, all drawn from
// the play sheet.
#pragma once

#include <cstdint>

struct GameContext;

constexpr int MODE_TIMED = 0;
constexpr int MODE_UNTIMED = 1;

constexpr int HIGHLIGHT_NONE = 0;
constexpr int HIGHLIGHT_CURSOR = 1;
constexpr int HIGHLIGHT_WORD = 2;

constexpr int kBoardCells = 6;  // the board is always 6 x 6; the top-left size x size is used

struct BoardCell {
  std::int32_t letter;     // 0 empty, 1-26 = A-Z
  std::int32_t highlight;  // HIGHLIGHT_*
};

struct GameStatus {
  std::int32_t mode;
  std::int32_t size;
  std::int32_t timeLeft;
  std::int32_t score;
  std::int32_t cursorX;
  std::int32_t cursorY;
};

// Decimal digits of n (1 for 0); a negative n counts its sign as one more digit.
int CountDigits(int n);
// Selects the game's text face at the given pixel size, anti-aliased.
void SetTextFont(int size);
// The grey panel under a board of 4, 5 or 6 cells a side, moved by xOffset; none for
// other sizes.
void DrawBoardPanel(int size, int xOffset);
// Draws the board panel and the size x size cells, every x moved by xOffset.
void DrawBoard(int sheet, const BoardCell board[kBoardCells][kBoardCells], GameStatus status,
               int xOffset);
// White background, header, rule and, when showTimer, the timer block with status.timeLeft.
void DrawPlayHeader(const GameContext& context, bool showTimer);
// The score in sprite digits, left-aligned from (440, 100).
void DrawScoreDigits(const GameContext& context, int score);

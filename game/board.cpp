// Placeholder until the board drawing is written.
#include "game/board.h"

#include "game/main.h"

const char16_t BoardLetters[27][2] = {};
int CountDigits(int) { return 1; }
void SetTextFont(int) {}
void DrawBoard(int, const BoardCell[kBoardCells][kBoardCells], GameStatus, int) {}
void DrawPlayHeader(const GameContext&, bool) {}
void DrawScoreDigits(const GameContext&, int) {}

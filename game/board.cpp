// The letter board, the play-screen header and the score in sprite digits, all drawn
// from the play sheet. These routines keep no state and draw under the blend in force.
#include "game/board.h"

#include <cmath>
#include <cstdint>

#include "game/main.h"
#include "kit/kit.h"

namespace {

// Full-width letters for display, indexed by BoardCell::letter; entry 0 is empty.
const char16_t kBoardLetters[27][2] = {
    {0, 0},     {u'Ａ', 0}, {u'Ｂ', 0}, {u'Ｃ', 0}, {u'Ｄ', 0}, {u'Ｅ', 0}, {u'Ｆ', 0},
    {u'Ｇ', 0}, {u'Ｈ', 0}, {u'Ｉ', 0}, {u'Ｊ', 0}, {u'Ｋ', 0}, {u'Ｌ', 0}, {u'Ｍ', 0},
    {u'Ｎ', 0}, {u'Ｏ', 0}, {u'Ｐ', 0}, {u'Ｑ', 0}, {u'Ｒ', 0}, {u'Ｓ', 0}, {u'Ｔ', 0},
    {u'Ｕ', 0}, {u'Ｖ', 0}, {u'Ｗ', 0}, {u'Ｘ', 0}, {u'Ｙ', 0}, {u'Ｚ', 0},
};

constexpr int kCellSize = 50;
constexpr int kCellPitch = 60;
constexpr int kLetterInset = 4;
constexpr int kBoardFontSize = 42;
constexpr int kFontTypeAntialiased = DX_FONTTYPE_ANTIALIASING_8X8;

// Where the sprites lie on the play sheet.
constexpr int kCellSheetX = 130;
constexpr int kDigitSheetY = 80;
constexpr int kDigitWidth = 27;
constexpr int kDigitHeight = 36;

constexpr int kScoreX = 440;
constexpr int kScoreY = 100;

struct BoardLayout {
  int panelX1, panelY1, panelX2, panelY2;
  int cellX, cellY;
};

// Panels of the three board sizes, each centred on (360, 265) before the x offset.
constexpr BoardLayout kLayouts[3] = {
    {215, 120, 505, 410, 245, 150},  // 4 x 4, margin 30
    {190, 95, 530, 435, 215, 120},   // 5 x 5, margin 25
    {165, 70, 555, 460, 185, 90},    // 6 x 6, margin 20
};

void DrawDigit(const GameContext& context, int dx, int dy, int digit) {
  DrawSprite(context, dx, dy, kDigitWidth * digit + 1, kDigitSheetY, kDigitWidth, kDigitHeight);
}

}  // namespace

int CountDigits(int n) {
  if (n < 0) {
    // Only a damaged save file brings a negative number here: its digits and the sign.
    std::int64_t magnitude = -static_cast<std::int64_t>(n);
    int digits = 1;
    while (magnitude >= 10) {
      magnitude /= 10;
      ++digits;
    }
    return digits + 1;
  }
  if (n == 0) return 1;
  return static_cast<int>(std::log10(static_cast<double>(n)) + 1.0);
}

void SetTextFont(int size) {
  ChangeFont(u"ＭＳ ゴシック", -1);
  SetFontSize(size);
  ChangeFontType(kFontTypeAntialiased);
}

void DrawBoardPanel(int size, int xOffset) {
  if (size < 4 || size > 6) return;
  const BoardLayout& layout = kLayouts[size - 4];
  DrawBox(layout.panelX1 + xOffset, layout.panelY1, layout.panelX2 + xOffset, layout.panelY2,
          COLOR_GRAY, TRUE);
}

void DrawBoard(int sheet, const BoardCell board[kBoardCells][kBoardCells], GameStatus status,
               int xOffset) {
  DrawBoardPanel(status.size, xOffset);
  int firstX = 0;
  int firstY = 0;
  if (status.size >= 4 && status.size <= 6) {
    firstX = kLayouts[status.size - 4].cellX + xOffset;
    firstY = kLayouts[status.size - 4].cellY;
  }

  SetTextFont(kBoardFontSize);
  // The board holds 6 x 6 cells; a larger size could only read past it.
  const int size = status.size < kBoardCells ? status.size : kBoardCells;
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      const BoardCell& cell = board[r][c];
      const int x = firstX + kCellPitch * c;
      const int y = firstY + kCellPitch * r;
      // The cell picture is copied whole, its transparent pixels included.
      DrawRectGraph(x, y, kCellSheetX + kCellSize * cell.highlight, 0, kCellSize, kCellSize, sheet,
                    FALSE);
      const int letter = cell.letter >= 0 && cell.letter <= 26 ? cell.letter : 0;
      DrawString(x + kLetterInset, y + kLetterInset, kBoardLetters[letter], COLOR_WHITE, 0);
    }
  }
}

void DrawPlayHeader(const GameContext& context, bool showTimer) {
  DrawBox(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, COLOR_WHITE, TRUE);
  DrawSprite(context, 15, 6, 0, 0, 92, 40);
  if (showTimer) {
    DrawSprite(context, 460, 10, 0, 40, 40, 40);
    DrawSprite(context, 508, 28, 40, 40, 85, 20);
    DrawSprite(context, 690, 28, 40, 60, 30, 20);
    // Always three digits, leading zeros included: the time is at most 120 seconds.
    const int timeLeft = context.status.timeLeft;
    DrawDigit(context, 600, 13, timeLeft / 100);
    DrawDigit(context, 627, 13, (timeLeft / 10) % 10);
    DrawDigit(context, 654, 13, timeLeft % 10);
  }
  DrawBox(0, 49, SCREEN_WIDTH, 51, COLOR_GRAY, TRUE);
}

void DrawScoreDigits(const GameContext& context, int score) {
  if (score < 0) return;  // the scan only ever adds to a score that starts at 0
  const int digits = CountDigits(score);
  for (int i = 0; i < digits; ++i) {
    const int power = static_cast<int>(std::lround(std::pow(10.0, digits - 1 - i)));
    DrawDigit(context, kScoreX + kDigitWidth * i, kScoreY, (score / power) % 10);
  }
}

// The scan display, the results view and the meaning text of the scoring scene.
#include "game/scenes/result_view.h"

#include "game/board.h"
#include "game/main.h"
#include "game/meaning_grid.h"
#include "game/scoring.h"
#include "kit/kit.h"

namespace {

constexpr int kTextX = 500;
constexpr int kWordY = 214;
constexpr int kWordFontSize = 36;
constexpr int kSmallFontSize = 18;
constexpr int kUnitPitch = 17;
constexpr int kLinePitch = 22;

// Units before the terminating zero, never past the buffer.
int TextUnits(const char16_t* text, int capacity) {
  int n = 0;
  while (n < capacity && text[n] != 0) ++n;
  return n;
}

// The board shows one record's cells: a held word's, the candidate's, or a page's.
void ShowHighlights(GameContext& context, const FoundWord& record) {
  for (int r = 0; r < kBoardCells; ++r)
    for (int c = 0; c < kBoardCells; ++c)
      context.board[r][c].highlight = record.highlights[r * kBoardCells + c];
}

}  // namespace

void DrawMeaningText(const char16_t* text, int top, int lineLimit) {
  const int length = TextUnits(text, kMeaningUnits);
  int column = 0;
  int line = 0;
  // Every unit takes one place, a space or a line break as much as a letter.
  for (int index = 0; index < length; ++index) {
    DrawFormatString(kTextX + kUnitPitch * column, top + kLinePitch * line, COLOR_BLACK, u"%lc",
                     static_cast<int>(text[index]));
    if (++column == kMeaningPlacesPerLine) {
      column = 0;
      ++line;
    }
    if (line >= lineLimit) return;
  }
}

void DrawScanDisplay(GameContext& context) {
  const ScanState& scan = context.scan;
  DrawSprite(context, 285, 13, 580, 440, 420, 24);

  const bool holdingWord = scan.foundCount >= 1 && scan.candidateMeaning[0] != 0;
  ShowHighlights(context, context.foundWords[holdingWord ? scan.foundCount - 1 : scan.foundCount]);

  // Passed-over candidates show too while a streak runs, as far as they were built.
  if (scan.combo >= 1) {
    const int length = TextUnits(scan.candidate, kWordUnits);
    SetTextFont(kWordFontSize);
    DrawFormatString(kTextX, kWordY, COLOR_BLACK, u"%s", scan.candidate);
    SetTextFont(kSmallFontSize);
    DrawFormatString(kTextX, 256, COLOR_BLACK, u"%d COMBO!!", scan.combo);
    DrawFormatString(kTextX, 274, COLOR_BLACK, u"%d × %d × %d = %d", length, scan.combo,
                     kPointsPerLetter, WordScore(length, scan.combo));
    DrawMeaningText(scan.candidateMeaning, 308, kScanMeaningLines);
  }
  DrawScoreDigits(context, context.status.score);
}

void DrawResultsView(GameContext& context) {
  DrawSprite(context, 285, 13, 580, 465, 420, 24);
  DrawSprite(context, 440, 155, 100, 272, 100, 32);

  const FoundWord& page = context.foundWords[context.resultPage];
  ShowHighlights(context, page);
  SetTextFont(kWordFontSize);
  DrawFormatString(kTextX, kWordY, COLOR_BLACK, u"%s", page.wordText);
  DrawScoreDigits(context, context.status.score);
  SetTextFont(kSmallFontSize);
  DrawMeaningText(page.meaningText, 256, kResultsMeaningLines);
}

// The scoring scan: one candidate stretch a frame, rows first, then columns. A stretch
// with every cell filled is looked up; a hit is scored as length x combo x 10 and held on
// screen until the scene frame counter next completes a second.
#include "game/scoring.h"

#include <cstdint>
#include <cstring>

#include "game/main.h"
#include "game/save.h"
#include "game/sound.h"

namespace {

// ASCII letters for dictionary queries, indexed by BoardCell::letter; entry 0 is empty.
const char16_t* const kQueryLetters[27] = {
    u"",  u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I", u"J", u"K", u"L", u"M",
    u"N", u"O", u"P", u"Q", u"R", u"S", u"T", u"U", u"V", u"W", u"X", u"Y", u"Z",
};

// Copies src into dst of capacity units, always terminated, never past the buffer.
void CopyUnits(char16_t* dst, int capacity, const char16_t* src) {
  int i = 0;
  for (; i < capacity - 1 && src[i] != 0; ++i) dst[i] = src[i];
  dst[i] = 0;
}

// Appends src to the text already in dst, within its capacity; returns the new length.
int AppendUnits(char16_t* dst, int capacity, int length, const char16_t* src) {
  for (int i = 0; length < capacity - 1 && src[i] != 0; ++i) dst[length++] = src[i];
  dst[length] = 0;
  return length;
}

// The letter at (row, column), with anything that is no letter A-Z taken as empty.
int LetterAt(const GameContext& context, int row, int column) {
  if (row < 0 || row >= kBoardCells || column < 0 || column >= kBoardCells) return 0;
  const int letter = context.board[row][column].letter;
  return letter >= 1 && letter <= 26 ? letter : 0;
}

// A damaged save file may hold any total; it stops growing rather than overflow.
void CountUp(std::int32_t& value) {
  if (value < INT32_MAX) ++value;
}

void RecordHit(GameContext& context, FoundWord& record, int length) {
  ScanState& scan = context.scan;
  CopyUnits(record.wordText, kWordUnits, scan.candidate);
  CopyUnits(record.meaningText, kMeaningUnits, scan.candidateMeaning);
  PlayEffect(context, SE_WORD_FOUND);
  ++scan.foundCount;
  ++scan.combo;
  CountUp(context.save.totalWordsFound);
  if (context.save.bestCombo < scan.combo) context.save.bestCombo = scan.combo;
  context.status.score += WordScore(length, scan.combo);
}

// Moves to the next candidate; true when the one just examined was the last.
bool Advance(GameContext& context) {
  ScanState& scan = context.scan;
  const int size = context.status.size;
  ++scan.end;
  if (scan.direction == SCAN_ROWS) {
    if (scan.end >= size) {
      if (scan.x <= size - 3) {
        ++scan.x;
        scan.end = scan.x + 1;
      } else {
        ++scan.y;
        scan.x = 0;
        scan.end = 1;
      }
    }
    if (scan.y >= size) {
      scan.direction = SCAN_COLUMNS;
      scan.x = 0;
      scan.y = 0;
      scan.end = 1;
    }
    return false;
  }
  if (scan.end >= size) {
    if (scan.y <= size - 3) {
      ++scan.y;
      scan.end = scan.y + 1;
    } else {
      ++scan.x;
      scan.y = 0;
      scan.end = 1;
    }
  }
  return scan.x >= size;
}

}  // namespace

int WordScore(int length, int combo) { return length * combo * kPointsPerLetter; }

void ResetScan(GameContext& context) {
  context.scan = ScanState{};
  context.scan.direction = SCAN_ROWS;
  context.scan.x = 0;
  context.scan.y = 0;
  context.scan.end = 1;
  std::memset(context.foundWords, 0, sizeof context.foundWords);
}

ScanView ScanStep(GameContext& context) {
  ScanState& scan = context.scan;
  if (scan.candidateMeaning[0] != 0) return ScanView::kScan;  // a hit is still on show

  scan.candidate[0] = 0;
  for (auto& row : context.board) {
    for (BoardCell& cell : row) cell.highlight = HIGHLIGHT_NONE;
  }
  // The working record: the next found word, if this candidate is one. The scan has at
  // most 180 candidates, so it always lies inside the table.
  const bool scanning = scan.direction == SCAN_ROWS || scan.direction == SCAN_COLUMNS;
  if (!scanning && scan.direction == SCAN_DONE) return ScanView::kResults;
  if (!scanning || scan.foundCount < 0 || scan.foundCount >= kFoundWordCount)
    return ScanView::kScan;
  FoundWord& record = context.foundWords[scan.foundCount];
  std::memset(record.highlights, 0, sizeof record.highlights);

  // Build the candidate up to its last cell or its first empty one.
  const bool rows = scan.direction == SCAN_ROWS;
  const int start = rows ? scan.x : scan.y;
  int length = 0;
  for (int i = start; i <= scan.end; ++i) {
    const int row = rows ? scan.y : i;
    const int column = rows ? i : scan.x;
    const int letter = LetterAt(context, row, column);
    if (letter == 0) break;
    length = AppendUnits(scan.candidate, kWordUnits, length, kQueryLetters[letter]);
    record.highlights[row * kBoardCells + column] = HIGHLIGHT_WORD;
  }

  // Only a stretch with every cell filled is looked up; the others leave the combo alone.
  if (length >= 2 && length == scan.end - start + 1) {
    const Meaning meaning = LookupMeaning(context.database, scan.candidate);
    CopyUnits(scan.candidateMeaning, kMeaningUnits, meaning.text);
    if (scan.candidateMeaning[0] != 0) {
      RecordHit(context, record, length);
    } else {
      scan.combo = 0;
    }
  }

  if (Advance(context)) FinishScan(context);
  return ScanView::kScan;
}

void FinishScan(GameContext& context) {
  const GameStatus& status = context.status;
  // Equal counts as reached: the best is stored and written again.
  if (status.mode >= 0 && status.mode < 2 && status.size >= 0 && status.size < 8) {
    std::int32_t& best = context.save.bestScores[status.mode][status.size];
    if (best <= status.score) {
      best = status.score;
      SaveRecords(context);
    }
  }
  PlayEffect(context, SE_SCORING_DONE);
  context.scan.direction = SCAN_DONE;
  context.resultPage = 0;
}

int ReleaseWordHold(GameContext& context) {
  if (context.sceneFrame >= kFramesPerSecond) {
    context.scan.candidateMeaning[0] = 0;
    return 0;
  }
  return context.sceneFrame;
}

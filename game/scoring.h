// The scoring scan: one candidate stretch a frame, rows first, then columns.
#pragma once

#include <cstdint>

#include "game/dictionary.h"

struct GameContext;

constexpr int SCAN_ROWS = 1;
constexpr int SCAN_COLUMNS = 2;
constexpr int SCAN_DONE = 3;

constexpr int kWordUnits = 12;     // room for 11 units and the terminating zero
constexpr int kFoundWordCount = 200;
constexpr int kPointsPerLetter = 10;

struct ScanState {
  std::int32_t direction;
  std::int32_t x;
  std::int32_t y;
  std::int32_t end;
  std::int32_t foundCount;
  std::int32_t combo;
  char16_t candidate[kWordUnits];
  char16_t candidateMeaning[kMeaningUnits];
};

struct FoundWord {
  char16_t wordText[kWordUnits];
  char16_t meaningText[kMeaningUnits];
  std::int32_t highlights[36];  // index row * 6 + column
};

// What a scoring frame shows once its scan step is taken.
enum class ScanView {
  kScan,     // the scan: its candidate, or the word found and held on screen
  kResults,  // the results view: the scan was done before this frame
};

// What a word found scores: its length x the combo, counting the word, x kPointsPerLetter.
int WordScore(int length, int combo);
void ResetScan(GameContext& context);
// Examines the next candidate, unless a found word is still held on screen.
ScanView ScanStep(GameContext& context);
void FinishScan(GameContext& context);
// The value the frame yields to the scene frame counter.
int ReleaseWordHold(GameContext& context);

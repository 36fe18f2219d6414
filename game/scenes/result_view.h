// What the scoring scene shows: the scan as it runs, then the pages of the words found.
#pragma once

struct GameContext;

// The scan passes: the top strip, the candidate's or the held word's cells, while a streak
// runs the word, combo, formula and meaning, and the score.
void DrawScanDisplay(GameContext& context);
// The results view of page resultPage: its found word, meaning and cells, and the score.
void DrawResultsView(GameContext& context);
// Draws text one UTF-16 unit a place, 12 places a line from x 500 and line y top, on at
// most lineLimit lines; the font must already be chosen.
void DrawMeaningText(const char16_t* text, int top, int lineLimit);

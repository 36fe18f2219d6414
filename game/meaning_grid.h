// The meaning grid: a meaning is drawn one UTF-16 unit a place, so many places a line; the
// scan display shows its first lines, the results view more. The dictionary converter
// (tools/dictionary/grid.py) reads these three numbers from this file to cut its meanings.
#pragma once

constexpr int kMeaningPlacesPerLine = 12;
constexpr int kScanMeaningLines = 5;
constexpr int kResultsMeaningLines = 9;

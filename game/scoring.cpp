// Placeholder until the scoring scan is written.
#include "game/scoring.h"

#include "game/main.h"

const char16_t* const QueryLetters[27] = {u""};
void ResetScan(GameContext&) {}
bool ScanStep(GameContext&) { return false; }
void FinishScan(GameContext&) {}
int ReleaseWordHold(GameContext& context) { return context.sceneFrame; }

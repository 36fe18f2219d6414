// The scoring scene: the scan examines one candidate a frame while the screen shows it;
// once it is done the player pages through the words found and SPACE leads to the logo.
#include "game/board.h"
#include "game/main.h"
#include "game/scenes.h"
#include "game/scenes/result_view.h"
#include "game/scoring.h"
#include "game/sound.h"
#include "kit/kit.h"

namespace {

// True when the score has reached the stored best of this game's mode and size.
bool ReachesBest(const GameContext& context) {
  const GameStatus& status = context.status;
  if (status.mode < 0 || status.mode > 1 || status.size < 0 || status.size > 7) return false;
  return context.save.bestScores[status.mode][status.size] <= status.score;
}

// The results' keys, read once the frame is drawn, so that a new page shows from the
// next frame: LEFT and RIGHT page without wrapping round; true when SPACE leaves for the
// logo.
bool ResultsKeys(GameContext& context) {
  if (KeyPressed(KEY_LEFT) && context.resultPage > 0) {
    --context.resultPage;
    PlayEffect(context, SE_MOVE);
  }
  if (KeyPressed(KEY_RIGHT) && context.resultPage < context.scan.foundCount - 1) {
    ++context.resultPage;
    PlayEffect(context, SE_MOVE);
  }
  if (!KeyPressed(KEY_SPACE)) return false;
  PlayEffect(context, SE_DECIDE);
  StopMusic(context.musicMain);
  context.scene = SCENE_LOGO;
  return true;
}

// What every ordinary frame shows before the scan moves on.
void DrawFixedParts(const GameContext& context) {
  DrawPlayHeader(context, false);  // background, header and rule; never a timer here
  DrawSprite(context, 440, 70, 0, 120, 64, 20);
  DrawSprite(context, 440, 155, 0, 272, 100, 32);
  DrawSprite(context, 550, 155, 0, 240, 150, 32);
  if (ReachesBest(context)) DrawSprite(context, 550, 155, 150, 240, 150, 32);
  DrawSprite(context, 440, 216, 208, 120, 44, 52);
}

}  // namespace

int ResultFrame(GameContext& context) {
  if (IsEntryFrame(context.sceneFrame)) {
    SetUpScoringSound(context);
    ResetScan(context);
    return 0;
  }

  // The badge goes by the score this frame starts with, before the scan adds to it.
  DrawFixedParts(context);
  const bool results = ScanStep(context) == ScanView::kResults;
  if (results) DrawResultsView(context);
  // Not after the frame that ended the scan: its last word is scored but not shown.
  if (context.scan.direction == SCAN_ROWS || context.scan.direction == SCAN_COLUMNS)
    DrawScanDisplay(context);

  DrawBox(30, 70, 420, 460, COLOR_LIGHT_GRAY, TRUE);
  DrawBoard(context.sheet, context.board, context.status, -135);

  if (results && ResultsKeys(context)) return SCENE_ENTRY_RETURN;
  return ReleaseWordHold(context);
}

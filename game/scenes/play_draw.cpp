// The play screen: header, board (or the pause panel), the phase's sprite, and the finish
// dialog over the veil.
#include "game/scenes/play_draw.h"

#include "game/board.h"
#include "game/main.h"
#include "game/scenes.h"
#include "kit/kit.h"

namespace {

constexpr int kBannerFrames = 15;  // the start banner shows while t is below this

// The board's grey panel alone, so that no cell and no letter shows, under the pause sign.
void DrawPausePanel(const GameContext& context) {
  DrawBoardPanel(context.status.size, 0);
  DrawSprite(context, 218, 225, 484, 190, 284, 78);
}

// The start banner fades out while it grows about its centre (360, 253).
void DrawStartBanner(const GameContext& context, int t) {
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 17 * (kBannerFrames - t));
  DrawRectExtendGraph(157 - 24 * t, 205 - 6 * t, 563 + 24 * t, 301 + 6 * t, 286, 96, 406, 96,
                      context.sheet, TRUE);
}

// The countdown's figures lie side by side on the sheet, 3 first.
void DrawCountdownFigure(const GameContext& context, int place) {
  DrawSprite(context, 324, 205, 705 + 70 * place, 0, 70, 96);
}

void DrawPhaseSprite(const GameContext& context, int t) {
  switch (context.playPhase) {
    case PLAY_COUNTDOWN_3:
      DrawCountdownFigure(context, 0);
      break;
    case PLAY_COUNTDOWN_2:
      DrawCountdownFigure(context, 1);
      break;
    case PLAY_COUNTDOWN_1:
      DrawCountdownFigure(context, 2);
      break;
    case PLAY_START:
      if (t < kBannerFrames) DrawStartBanner(context, t);
      break;
    case PLAY_TIME_UP_1:
    case PLAY_TIME_UP_2:
    case PLAY_TIME_UP_3:
    case PLAY_TIME_UP_END:
      DrawSprite(context, 157, 205, 286, 0, 406, 96);
      break;
    default:
      break;  // running play shows the board alone
  }
}

}  // namespace

void DrawPlayScreen(GameContext& context, int t) {
  for (auto& row : context.board)
    for (BoardCell& cell : row) cell.highlight = HIGHLIGHT_NONE;

  DrawPlayHeader(context, context.status.mode == MODE_TIMED);
  // Set in every phase; during the pause the board and so the cursor are hidden.
  context.board[context.status.cursorY][context.status.cursorX].highlight = HIGHLIGHT_CURSOR;

  if (context.playPhase == PLAY_PAUSED) {
    DrawPausePanel(context);
  } else {
    DrawBoard(context.sheet, context.board, context.status, 0);
    DrawPhaseSprite(context, t);
  }

  if (context.playOverlay == 1) {
    DrawVeil(context);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
    DrawSprite(context, 102, 157, 203, 273, 516, 166);
  }
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
}

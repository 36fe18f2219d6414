// The play screen: header, board (or the pause panel), the phase's sprite, and the finish
// dialog over the veil.
#include "game/scenes/play_draw.h"

#include "game/board.h"
#include "game/main.h"
#include "game/scenes.h"
#include "kit/kit.h"

namespace {

constexpr int kBannerFrames = 15;  // the start banner shows while t is below this

void DrawSprite(const GameContext& context, int dx, int dy, int sx, int sy, int w, int h) {
  DrawRectGraph(dx, dy, sx, sy, w, h, context.sheet, TRUE);
}

// The grey panel over the whole board area, so that no cell and no letter shows; it is
// the board's own panel rectangle.
void DrawPausePanel(const GameContext& context) {
  struct Panel {
    int x1, y1, x2, y2;
  };
  static constexpr Panel kPanels[3] = {
      {215, 120, 505, 410},
      {190, 95, 530, 435},
      {165, 70, 555, 460},
  };
  const int size = context.status.size;
  if (size >= 4 && size <= 6) {
    const Panel& p = kPanels[size - 4];
    DrawBox(p.x1, p.y1, p.x2, p.y2, COLOR_GRAY, TRUE);
  }
  DrawSprite(context, 218, 225, 484, 190, 284, 78);
}

// The start banner fades out while it grows about its centre (360, 253).
void DrawStartBanner(const GameContext& context, int t) {
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 17 * (kBannerFrames - t));
  DrawRectExtendGraph(157 - 24 * t, 205 - 6 * t, 563 + 24 * t, 301 + 6 * t, 286, 96, 406, 96,
                      context.sheet, TRUE);
}

void DrawPhaseSprite(const GameContext& context, int t) {
  const int phase = context.playPhase;
  if (phase >= PLAY_COUNTDOWN && phase <= PLAY_COUNTDOWN + 2) {
    DrawSprite(context, 324, 205, 705 + 70 * (phase - PLAY_COUNTDOWN), 0, 70, 96);
  } else if (phase == PLAY_START) {
    if (t < kBannerFrames) DrawStartBanner(context, t);
  } else if (phase >= PLAY_TIME_UP && phase <= PLAY_TIME_UP_END) {
    DrawSprite(context, 157, 205, 286, 0, 406, 96);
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

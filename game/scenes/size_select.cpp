// The size selection: a fresh game is set up on entry; LEFT and RIGHT choose a board of
// 4, 5 or 6 cells a side with its time limit, SPACE starts play, ESC goes back to the title.
#include "game/board.h"
#include "game/main.h"
#include "game/scenes.h"
#include "game/sound.h"
#include "kit/kit.h"

namespace {

constexpr int kSmallestSize = 4;
constexpr int kLargestSize = 6;

// The time limit in seconds that goes with a board size.
int TimeLimitOf(int size) {
  switch (size) {
    case 4:
      return 60;
    case 5:
      return 90;
    default:
      return 120;
  }
}

// The only place where a game is reset: play and scoring start from what this leaves.
void ResetGame(GameContext& context) {
  GameStatus& status = context.status;
  status.score = 0;
  status.cursorX = 0;
  status.cursorY = 0;
  for (auto& row : context.board) {
    for (BoardCell& cell : row) {
      cell.letter = 0;
      cell.highlight = HIGHLIGHT_NONE;
    }
  }
  status.size = kSmallestSize;
  status.timeLeft = TimeLimitOf(kSmallestSize);
}

// The band across the board, with the box of the chosen size and the label over it.
void DrawBand(const GameContext& context) {
  const int size = context.status.size;
  DrawBox(0, 210, SCREEN_WIDTH, 270, COLOR_LIGHT_BLUE, TRUE);
  DrawBox(0, 212, SCREEN_WIDTH, 268, COLOR_WHITE, TRUE);
  DrawBox(90 * size - 145, 212, 90 * size - 55, 268, COLOR_LIGHT_BLUE, TRUE);
  DrawSprite(context, 30, 220, 0, 190, 440, 40);
}

void ChangeSize(GameContext& context, int size) {
  context.status.size = size;
  context.status.timeLeft = TimeLimitOf(size);
  PlayEffect(context, SE_MOVE);
}

}  // namespace

int SizeSelectFrame(GameContext& context) {
  const int t = context.sceneFrame;
  if (IsEntryFrame(t)) {
    context.sheet = LoadGraph(u"Assets\\Image\\GameMap.png", FALSE);
    SetUpSizeSelectSound(context);
    ResetGame(context);
    return 0;
  }

  // Everything is drawn before the keys: a change shows from the next frame on.
  DrawPlayHeader(context, context.status.mode == MODE_TIMED);
  context.board[context.status.cursorY][context.status.cursorX].highlight = HIGHLIGHT_CURSOR;
  DrawBoard(context.sheet, context.board, context.status, 0);
  DrawBand(context);

  // RIGHT acts on the size that LEFT left, so both together from 5 or 6 cancel out.
  if (KeyPressed(KEY_LEFT) && context.status.size > kSmallestSize)
    ChangeSize(context, context.status.size - 1);
  if (KeyPressed(KEY_RIGHT) && context.status.size < kLargestSize)
    ChangeSize(context, context.status.size + 1);

  int yielded = t;
  if (KeyPressed(KEY_SPACE)) {
    PlayEffect(context, SE_DECIDE);
    context.scene = SCENE_PLAY;
    yielded = SCENE_ENTRY_RETURN;
  }
  // Tested whatever SPACE did: ESC wins and the title starts its music over.
  if (KeyPressed(KEY_ESC)) {
    PlayEffect(context, SE_DECIDE);
    StopMusic(context.musicMain);
    StopMusic(context.musicMenu);
    context.scene = SCENE_TITLE;
    yielded = SCENE_ENTRY_FULL;
  }
  return yielded;
}

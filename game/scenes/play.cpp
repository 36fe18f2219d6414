// Play: a three-second countdown, a start second, then the player moves the cursor and
// types letters into the board. Timed play counts down once a second and ends with a
// time-up banner; ESC pauses; SPACE shows the finish dialog and RETURN there ends play.
#include "game/board.h"
#include "game/main.h"
#include "game/scenes.h"
#include "game/scenes/play_draw.h"
#include "game/sound.h"
#include "kit/kit.h"

namespace {

constexpr int kFramesPerSecond = 30;
constexpr int kCountBeatsFrom = 9;  // timed play beats every second that leaves 9 or fewer

struct LetterKey {
  int code;    // the kit's key code
  int letter;  // the BoardCell letter it writes
};

// Tested in this order; only the first one pressed in a frame is written.
constexpr LetterKey kLetterKeys[26] = {
    {30, 1},  {48, 2},  {46, 3},  {32, 4},  {18, 5},  {33, 6},  {34, 7},  {35, 8},  {23, 9},
    {36, 10}, {37, 11}, {38, 12}, {50, 13}, {49, 14}, {24, 15}, {25, 16}, {16, 17}, {19, 18},
    {31, 19}, {20, 20}, {22, 21}, {47, 22}, {17, 23}, {45, 24}, {21, 25}, {44, 26},
};

bool Timed(const GameContext& context) {
  return context.status.mode == MODE_TIMED;
}

void MoveCursor(GameContext& context) {
  GameStatus& status = context.status;
  const int last = status.size - 1;
  if (KeyPressed(context, KEY_LEFT) && status.cursorX > 0) {
    --status.cursorX;
    PlayEffect(context, SE_MOVE);
  }
  if (KeyPressed(context, KEY_RIGHT) && status.cursorX < last) {
    ++status.cursorX;
    PlayEffect(context, SE_MOVE);
  }
  if (KeyPressed(context, KEY_UP) && status.cursorY > 0) {
    --status.cursorY;
    PlayEffect(context, SE_MOVE);
  }
  if (KeyPressed(context, KEY_DOWN) && status.cursorY < last) {
    ++status.cursorY;
    PlayEffect(context, SE_MOVE);
  }
}

void TypeLetter(GameContext& context) {
  for (const LetterKey& key : kLetterKeys) {
    if (!KeyPressed(context, key.code)) continue;
    // Into the cell the arrows of this frame have just moved to; no key empties a cell.
    context.board[context.status.cursorY][context.status.cursorX].letter = key.letter;
    PlayEffect(context, SE_DECIDE);
    return;
  }
}

// The keys of the start second and of running play; returns true when play ends.
bool BoardKeys(GameContext& context) {
  if (context.playOverlay == 0) {
    MoveCursor(context);
    if (context.playPhase == PLAY_RUNNING && KeyPressed(context, KEY_ESC)) {
      PlayEffect(context, SE_DECIDE);
      context.playPhase = PLAY_PAUSED;  // the rest of this frame's keys still count
    }
    TypeLetter(context);
  }
  if (KeyPressed(context, KEY_SPACE)) {
    PlayEffect(context, SE_MOVE);
    context.playOverlay = 1 - context.playOverlay;
    if (context.playOverlay == 0) return false;  // hiding the dialog ignores RETURN
  }
  if (context.playOverlay == 1 && KeyPressed(context, KEY_RETURN)) {
    StopMusic(context.musicMain);
    return true;
  }
  return false;
}

// The keys of this frame by the phase it started in; returns true when play ends.
bool HandleKeys(GameContext& context) {
  switch (context.playPhase) {
    case PLAY_START:
    case PLAY_RUNNING:
      return BoardKeys(context);
    case PLAY_PAUSED:
      if (KeyPressed(context, KEY_ESC)) {
        PlayEffect(context, SE_DECIDE);
        context.playPhase = PLAY_RUNNING;
      }
      return false;
    default:
      return false;  // the countdown and the time-up read no key
  }
}

// The once-a-second step. The time is tested before it is counted down, so the timer
// shows 0 for a whole second before the time runs out.
void SecondTick(GameContext& context) {
  if (Timed(context) && context.playPhase == PLAY_RUNNING) {
    if (context.status.timeLeft <= 0) {
      PlayEffect(context, SE_TIME_UP);
      StopMusic(context.musicMain);
      context.playOverlay = 0;
      context.playPhase = PLAY_TIME_UP;
      return;
    }
    --context.status.timeLeft;
    if (context.status.timeLeft <= kCountBeatsFrom) PlayEffect(context, SE_COUNT);
  }

  switch (context.playPhase) {
    case PLAY_COUNTDOWN:
    case PLAY_COUNTDOWN + 1:
      PlayEffect(context, SE_COUNT);
      ++context.playPhase;
      break;
    case PLAY_COUNTDOWN + 2:
      PlayEffect(context, SE_START);
      StartMusic(context.musicMain);
      context.playPhase = PLAY_START;
      break;
    case PLAY_START:
      context.playPhase = PLAY_RUNNING;
      break;
    case PLAY_TIME_UP:
    case PLAY_TIME_UP + 1:
    case PLAY_TIME_UP + 2:
      ++context.playPhase;
      break;
    default:
      break;  // running and paused play stay as they are
  }
}

}  // namespace

int PlayFrame(GameContext& context) {
  const int t = context.sceneFrame;
  if (t < 0) {
    // Stops the size-selection music, loads the mode's play music without starting it
    // and sounds the first countdown beat.
    SetUpPlaySound(context);
    context.playPhase = PLAY_COUNTDOWN;
    context.playOverlay = 0;
    return 0;
  }

  DrawPlayScreen(context, t);

  if (HandleKeys(context)) {
    context.scene = SCENE_RESULT;
    return SCENE_ENTRY_RETURN;
  }
  if (context.playPhase == PLAY_TIME_UP_END) {
    context.scene = SCENE_RESULT;
    return SCENE_ENTRY_RETURN;
  }
  if (t < kFramesPerSecond) return t;
  SecondTick(context);
  return 0;
}

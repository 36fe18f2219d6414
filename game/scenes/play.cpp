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

constexpr int kCountBeatsFrom = 9;  // timed play beats every second that leaves 9 or fewer

bool Timed(const GameContext& context) {
  return context.status.mode == MODE_TIMED;
}

void MoveCursor(GameContext& context) {
  GameStatus& status = context.status;
  const int last = status.size - 1;
  if (KeyPressed(KEY_LEFT) && status.cursorX > 0) {
    --status.cursorX;
    PlayEffect(context, SE_MOVE);
  }
  if (KeyPressed(KEY_RIGHT) && status.cursorX < last) {
    ++status.cursorX;
    PlayEffect(context, SE_MOVE);
  }
  if (KeyPressed(KEY_UP) && status.cursorY > 0) {
    --status.cursorY;
    PlayEffect(context, SE_MOVE);
  }
  if (KeyPressed(KEY_DOWN) && status.cursorY < last) {
    ++status.cursorY;
    PlayEffect(context, SE_MOVE);
  }
}

// The letters are tested from A to Z; only the first one pressed in a frame is written.
void TypeLetter(GameContext& context) {
  for (int letter = 1; letter <= 26; ++letter) {
    if (!KeyPressed(KEY_LETTERS[letter - 1])) continue;
    // Into the cell the arrows of this frame have just moved to; no key empties a cell.
    context.board[context.status.cursorY][context.status.cursorX].letter = letter;
    PlayEffect(context, SE_DECIDE);
    return;
  }
}

// The keys of the start second and of running play; returns true when play ends.
bool BoardKeys(GameContext& context) {
  if (context.playOverlay == 0) {
    MoveCursor(context);
    if (context.playPhase == PLAY_RUNNING && KeyPressed(KEY_ESC)) {
      PlayEffect(context, SE_DECIDE);
      context.playPhase = PLAY_PAUSED;  // the rest of this frame's keys still count
    }
    TypeLetter(context);
  }
  if (KeyPressed(KEY_SPACE)) {
    PlayEffect(context, SE_MOVE);
    context.playOverlay = 1 - context.playOverlay;
    if (context.playOverlay == 0) return false;  // hiding the dialog ignores RETURN
  }
  if (context.playOverlay == 1 && KeyPressed(KEY_RETURN)) {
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
      if (KeyPressed(KEY_ESC)) {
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
      context.playPhase = PLAY_TIME_UP_1;
      return;
    }
    --context.status.timeLeft;
    if (context.status.timeLeft <= kCountBeatsFrom) PlayEffect(context, SE_COUNT);
  }

  switch (context.playPhase) {
    case PLAY_COUNTDOWN_3:
      PlayEffect(context, SE_COUNT);
      context.playPhase = PLAY_COUNTDOWN_2;
      break;
    case PLAY_COUNTDOWN_2:
      PlayEffect(context, SE_COUNT);
      context.playPhase = PLAY_COUNTDOWN_1;
      break;
    case PLAY_COUNTDOWN_1:
      PlayEffect(context, SE_START);
      StartMusic(context.musicMain);
      context.playPhase = PLAY_START;
      break;
    case PLAY_START:
      context.playPhase = PLAY_RUNNING;
      break;
    case PLAY_TIME_UP_1:
      context.playPhase = PLAY_TIME_UP_2;
      break;
    case PLAY_TIME_UP_2:
      context.playPhase = PLAY_TIME_UP_3;
      break;
    case PLAY_TIME_UP_3:
      context.playPhase = PLAY_TIME_UP_END;
      break;
    default:
      break;  // running and paused play stay as they are
  }
}

}  // namespace

int PlayFrame(GameContext& context) {
  const int t = context.sceneFrame;
  if (IsEntryFrame(t)) {
    // Stops the size-selection music, loads the mode's play music without starting it
    // and sounds the first countdown beat.
    SetUpPlaySound(context);
    context.playPhase = PLAY_COUNTDOWN_3;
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

// The title: the title picture with the version line; SPACE opens the menu, ESC ends the
// program after this frame.
#include "game/board.h"
#include "game/main.h"
#include "game/scenes.h"
#include "game/sound.h"
#include "kit/kit.h"

namespace {

constexpr char16_t kVersionLine[] = u"Version 1.0.1";
constexpr int kVersionY = 440;
constexpr int kTitleFontSize = 14;

}  // namespace

int TitleFrame(GameContext& context) {
  int t = context.sceneFrame;
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);

  if (IsEntryFrame(t)) {
    // Entered from the logo or the size selection the music starts over; back from the
    // menu it runs on.
    SetUpTitleSound(context, IsFullEntry(t));
    context.picture = LoadGraph(u"Assets\\Image\\Title.png", FALSE);
    // The font stays chosen for the title's later frames: nothing else changes it here.
    SetTextFont(kTitleFontSize);
    context.versionWidth = GetDrawStringWidth(kVersionLine, -1, FALSE);
    t = 0;  // the entry frame goes on like any other: it draws and reads the keys
  }

  DrawGraph(0, 0, context.picture, FALSE);
  DrawString((SCREEN_WIDTH - context.versionWidth) / 2, kVersionY, kVersionLine, COLOR_BLACK, 0);

  int yielded = t;
  if (KeyPressed(KEY_SPACE)) {
    PlayEffect(context, SE_DECIDE);
    context.scene = SCENE_MENU;
    yielded = SCENE_ENTRY_RETURN;
  }
  // Tested whatever SPACE did: both in one frame end the program before the menu runs.
  if (KeyPressed(KEY_ESC)) {
    PlayEffect(context, SE_DECIDE);
    context.running = 0;
  }
  return yielded;
}

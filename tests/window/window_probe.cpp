// A small program of the window tests: draws a known picture through the kit, every frame,
// until its window is closed, and tells on stdout when a watched key is first seen down.
// The picture changes once SPACE and A have both been seen, so a screenshot shows that
// the keys reached the program. The same program runs on the headless backend, whose
// shot is the reference for the real window. With the argument "fullscreen" it switches to
// full screen right after initialisation, as the game does for its saved setting.
#include <cstdio>
#include <cstring>

#include "kit/kit.h"

namespace {

struct Watched {
  int code;
  const char* name;
  bool seen;
};

void DrawPicture(int sheet, bool keysSeen) {
  // Colour bars, a gradient, a sheet blended at half strength, text and the debug log.
  const unsigned bars[] = {GetColor(255, 255, 255), GetColor(255, 255, 0), GetColor(0, 255, 255),
                           GetColor(0, 255, 0),     GetColor(255, 0, 255), GetColor(255, 0, 0),
                           GetColor(0, 0, 255),     GetColor(0, 0, 0)};
  for (int i = 0; i < 8; ++i) DrawBox(i * 90, 0, i * 90 + 90, 160, bars[i], TRUE);
  for (int x = 0; x < 720; x += 4)
    DrawBox(x, 160, x + 4, 240, GetColor(x * 255 / 716, 128, 255 - x * 255 / 716), TRUE);
  DrawBox(0, 240, 720, 480, GetColor(40, 44, 52), TRUE);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
  DrawGraph(300, 260, sheet, TRUE);
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
  DrawString(20, 300, u"ヌルモ ＡＢＣ 123", GetColor(255, 255, 255));
  // The mark that the keys arrived.
  DrawBox(600, 380, 700, 460, keysSeen ? GetColor(0, 200, 0) : GetColor(200, 0, 0), TRUE);
}

}  // namespace

int main(int argc, char** argv) {
  const bool fullScreen = argc > 1 && std::strcmp(argv[1], "fullscreen") == 0;
  ChangeWindowMode(TRUE);
  SetFullScreenResolutionMode(1);
  SetWindowIconID(813);
  SetWindowIconFolder(u"Assets\\Icon");
  SetMainWindowText(u"kit window probe");
  SetWindowSize(720, 480);
  SetGraphMode(720, 480, 32, 60);
  if (DxLib_Init() != 0) return 1;
  if (fullScreen) ChangeWindowMode(FALSE);

  const int sheet = MakeScreen(200, 120, FALSE);
  SetDrawScreen(sheet);
  DrawBox(0, 0, 200, 120, GetColor(250, 250, 250), TRUE);
  DrawBox(20, 20, 180, 100, GetColor(10, 120, 240), TRUE);
  SetDrawScreen(DX_SCREEN_FRONT);
  ChangeFont(u"ＭＳ ゴシック");
  SetFontSize(28);
  ChangeFontType(DX_FONTTYPE_ANTIALIASING_8X8);
  printfDx(u"probe log %d\n", 7);

  Watched keys[] = {{0x39, "SPACE", false}, {0x1E, "A", false}};
  while (ScreenFlip() == 0) {
    if (ProcessMessage() != 0 || ClearDrawScreen() != 0) break;
    bool all = true;
    for (Watched& key : keys) {
      if (!key.seen && CheckHitKey(key.code) == 1) {
        key.seen = true;
        std::printf("key %s\n", key.name);
        std::fflush(stdout);
      }
      all = all && key.seen;
    }
    DrawPicture(sheet, all);
    ScreenFlip();
    Sleep(15);
  }
  DxLib_End();
  return 0;
}

// Start-up, the frame loop with its pacing and key counters, the scene dispatch, and the
// helpers every scene shares.
#include "game/main.h"

#include <climits>
#include <memory>

#include "game/dictionary.h"
#include "game/scenes.h"
#include "game/single_copy.h"
#include "kit/kit.h"

// Computed once before WinMain runs; the kit's colour codes need no initialised kit.
const unsigned int COLOR_WHITE = GetColor(255, 255, 255);
const unsigned int COLOR_LIGHT_GRAY = GetColor(224, 224, 224);
const unsigned int COLOR_GRAY = GetColor(117, 117, 117);
const unsigned int COLOR_BLACK = GetColor(0, 0, 0);
const unsigned int COLOR_LIGHT_BLUE = GetColor(129, 212, 250);

namespace {

// The pacing runs in blocks of one second: the frames of a block are due at even steps
// from the block's start, and every block starts afresh from the clock.
constexpr int kFramesPerBlock = kFramesPerSecond;

constexpr int kKeyCount = 256;

// How many frames each key has been down without a break; 0 while it is up.
std::int32_t keyCounters[kKeyCount] = {};

// Milliseconds until frame `frame` of the block is due. The clock is cut to 31 bits
// and wraps; measuring the time since the block's base modulo 2^31 keeps every wait
// within one block (1000 ms) across the wrap, and equals base + due - now otherwise.
std::int32_t PacingWait(std::int32_t base, std::int32_t frame, std::int32_t now) {
  const std::int32_t due = frame * 1000 / kFramesPerBlock;
  const auto elapsed = static_cast<std::int32_t>(
      (static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(base)) & 0x7FFFFFFFu);
  return due - elapsed;
}

// One pass's key sampling: every counter grows while its key is down and is 0 when up.
void UpdateKeyCounters() {
  for (int code = 0; code < kKeyCount; ++code) {
    std::int32_t& counter = keyCounters[code];
    if (CheckHitKey(code) == 1) {
      if (counter < INT32_MAX) ++counter;  // a key held for years stays "down", never "pressed"
    } else {
      counter = 0;
    }
  }
}

// Runs the current scene's frame handler and returns the value it yields.
int DispatchScene(GameContext& context) {
  switch (context.scene) {
    case SCENE_LOGO: return LogoFrame(context);
    case SCENE_TITLE: return TitleFrame(context);
    case SCENE_MENU: return MenuFrame(context);
    case SCENE_SIZE_SELECT: return SizeSelectFrame(context);
    case SCENE_PLAY: return PlayFrame(context);
    case SCENE_RESULT: return ResultFrame(context);
    default: return context.sceneFrame;
  }
}

void RunFrameLoop(GameContext& context) {
  std::int32_t pacingFrame = 0;  // frames begun in the current block
  std::int32_t pacingBase = 0;   // the clock when the block began
  while (ScreenFlip() == 0) {
    if (ProcessMessage() != 0) break;
    if (ClearDrawScreen(nullptr) != 0) break;
    if (context.running != 1) break;

    if (pacingFrame == 0 || pacingFrame == kFramesPerBlock) {
      pacingFrame = 0;
      pacingBase = GetNowCount(FALSE);
    }
    ++pacingFrame;

    UpdateKeyCounters();
    const int yielded = DispatchScene(context);
    // Wraps rather than overflows after years of one scene.
    context.sceneFrame = static_cast<std::int32_t>(static_cast<std::uint32_t>(yielded) + 1u);

    ScreenFlip();
    const std::int32_t wait = PacingWait(pacingBase, pacingFrame, GetNowCount(FALSE));
    if (wait > 0) Sleep(static_cast<unsigned long>(wait));
  }
}

}  // namespace

bool KeyPressed(int code) {
  return code >= 0 && code < kKeyCount && keyCounters[code] == 1;
}

void DrawSprite(const GameContext& context, int dx, int dy, int sx, int sy, int w, int h) {
  DrawRectGraph(dx, dy, sx, sy, w, h, context.sheet, TRUE);
}

void DrawVeil(const GameContext& context) {
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 178);
  DrawGraph(0, 0, context.veilScreen, TRUE);
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
}

void SaveRecords(const GameContext& context) {
  if (context.saveWritable) WriteSaveFile(context.save);
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  SetUseCharCodeFormat(65001);
  ChangeWindowMode(TRUE);
  SetFullScreenResolutionMode(1);
  SetUseDirect3DVersion(1);
  SetWindowIconID(813);
  SetWindowIconFolder(u"Assets\\Icon");
  // The board's letters are full-width capitals: the text face must hold every one.
  SetFontCoverage(u"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ");
  SetMainWindowText(u"ヌルモ -ポルケリ-");
  SetWindowSize(SCREEN_WIDTH, SCREEN_HEIGHT);
  SetGraphMode(SCREEN_WIDTH, SCREEN_HEIGHT, 32, 60);
  // Before anything opens a window or touches the folder's files: a second copy in this
  // folder leaves them all to the copy that runs.
  if (!ClaimGameFolder()) return kExitAlreadyRunning;
  if (DxLib_Init() == -1) return -1;

  // Nearly a megabyte, mostly the found-word table: kept off the stack.
  auto context = std::make_unique<GameContext>();
  context->database = OpenDictionary();
  context->saveWritable = LoadSaveFile(context->save);
  ChangeWindowMode(context->save.fullScreen != 1 ? TRUE : FALSE);

  context->veilScreen = MakeScreen(SCREEN_WIDTH, SCREEN_HEIGHT, FALSE);
  SetDrawScreen(context->veilScreen);
  DrawBox(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, COLOR_WHITE, TRUE);
  SetDrawScreen(DX_SCREEN_FRONT);

  RunFrameLoop(*context);

  DxLib_End();
  // The dictionary connection stays open until the process ends.
  return 0;
}

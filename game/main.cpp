// Start-up, the frame loop with its pacing and key counters, and the scene dispatch.
#include "game/main.h"

#include <climits>
#include <memory>

#include "game/dictionary.h"
#include "game/scenes.h"
#include "kit/kit.h"

// Computed once before WinMain runs; the kit's colour codes need no initialised kit.
const unsigned int COLOR_WHITE = GetColor(255, 255, 255);
const unsigned int COLOR_LIGHT_GRAY = GetColor(224, 224, 224);
const unsigned int COLOR_GRAY = GetColor(117, 117, 117);
const unsigned int COLOR_BLACK = GetColor(0, 0, 0);
const unsigned int COLOR_LIGHT_BLUE = GetColor(129, 212, 250);

namespace {

constexpr int kFramesPerBlock = 30;

// Milliseconds until frame pacingFrame of the block is due. The clock is cut to 31 bits
// and wraps; measuring the time since the block's base modulo 2^31 keeps every wait
// within one block (1000 ms) across the wrap, and equals base + due - now otherwise.
std::int32_t PacingWait(std::int32_t base, std::int32_t frame, std::int32_t now) {
  const std::int32_t due = frame * 1000 / kFramesPerBlock;
  const auto elapsed = static_cast<std::int32_t>(
      (static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(base)) & 0x7FFFFFFFu);
  return due - elapsed;
}

void RunFrameLoop(GameContext& context) {
  while (ScreenFlip() == 0) {
    if (ProcessMessage() != 0) break;
    if (ClearDrawScreen(nullptr) != 0) break;
    if (context.running != 1) break;

    if (context.pacingFrame == 0 || context.pacingFrame == kFramesPerBlock) {
      context.pacingFrame = 0;
      context.pacingBase = GetNowCount(FALSE);
    }
    ++context.pacingFrame;

    UpdateKeyCounters(context);
    const int yielded = DispatchScene(context);
    // Wraps rather than overflows after years of one scene.
    context.sceneFrame = static_cast<std::int32_t>(static_cast<std::uint32_t>(yielded) + 1u);

    ScreenFlip();
    const std::int32_t wait =
        PacingWait(context.pacingBase, context.pacingFrame, GetNowCount(FALSE));
    if (wait > 0) Sleep(static_cast<unsigned long>(wait));
  }
}

}  // namespace

bool KeyPressed(const GameContext& context, int code) {
  return code >= 0 && code < kKeyCount && context.keyCounters[code] == 1;
}

void DrawVeil(const GameContext& context) {
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 178);
  DrawGraph(0, 0, context.veilScreen, TRUE);
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
}

void UpdateKeyCounters(GameContext& context) {
  for (int code = 0; code < kKeyCount; ++code) {
    std::int32_t& counter = context.keyCounters[code];
    if (CheckHitKey(code) == 1) {
      if (counter < INT32_MAX) ++counter;  // a key held for years stays "down", never "pressed"
    } else {
      counter = 0;
    }
  }
}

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

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  SetUseCharCodeFormat(65001);
  ChangeWindowMode(TRUE);
  SetFullScreenResolutionMode(1);
  SetUseDirect3DVersion(1);
  SetWindowIconID(813);
  SetMainWindowText(u"ヌルモ -ポルケリ-");
  SetWindowSize(720, 480);
  SetGraphMode(720, 480, 32, 60);
  if (DxLib_Init() == -1) return -1;

  // Nearly a megabyte, mostly the found-word table: kept off the stack.
  auto context = std::make_unique<GameContext>();
  context->database = OpenDictionary();
  LoadSaveFile(context->save);
  ChangeWindowMode(context->save.fullScreen != 1 ? TRUE : FALSE);

  context->veilScreen = MakeScreen(720, 480, FALSE);
  SetDrawScreen(context->veilScreen);
  DrawBox(0, 0, 720, 480, COLOR_WHITE, TRUE);
  SetDrawScreen(DX_SCREEN_FRONT);

  RunFrameLoop(*context);

  DxLib_End();
  // The dictionary connection stays open until the process ends.
  return 0;
}

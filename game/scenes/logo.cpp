// The logo: thirty black frames, a fade-in, a hold, a fade-out and a black end, then the
// title. SPACE skips ahead to the fade-out.
#include "game/main.h"
#include "game/scenes.h"
#include "kit/kit.h"

namespace {

constexpr int kFadeInStart = 30;   // first frame drawn, at alpha 0
constexpr int kFadeInEnd = 44;     // last faded frame before the hold
constexpr int kFadeOutStart = 105;  // the frame a SPACE jumps to
constexpr int kFadeOutEnd = 119;
constexpr int kLastFrame = 150;
constexpr int kFadeStep = 17;  // 15 steps of 17 make the full 255

}  // namespace

int LogoFrame(GameContext& context) {
  const int t = context.sceneFrame;
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);

  if (IsEntryFrame(t)) {
    context.picture = LoadGraph(u"Assets\\Image\\Tolvane.png", FALSE);
    return 0;
  }

  if (t >= kFadeInStart && t <= kFadeInEnd) {
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, (t - kFadeInStart) * kFadeStep);
  } else if (t >= kFadeOutStart && t <= kFadeOutEnd) {
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, (kFadeOutEnd + 1 - t) * kFadeStep);
  }
  // The picture is drawn whole; its top five rows lie above the window.
  if (t >= kFadeInStart && t <= kFadeOutEnd) DrawGraph(0, -5, context.picture, FALSE);

  if (KeyPressed(KEY_SPACE) && t < kFadeOutStart) return kFadeOutStart;
  if (t == kLastFrame) {
    context.scene = SCENE_TITLE;
    return SCENE_ENTRY_FULL;
  }
  return t;
}

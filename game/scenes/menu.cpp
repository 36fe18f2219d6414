// The menu: a white panel of five items slides in and fades in beside the records board;
// the items start play, open the manual or the settings dialog, or go back to the title.
#include <algorithm>

#include "game/board.h"
#include "game/main.h"
#include "game/save.h"
#include "game/scenes.h"
#include "game/sound.h"
#include "kit/kit.h"

namespace {

constexpr int kItemCount = 5;
constexpr int kItemTimed = 0;
constexpr int kItemUntimed = 1;
constexpr int kItemManual = 2;
constexpr int kItemSettings = 3;
constexpr int kItemTitle = 4;

constexpr int kSettingsRows = 3;
constexpr int kRowMusic = 0;
constexpr int kRowEffects = 1;
constexpr int kRowScreen = 2;
constexpr int kFirstSettingSlot = 8;  // rows 0-2 are save slots 8-10

constexpr int kPanelStartX = -200;
constexpr int kPanelStep = 40;
constexpr int kPanelWidth = 360;
constexpr int kOpeningFrames = 6;  // frames 0-5 slide and fade in and read no key
constexpr int kItemTop = 130;
constexpr int kItemPitch = 60;
constexpr int kRecordsRight = 660;
constexpr int kDigitWidth = 7;
constexpr int kMenuFontSize = 14;
constexpr int kOtherRowAlpha = 76;

constexpr int kMaxLevel = 9;
constexpr int kLevelPitch = 19;
constexpr int kLevelLeft = 405;

// The y of each records value, in the order they are drawn.
constexpr int kRecordYs[8] = {138, 163, 248, 273, 298, 328, 353, 378};

void DrawRecords(const GameContext& context) {
  const SaveRecord& save = context.save;
  const int values[8] = {
      save.totalWordsFound,
      save.bestCombo,
      save.bestScores[MODE_TIMED][4],
      save.bestScores[MODE_TIMED][5],
      save.bestScores[MODE_TIMED][6],
      save.bestScores[MODE_UNTIMED][4],
      save.bestScores[MODE_UNTIMED][5],
      save.bestScores[MODE_UNTIMED][6],
  };
  SetTextFont(kMenuFontSize);
  for (int i = 0; i < 8; ++i) {
    const int v = values[i];
    DrawFormatString(kRecordsRight - kDigitWidth * CountDigits(v), kRecordYs[i], COLOR_BLACK,
                     u"%d", v);
  }
}

void SetRowBlend(const GameContext& context, int row) {
  if (context.menuCursor == row) {
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
  } else {
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, kOtherRowAlpha);
  }
}

// Only a damaged save file holds a level outside 0-9: it is drawn at the nearest end.
int DrawnLevel(int level) { return std::clamp(level, 0, kMaxLevel); }

void DrawLevelBar(const GameContext& context, int level, int y) {
  DrawSprite(context, kLevelLeft, y, 380, 344, 190, 12);
  DrawSprite(context, kLevelLeft, y, 380, 356, kLevelPitch * DrawnLevel(level) + 2, 12);
}

void DrawSettingsRows(const GameContext& context) {
  const SaveRecord& save = context.save;
  SetRowBlend(context, kRowMusic);
  DrawLevelBar(context, save.musicLevel, 162);
  SetRowBlend(context, kRowEffects);
  DrawLevelBar(context, save.effectsLevel, 202);

  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
  DrawSprite(context, kLevelLeft + kLevelPitch * DrawnLevel(save.musicLevel), 157, 500, 320, 22,
             22);
  DrawSprite(context, kLevelLeft + kLevelPitch * DrawnLevel(save.effectsLevel), 197, 500, 320,
             22, 22);

  // The switch shows what the next start does: full screen only for exactly 1.
  const int on = save.fullScreen == 1 ? 1 : 0;
  SetRowBlend(context, kRowScreen);
  DrawSprite(context, 535, 244, 380 + 60 * on, 320, 60, 24);
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
  DrawSprite(context, 540 + 32 * on, 247, 522, 320, 18, 18);
}

void DrawMenu(const GameContext& context, int t) {
  DrawBox(context.menuPanelX, 0, context.menuPanelX + kPanelWidth, SCREEN_HEIGHT, COLOR_WHITE,
          TRUE);
  DrawSprite(context, 365, 30, 0, 110, 350, 420);
  DrawRecords(context);

  if (t < kOpeningFrames) {
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, static_cast<int>(t * 0.2 * 255));
  } else {
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
  }
  DrawSprite(context, context.menuPanelX, 0, 0, 0, 360, 100);
  DrawSprite(context, context.menuPanelX + 350, 0, 350, 0, 30, SCREEN_HEIGHT);

  if (t >= kOpeningFrames) {
    int barItem = context.menuCursor;
    if (context.menuDialog == MENU_DIALOG_MANUAL) barItem = kItemManual;
    if (context.menuDialog == MENU_DIALOG_SETTINGS) barItem = kItemSettings;
    const int y = kItemTop + kItemPitch * barItem;
    DrawBox(0, y, kPanelWidth, y + kItemPitch, COLOR_LIGHT_GRAY, TRUE);
  }

  for (int k = 0; k < kItemCount; ++k)
    DrawSprite(context, context.menuPanelX + 24, kItemTop + kItemPitch * k, 380, kItemPitch * k,
               240, kItemPitch);

  if (context.menuDialog != MENU_DIALOG_NONE) {
    DrawVeil(context);
    DrawGraph(85, 40, context.dialogPicture, TRUE);
  }
  if (context.menuDialog == MENU_DIALOG_SETTINGS) DrawSettingsRows(context);
}

// The item list's keys; returns true when SPACE left the scene.
bool ItemKeys(GameContext& context) {
  if (KeyPressed(KEY_UP) && context.menuCursor > 0) {
    PlayEffect(context, SE_MOVE);
    --context.menuCursor;
  }
  if (KeyPressed(KEY_DOWN) && context.menuCursor < kItemCount - 1) {
    PlayEffect(context, SE_MOVE);
    ++context.menuCursor;
  }
  if (!KeyPressed(KEY_SPACE)) return false;

  PlayEffect(context, SE_DECIDE);
  switch (context.menuCursor) {
    case kItemTimed:
    case kItemUntimed:
      context.status.mode = context.menuCursor == kItemTimed ? MODE_TIMED : MODE_UNTIMED;
      context.scene = SCENE_SIZE_SELECT;
      return true;
    case kItemManual:
      context.dialogPicture = LoadGraph(u"Assets\\Image\\ManualDialog.png", FALSE);
      context.menuDialog = MENU_DIALOG_MANUAL;
      return false;
    case kItemSettings:
      context.dialogPicture = LoadGraph(u"Assets\\Image\\SetupDialog.png", FALSE);
      context.menuDialog = MENU_DIALOG_SETTINGS;
      context.menuCursor = kRowMusic;
      return false;
    case kItemTitle:
      context.scene = SCENE_TITLE;
      return true;
    default:
      return false;
  }
}

// The settings' arrow keys: each press sounds, whether or not it can change anything.
void SettingsKeys(GameContext& context) {
  std::int32_t& value = SaveSlot(context.save, kFirstSettingSlot + context.menuCursor);
  if (KeyPressed(KEY_LEFT)) {
    PlayEffect(context, SE_MOVE);
    if (value >= 1) {
      --value;
      ReapplySettingsVolumes(context);
    }
  }
  if (KeyPressed(KEY_RIGHT)) {
    PlayEffect(context, SE_MOVE);
    if (context.menuCursor == kRowScreen) {
      value = 1;  // takes effect at the next start; no volume changes
    } else if (value <= kMaxLevel - 1) {
      ++value;
      ReapplySettingsVolumes(context);
    }
  }
  if (KeyPressed(KEY_UP)) {
    PlayEffect(context, SE_MOVE);
    if (context.menuCursor >= 1) --context.menuCursor;
  }
  if (KeyPressed(KEY_DOWN)) {
    PlayEffect(context, SE_MOVE);
    if (context.menuCursor <= kSettingsRows - 2) ++context.menuCursor;
  }
}

void DialogKeys(GameContext& context) {
  if (KeyPressed(KEY_ESC)) {
    PlayEffect(context, SE_DECIDE);
    if (context.menuDialog == MENU_DIALOG_SETTINGS) {
      SaveRecords(context);
      context.menuCursor = kItemSettings;
    } else {
      context.menuCursor = kItemManual;
    }
    context.menuDialog = MENU_DIALOG_NONE;
    return;
  }
  if (context.menuDialog == MENU_DIALOG_SETTINGS) SettingsKeys(context);
}

}  // namespace

int MenuFrame(GameContext& context) {
  int t = context.sceneFrame;
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
  DrawBox(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, COLOR_LIGHT_GRAY, TRUE);

  if (IsEntryFrame(t)) {
    SetUpMenuSound(context);
    context.sheet = LoadGraph(u"Assets\\Image\\MenuMap.png", FALSE);
    t = 0;  // the entry frame draws the whole menu as the opening's first frame
    context.menuCursor = kItemTimed;
    context.menuDialog = MENU_DIALOG_NONE;
    context.menuPanelX = kPanelStartX;
  }

  DrawMenu(context, t);

  // What the keys change shows from the next frame on.
  if (t >= kOpeningFrames) {
    if (context.menuDialog == MENU_DIALOG_NONE) {
      if (ItemKeys(context)) return SCENE_ENTRY_RETURN;
    } else {
      DialogKeys(context);
    }
  }

  if (t >= 1 && t < kOpeningFrames) context.menuPanelX += kPanelStep;
  return t;
}

// Effects, music and each scene's sound set-up.
#pragma once

struct GameContext;

enum EffectSlot {
  SE_MOVE = 0,
  SE_DECIDE = 1,
  SE_TIME_UP = 2,
  SE_START = 3,
  SE_COUNT = 4,
  SE_WORD_FOUND = 5,
  SE_SCORING_DONE = 6,
};
constexpr int kEffectSlots = 7;

int LevelToVolume(int level);
void PlayEffect(const GameContext& context, int slot);
// Sets every loaded effect (handle other than -1) to the effects level.
void ApplyEffectsVolume(const GameContext& context);

// Music actions on a handle.
void LoadMusic(int& handle, const char16_t* file);
void StartMusic(int handle);
void StopMusic(int handle);
void SetMusicVolume(int handle, int volume);

// Each scene's sound set-up on its entry frame.
void SetUpTitleSound(GameContext& context, bool fullEntry);
void SetUpMenuSound(GameContext& context);
void SetUpSizeSelectSound(GameContext& context);
void SetUpPlaySound(GameContext& context);
void SetUpScoringSound(GameContext& context);
// After a level changed in the settings: the menu track, then the effects.
void ReapplySettingsVolumes(GameContext& context);

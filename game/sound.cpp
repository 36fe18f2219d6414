// Placeholder until the sound layer is written.
#include "game/sound.h"

#include "game/main.h"

int LevelToVolume(int level) { return level * 28; }
void PlayEffect(const GameContext&, int) {}
void ApplyEffectsVolume(const GameContext&) {}
void LoadMusic(int& handle, const char16_t*) { handle = -1; }
void StartMusic(int) {}
void StopMusic(int) {}
void SetMusicVolume(int, int) {}
void SetUpTitleSound(GameContext&, bool) {}
void SetUpMenuSound(GameContext&) {}
void SetUpSizeSelectSound(GameContext&) {}
void SetUpPlaySound(GameContext&) {}
void SetUpScoringSound(GameContext&) {}
void ReapplySettingsVolumes(GameContext&) {}

// Effects, music and each scene's sound set-up. No result of a sound call is looked at:
// a sound that failed to load has the handle -1, on which every later call does nothing.
#include "game/sound.h"

#include <climits>
#include <cstdint>

#include "game/main.h"
#include "kit/kit.h"

namespace {

constexpr int kVolumeStep = 28;  // level 9 gives 252 of the kit's 255

constexpr const char16_t* kEffectFiles[kEffectSlots] = {
    u"Assets\\Voice\\10_0.wav", u"Assets\\Voice\\10_1.wav", u"Assets\\Voice\\10_2.wav",
    u"Assets\\Voice\\10_3.wav", u"Assets\\Voice\\10_4.wav", u"Assets\\Voice\\10_5.wav",
    u"Assets\\Voice\\10_6.wav",
};

constexpr const char16_t* kTitleTrack = u"Assets\\Music\\0.mp3";
constexpr const char16_t* kMenuTrack = u"Assets\\Music\\1.mp3";
constexpr const char16_t* kSizeSelectMusic = u"Assets\\Music\\12.mp3";
constexpr const char16_t* kTimedPlayMusic = u"Assets\\Music\\11.mp3";
constexpr const char16_t* kUntimedPlayMusic = u"Assets\\Music\\10.mp3";
constexpr const char16_t* kScoringMusic = u"Assets\\Music\\20.mp3";

constexpr int kLoadBuffers = 3;
constexpr int kNoUnionHandle = -1;

void LoadEffect(GameContext& context, int slot) {
  context.effects[slot] = LoadSoundMem(kEffectFiles[slot], kLoadBuffers, kNoUnionHandle);
}

int MusicVolume(const GameContext& context) {
  return LevelToVolume(context.save.musicLevel);
}

}  // namespace

int LevelToVolume(int level) {
  // A damaged save file may hold any level; it passes on as level x 28, held within an
  // int so that the product never overflows. The kit clamps what it receives.
  const std::int64_t volume = static_cast<std::int64_t>(level) * kVolumeStep;
  if (volume > INT_MAX) return INT_MAX;
  if (volume < INT_MIN) return INT_MIN;
  return static_cast<int>(volume);
}

void PlayEffect(const GameContext& context, int slot) {
  if (slot < 0 || slot >= kEffectSlots) return;
  PlaySoundMem(context.effects[slot], DX_PLAYTYPE_BACK, TRUE);
}

void ApplyEffectsVolume(const GameContext& context) {
  const int volume = LevelToVolume(context.save.effectsLevel);
  for (int handle : context.effects) {
    if (handle != -1) ChangeVolumeSoundMem(volume, handle);
  }
}

void LoadMusic(int& handle, const char16_t* file) {
  handle = LoadSoundMem(file, kLoadBuffers, kNoUnionHandle);
}

void StartMusic(int handle) {
  PlaySoundMem(handle, DX_PLAYTYPE_LOOP, TRUE);
}

void StopMusic(int handle) {
  StopSoundMem(handle);
}

void SetMusicVolume(int handle, int volume) {
  ChangeVolumeSoundMem(volume, handle);
}

void SetUpTitleSound(GameContext& context, bool fullEntry) {
  if (fullEntry) {
    // Both tracks start in the same frame and so run in step from then on.
    LoadMusic(context.musicMain, kTitleTrack);
    LoadMusic(context.musicMenu, kMenuTrack);
    StartMusic(context.musicMain);
    StartMusic(context.musicMenu);
  }
  SetMusicVolume(context.musicMain, MusicVolume(context));
  SetMusicVolume(context.musicMenu, 0);
  LoadEffect(context, SE_DECIDE);
  ApplyEffectsVolume(context);
}

void SetUpMenuSound(GameContext& context) {
  // The title track goes silent and the menu track, running beside it, is heard.
  SetMusicVolume(context.musicMain, 0);
  SetMusicVolume(context.musicMenu, MusicVolume(context));
  LoadEffect(context, SE_MOVE);
  LoadEffect(context, SE_DECIDE);
  ApplyEffectsVolume(context);
}

void SetUpSizeSelectSound(GameContext& context) {
  StopMusic(context.musicMain);
  StopMusic(context.musicMenu);
  LoadMusic(context.musicMain, kSizeSelectMusic);
  StartMusic(context.musicMain);
  // Play and scoring load no effects of their own: every one is loaded here.
  for (int slot = 0; slot < kEffectSlots; ++slot) LoadEffect(context, slot);
  SetMusicVolume(context.musicMain, MusicVolume(context));
  ApplyEffectsVolume(context);
}

void SetUpPlaySound(GameContext& context) {
  StopMusic(context.musicMain);
  LoadMusic(context.musicMain,
            context.status.mode == MODE_TIMED ? kTimedPlayMusic : kUntimedPlayMusic);
  SetMusicVolume(context.musicMain, MusicVolume(context));
  // The play music waits for the end of the countdown; this is its first beat.
  PlayEffect(context, SE_COUNT);
}

void SetUpScoringSound(GameContext& context) {
  LoadMusic(context.musicMain, kScoringMusic);
  SetMusicVolume(context.musicMain, MusicVolume(context));
  StartMusic(context.musicMain);
}

void ReapplySettingsVolumes(GameContext& context) {
  // The title track is silent behind the menu; it takes the new level on the next title.
  SetMusicVolume(context.musicMenu, MusicVolume(context));
  ApplyEffectsVolume(context);
}

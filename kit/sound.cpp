// Sound over SDL2_mixer. Every sound, music included, is decoded wholly into a chunk, since
// two tracks must play at once. Each handle owns three mixer channels used in turn.
// Plays asked for during a frame start together at its flip, under one lock of the audio
// device, so that tracks started in the same frame stay sample-aligned for the whole run.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kit/internal.h"
#include "kit/kit.h"

namespace kit {
namespace {

constexpr int kChannelsPerSound = 3;
constexpr int kOutputRate = 44100;
constexpr double kOutputBytesPerSecond = kOutputRate * 4.0;
// Every sound is held whole at the output rate: 10 minutes of it are 106 MB.
constexpr double kMaxSoundSeconds = 600;
// An MP3 goes through the mixer's music decoder, which keeps every piece it decodes and then
// copies them into one: twice the memory, and seconds of decoding for 10 minutes. Two
// minutes, four times the game's longest track, stay well under a second.
constexpr double kMaxMp3Seconds = 120;

struct Sound {
  std::string path;
  Mix_Chunk* chunk = nullptr;  // nullptr when there is no mixer: the sound stays silent
  int firstChannel = 0;
  int next = 0;  // the channel (0-2) the next play takes
  int volume = MIX_MAX_VOLUME;
};

struct PendingPlay {
  int handle = 0;
  bool loop = false;
};

struct Mixer {
  bool open = false;
  SDL_AudioDeviceID device = 0;
  std::vector<Sound> sounds;  // handle h is sounds[h]
  std::map<std::string, int> byPath;
  std::vector<PendingPlay> pending;
};

Mixer& M() {
  static Mixer mixer;
  return mixer;
}

Sound* Find(int handle) {
  auto& sounds = M().sounds;
  return handle >= 0 && handle < static_cast<int>(sounds.size()) ? &sounds[handle] : nullptr;
}

// How long a sound file plays, and how long it may: known before anything is decoded, and
// seconds negative when it is not. Only WAV, AIFF and MP3 are taken: a MIDI, module or VOC
// file tells its length only by being played, and a few bytes of one can play for hours.
struct Length {
  double seconds = -1;
  double limit = kMaxSoundSeconds;
};

// A WAV or an AIFF is measured as the mixer reads it, at its own rate, so that one of 1 Hz
// cannot swell to gigabytes when converted.
double WaveSeconds(SDL_RWops* rw) {
  SDL_AudioSpec wav;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(rw, 0, &wav, &samples, &length) == nullptr) return -1;
  SDL_FreeWAV(samples);
  const int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
  return frameBytes > 0 && wav.freq > 0 ? static_cast<double>(length / frameBytes) / wav.freq
                                        : -1;
}

double AiffSeconds(SDL_RWops* rw) {
  Mix_Music* music = Mix_LoadMUS_RW(rw, 0);
  if (music == nullptr) return -1;
  const double seconds = Mix_MusicDuration(music);
  Mix_FreeMusic(music);
  return seconds;
}

Length LengthOf(SDL_RWops* rw) {
  char magic[12] = {};
  Length length;
  if (SDL_RWread(rw, magic, 1, sizeof magic) != sizeof magic || SDL_RWseek(rw, 0, RW_SEEK_SET) != 0)
    return length;
  if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) {
    length.seconds = WaveSeconds(rw);
  } else if (std::memcmp(magic, "FORM", 4) == 0 && std::memcmp(magic + 8, "AIFF", 4) == 0) {
    length.seconds = AiffSeconds(rw);
  } else {
    length.limit = kMaxMp3Seconds;
    length.seconds = Mp3Seconds(rw, length.limit);
  }
  return length;
}

// The whole sound of a file, decoded and converted for the mixer; nullptr when it cannot be
// read, is of another kind or is too long to be held.
Mix_Chunk* LoadChunk(const std::string& file) {
  SDL_RWops* rw = OpenDataFile(file);
  if (rw == nullptr) return nullptr;
  const Length length = LengthOf(rw);
  Mix_Chunk* chunk = nullptr;
  // The file is closed here: the mixer leaks it when the format is not one it knows.
  if (length.seconds >= 0 && length.seconds <= length.limit && SDL_RWseek(rw, 0, RW_SEEK_SET) == 0)
    chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  // The decoder has the last word on the length.
  if (chunk != nullptr && chunk->alen > length.limit * kOutputBytesPerSecond) {
    Mix_FreeChunk(chunk);
    chunk = nullptr;
  }
  return chunk;
}

// Opens the mixer on the audio driver SDL picks, or on the one given.
bool OpenMixer(const char* driver) {
  if (driver != nullptr) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// SDL_mixer opens its device with SDL_OpenAudioDevice but does not tell its id; it is the
// one open device that plays (the mixer unpauses it as it opens).
SDL_AudioDeviceID FindMixerDevice() {
  for (SDL_AudioDeviceID id = 2; id < 64; ++id)
    if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
  return 0;
}

}  // namespace

void InitSound() {
  Mixer& m = M();
  if (m.open) return;
  // A machine without sound plays into SDL's dummy device, as the headless backend does:
  // sounds are decoded and mixed, nothing is heard.
  const char* driver = TheBackend().AudioDriver();
  m.open = OpenMixer(driver) || (driver == nullptr && OpenMixer("dummy"));
  if (!m.open) return;
  m.device = FindMixerDevice();
  Mix_AllocateChannels(0);
}

void ShutdownSound() {
  Mixer& m = M();
  m.pending.clear();
  if (m.open) {
    Mix_HaltChannel(-1);
    for (Sound& s : m.sounds)
      if (s.chunk != nullptr) Mix_FreeChunk(s.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  m.sounds.clear();
  m.byPath.clear();
  m.open = false;
  m.device = 0;
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // the next start picks its driver afresh
}

void StartPendingSounds() {
  Mixer& m = M();
  if (m.pending.empty()) return;
  if (m.open && m.device != 0) SDL_LockAudioDevice(m.device);
  for (const PendingPlay& play : m.pending) {
    Sound& s = m.sounds[play.handle];
    const int channel = s.firstChannel + s.next;
    s.next = (s.next + 1) % kChannelsPerSound;
    if (s.chunk == nullptr) continue;
    Mix_Volume(channel, s.volume);
    Mix_PlayChannel(channel, s.chunk, play.loop ? -1 : 0);  // restarts it if it still sounds
  }
  if (m.open && m.device != 0) SDL_UnlockAudioDevice(m.device);
  m.pending.clear();
}

}  // namespace kit

using kit::M;

int LoadSoundMem(const char16_t* path, int, int) {
  const std::string file = kit::GamePath(path);
  kit::Mixer& m = M();
  // A sound already loaded is the same handle, and a play of it goes on undisturbed.
  if (auto it = m.byPath.find(file); it != m.byPath.end()) {
    kit::Event("sound-load " + std::to_string(it->second) + " " + kit::Utf8(path));
    return it->second;
  }
  kit::Sound sound;
  sound.path = file;
  bool ok = false;
  if (m.open) {
    sound.chunk = kit::LoadChunk(file);
    ok = sound.chunk != nullptr;
  } else if (SDL_RWops* rw = kit::OpenDataFile(file)) {
    SDL_RWclose(rw);  // without a mixer a readable file counts as a silent sound
    ok = true;
  }
  int handle = -1;
  if (ok) {
    handle = static_cast<int>(m.sounds.size());
    sound.firstChannel = handle * kit::kChannelsPerSound;
    if (m.open) {
      Mix_AllocateChannels(sound.firstChannel + kit::kChannelsPerSound);
      for (int i = 0; i < kit::kChannelsPerSound; ++i)
        Mix_Volume(sound.firstChannel + i, sound.volume);
    }
    m.sounds.push_back(sound);
    m.byPath[file] = handle;
  }
  kit::Event("sound-load " + std::to_string(handle) + " " + kit::Utf8(path));
  return handle;
}

int PlaySoundMem(int handle, int playType, int) {
  const bool loop = playType == DX_PLAYTYPE_LOOP;
  kit::Event("sound-play " + std::to_string(handle) + (loop ? " loop" : " once"));
  if (kit::Find(handle) == nullptr) return -1;
  M().pending.push_back({handle, loop});
  return 0;
}

int StopSoundMem(int handle) {
  kit::Event("sound-stop " + std::to_string(handle));
  kit::Sound* s = kit::Find(handle);
  if (s == nullptr) return -1;
  auto& pending = M().pending;
  pending.erase(std::remove_if(pending.begin(), pending.end(),
                               [&](const kit::PendingPlay& p) { return p.handle == handle; }),
                pending.end());
  if (M().open)
    for (int i = 0; i < kit::kChannelsPerSound; ++i) Mix_HaltChannel(s->firstChannel + i);
  return 0;
}

int ChangeVolumeSoundMem(int volume, int handle) {
  kit::Event("sound-volume " + std::to_string(handle) + " " + std::to_string(volume));
  kit::Sound* s = kit::Find(handle);
  if (s == nullptr) return -1;
  const int clamped = std::clamp(volume, 0, 255);
  s->volume = (clamped * MIX_MAX_VOLUME + 127) / 255;
  if (M().open)
    for (int i = 0; i < kit::kChannelsPerSound; ++i) Mix_Volume(s->firstChannel + i, s->volume);
  return 0;
}

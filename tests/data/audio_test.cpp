// The rendered effects and music, decoded the way the game decodes them (SDL_mixer into a
// chunk at 44.1 kHz, 16-bit stereo): they load, have sane lengths and levels, and the music
// loops without a click or a gap.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/game_run.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFullScale = 32767;

const std::string kVoiceDir = std::string(NURUMO_DATA_DIR) + "/Assets/Voice/";
const std::string kMusicDir = std::string(NURUMO_DATA_DIR) + "/Assets/Music/";

// Interleaved stereo samples as the mixer holds them.
struct Decoded {
  bool loaded = false;
  std::vector<std::int16_t> samples;
  size_t frames() const { return samples.size() / 2; }
  std::int16_t at(size_t frame, int channel) const { return samples[frame * 2 + channel]; }
};

Decoded Decode(const std::string& path) {
  Decoded out;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
  if (chunk == nullptr) return out;
  const auto* data = reinterpret_cast<const std::int16_t*>(chunk->abuf);
  out.samples.assign(data, data + chunk->alen / sizeof(std::int16_t));
  out.loaded = true;
  Mix_FreeChunk(chunk);
  return out;
}

double Seconds(const Decoded& d) { return static_cast<double>(d.frames()) / kRate; }

int Peak(const Decoded& d) {
  int peak = 0;
  for (std::int16_t s : d.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

double Mean(const Decoded& d, int channel) {
  double sum = 0;
  for (size_t i = 0; i < d.frames(); ++i) sum += d.at(i, channel);
  return sum / static_cast<double>(d.frames());
}

double Rms(const Decoded& d, size_t first, size_t count) {
  double sum = 0;
  for (size_t i = first; i < first + count; ++i)
    for (int c = 0; c < 2; ++c) sum += static_cast<double>(d.at(i, c)) * d.at(i, c);
  return std::sqrt(sum / static_cast<double>(2 * count));
}

// The step between neighbouring samples that only one step in a hundred exceeds.
int StepPercentile99(const Decoded& d, int channel) {
  std::vector<int> steps;
  steps.reserve(d.frames());
  for (size_t i = 1; i < d.frames(); ++i) steps.push_back(std::abs(d.at(i, channel) - d.at(i - 1, channel)));
  auto nth = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
  std::nth_element(steps.begin(), nth, steps.end());
  return *nth;
}

// What the file itself says about its format (the mixer converts on loading).
SDL_AudioSpec FileFormat(const std::string& path) {
  SDL_AudioSpec format{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path.c_str(), &format, &buffer, &length) == nullptr) return SDL_AudioSpec{};
  SDL_FreeWAV(buffer);
  return format;
}

// LAME's info tag in the first frame of an MP3: frame count, encoder delay and padding.
struct InfoTag {
  bool found = false;
  long frames = 0;
  int delay = 0;
  int padding = 0;
};

InfoTag ReadInfoTag(const std::vector<unsigned char>& bytes) {
  InfoTag tag;
  const std::string head(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 400));
  size_t info = head.find("Info");
  if (info == std::string::npos) info = head.find("Xing");
  if (info == std::string::npos || head.compare(info + 120, 4, "LAME") != 0) return tag;
  auto byte = [&](size_t i) { return static_cast<long>(bytes[i]); };
  tag.frames = byte(info + 8) << 24 | byte(info + 9) << 16 | byte(info + 10) << 8 | byte(info + 11);
  const long field = byte(info + 141) << 16 | byte(info + 142) << 8 | byte(info + 143);
  tag.delay = static_cast<int>(field >> 12);
  tag.padding = static_cast<int>(field & 0xFFF);
  tag.found = true;
  return tag;
}

class AudioData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    ASSERT_EQ(rate, kRate);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(channels, 2);
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    SDL_Quit();
  }
};

struct Effect {
  const char* file;
  const char* role;
};

const Effect kEffects[] = {
    {"10_0.wav", "move"},       {"10_1.wav", "decide"},     {"10_2.wav", "time up"},
    {"10_3.wav", "start"},      {"10_4.wav", "count beat"}, {"10_5.wav", "word found"},
    {"10_6.wav", "scoring done"},
};

TEST_F(AudioData, EffectsAreShortCleanSixteenBitSounds) {
  for (const Effect& e : kEffects) {
    SCOPED_TRACE(std::string(e.file) + " (" + e.role + ")");
    const std::string path = kVoiceDir + e.file;
    const SDL_AudioSpec format = FileFormat(path);
    EXPECT_EQ(format.freq, kRate);
    EXPECT_EQ(format.format, AUDIO_S16LSB);

    const Decoded d = Decode(path);
    ASSERT_TRUE(d.loaded) << Mix_GetError();
    EXPECT_GE(Seconds(d), 0.03);
    EXPECT_LE(Seconds(d), 1.5);
    // Loud enough to hear, yet never at full scale, where it would clip.
    EXPECT_GT(Peak(d), kFullScale / 4);
    EXPECT_LT(Peak(d), kFullScale);
    for (int c = 0; c < 2; ++c) {
      EXPECT_LT(std::abs(Mean(d, c)), kFullScale * 0.002) << "DC offset on channel " << c;
      // Starts and ends at rest, so neither the start nor a cut-off clicks.
      EXPECT_LT(std::abs(d.at(0, c)), kFullScale / 100);
      EXPECT_LT(std::abs(d.at(d.frames() - 1, c)), kFullScale / 100);
    }
  }
}

TEST_F(AudioData, EffectsSoundDifferent) {
  std::vector<Decoded> all;
  for (const Effect& e : kEffects) all.push_back(Decode(kVoiceDir + e.file));
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      EXPECT_NE(all[i].samples, all[j].samples) << kEffects[i].file << " and " << kEffects[j].file;
}

const char* const kTracks[] = {"0.mp3", "1.mp3", "10.mp3", "11.mp3", "12.mp3", "20.mp3"};

TEST_F(AudioData, TracksLoadAndLastFifteenToFortySeconds) {
  for (const char* name : kTracks) {
    SCOPED_TRACE(name);
    const Decoded d = Decode(kMusicDir + name);
    ASSERT_TRUE(d.loaded) << Mix_GetError();
    EXPECT_GE(Seconds(d), 15.0);
    EXPECT_LE(Seconds(d), 40.0);
    // Music, not silence, and not driven into the rails.
    EXPECT_GT(Rms(d, 0, d.frames()), kFullScale / 20);
    EXPECT_LT(Peak(d), kFullScale);
  }
}

// The decoder must drop the encoder's delay and padding, or every wrap of a loop would
// play a short silence; LAME's info tag says how many samples those are.
TEST_F(AudioData, TracksKeepTheirGaplessTagAndDecodeToExactlyTheEncodedSamples) {
  for (const char* name : kTracks) {
    SCOPED_TRACE(name);
    const InfoTag tag = ReadInfoTag(testkit::ReadBytes(kMusicDir + name));
    ASSERT_TRUE(tag.found) << "no LAME info tag";
    const Decoded d = Decode(kMusicDir + name);
    ASSERT_TRUE(d.loaded);
    EXPECT_EQ(static_cast<long>(d.frames()), tag.frames * 1152 - tag.delay - tag.padding);
  }
}

// Title and menu tracks start together and the game swaps which one is heard: they must
// stay in step on every pass of the loop.
TEST_F(AudioData, TitleAndMenuTracksHaveTheSameLength) {
  const Decoded title = Decode(kMusicDir + "0.mp3");
  const Decoded menu = Decode(kMusicDir + "1.mp3");
  ASSERT_TRUE(title.loaded && menu.loaded);
  EXPECT_EQ(title.frames(), menu.frames());
  EXPECT_NE(title.samples, menu.samples);
}

TEST_F(AudioData, TracksWrapWithoutAJumpOrAGap) {
  const size_t window = kRate / 100;  // 10 ms
  for (const char* name : kTracks) {
    SCOPED_TRACE(name);
    const Decoded d = Decode(kMusicDir + name);
    ASSERT_TRUE(d.loaded);
    const size_t last = d.frames() - 1;
    for (int c = 0; c < 2; ++c) {
      const int jump = std::abs(d.at(last, c) - d.at(0, c));
      EXPECT_LE(jump, StepPercentile99(d, c)) << "channel " << c << " jumps at the wrap";
    }
    // A silent tail or head (an encoder gap) would show as a sudden change of level.
    const double head = Rms(d, 0, window);
    const double tail = Rms(d, d.frames() - window, window);
    EXPECT_GT(head, kFullScale / 100.0);
    EXPECT_GT(tail, kFullScale / 100.0);
    EXPECT_LT(std::max(head, tail) / std::min(head, tail), 4.0);
  }
}

}  // namespace

// Sound: handles and their three channels, starts of one frame kept sample-aligned,
// reloads, stops and volumes. The mixer plays into SDL's disk driver, which records the
// mixed output to a file, so what would be heard is checked sample by sample.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kit/internal.h"
#include "kit/kit.h"
#include "tests/support/game_run.h"

namespace {

constexpr int kRate = 44100;
constexpr int kDeviceBuffer = 1024;  // frames the mixer asks the device for at a time

struct Frame {
  std::int16_t left = 0;
  std::int16_t right = 0;
};

void Put16(std::vector<unsigned char>& out, unsigned v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char>& out, unsigned v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A 16-bit stereo WAV at the mixer's rate, so that the mixer plays its samples unchanged.
void WriteWav(const std::string& path, const std::vector<Frame>& frames) {
  std::vector<unsigned char> out;
  const unsigned dataBytes = static_cast<unsigned>(frames.size() * 4);
  for (char c : std::string("RIFF")) out.push_back(c);
  Put32(out, 36 + dataBytes);
  for (char c : std::string("WAVEfmt ")) out.push_back(c);
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, 2);
  Put32(out, kRate);
  Put32(out, kRate * 4);
  Put16(out, 4);
  Put16(out, 16);
  for (char c : std::string("data")) out.push_back(c);
  Put32(out, dataBytes);
  for (const Frame& f : frames) {
    Put16(out, static_cast<std::uint16_t>(f.left));
    Put16(out, static_cast<std::uint16_t>(f.right));
  }
  testkit::WriteBytes(path, out);
}

std::u16string U16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    recording_ = dir_ / "mixed.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording_.c_str(), 1);
    kit::InitSound();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1) << "no mixer";
    ASSERT_EQ(rate, kRate);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(channels, 2);
  }
  void TearDown() override { kit::ShutdownSound(); }

  int Load(const std::string& name, const std::vector<Frame>& frames) {
    WriteWav(dir_ / name, frames);
    return LoadSoundMem(U16(dir_ / name).c_str(), 3, -1);
  }

  // Waits until the device has recorded at least this many more frames, so that what
  // comes next lands in a later device buffer however busy the machine is.
  void WaitFrames(size_t frames) {
    const size_t target = testkit::ReadBytes(recording_).size() + frames * 4;
    for (int waited = 0; waited < 20000; waited += 5) {
      if (testkit::ReadBytes(recording_).size() >= target) return;
      SDL_Delay(5);
    }
    ADD_FAILURE() << "the audio device stopped recording";
  }

  // Closes the device and reads back what it played, from the first sound on.
  std::vector<Frame> Recorded() {
    kit::ShutdownSound();
    const std::vector<unsigned char> bytes = testkit::ReadBytes(recording_);
    std::vector<Frame> frames(bytes.size() / 4);
    for (size_t i = 0; i < frames.size(); ++i) {
      frames[i].left = static_cast<std::int16_t>(bytes[4 * i] | bytes[4 * i + 1] << 8);
      frames[i].right = static_cast<std::int16_t>(bytes[4 * i + 2] | bytes[4 * i + 3] << 8);
    }
    size_t first = 0;
    while (first < frames.size() && frames[first].left == 0 && frames[first].right == 0) ++first;
    frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(first));
    return frames;
  }

  testkit::TempDir dir_;
  std::string recording_;
};

std::vector<Frame> Noise(int count, bool left) {
  std::vector<Frame> frames(count);
  std::uint32_t state = 12345;
  for (Frame& f : frames) {
    state = state * 1664525u + 1013904223u;
    const auto v = static_cast<std::int16_t>(static_cast<int>(state >> 16) % 16000 - 8000);
    (left ? f.left : f.right) = v == 0 ? 1 : v;
  }
  return frames;
}

TEST_F(Sound, TwoTracksStartedInOneFrameStaySampleAligned) {
  // The same noise, one track on the left, the other on the right: aligned, the two
  // channels of the output are equal in every frame, across the loop seams too.
  const int loopFrames = kRate / 4;
  const int a = Load("a.wav", Noise(loopFrames, true));
  const int b = Load("b.wav", Noise(loopFrames, false));
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_NE(a, b);
  PlaySoundMem(a, DX_PLAYTYPE_LOOP, TRUE);
  WaitFrames(kDeviceBuffer * 3);  // device buffers go by between the two calls of the frame
  PlaySoundMem(b, DX_PLAYTYPE_LOOP, TRUE);
  kit::StartPendingSounds();
  WaitFrames(4 * loopFrames);
  const std::vector<Frame> out = Recorded();
  ASSERT_GT(out.size(), static_cast<size_t>(3 * loopFrames));
  const std::vector<Frame> source = Noise(loopFrames, true);
  size_t unequal = 0, firstUnequal = 0;
  for (size_t i = 0; i + 4096 < out.size(); ++i) {  // the tail may be cut by the close
    if (out[i].left != out[i].right && unequal++ == 0) firstUnequal = i;
  }
  EXPECT_EQ(unequal, 0u) << "first at frame " << firstUnequal;
  // And it is the track itself, from its start, looping.
  for (int i : {0, 1, 777, loopFrames - 1, loopFrames, 2 * loopFrames + 5})
    EXPECT_EQ(out[i].left, source[i % loopFrames].left) << i;
}

TEST_F(Sound, FourthPlayRestartsTheEarliestOfThree) {
  // A level of 1000 for a second; each play adds 1000 while it lasts.
  const int length = kRate;
  const int h = Load("level.wav", std::vector<Frame>(length, Frame{1000, 1000}));
  ASSERT_GE(h, 0);
  for (int play = 0; play < 4; ++play) {
    PlaySoundMem(h, DX_PLAYTYPE_BACK, TRUE);
    kit::StartPendingSounds();
    WaitFrames(kDeviceBuffer * 3);
  }
  WaitFrames(2 * length);
  const std::vector<Frame> out = Recorded();
  // Where the level changes, and to what.
  std::vector<std::pair<size_t, int>> steps;
  int level = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i].left != level) {
      level = out[i].left;
      steps.push_back({i, level});
    }
  }
  ASSERT_EQ(steps.size(), 6u) << "three rises, then three falls";
  // The recording starts at the first play (frame 0).
  const std::vector<int> levels = {1000, 2000, 3000, 2000, 1000, 0};
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i].second, levels[i]) << i;
  const size_t second = steps[1].first, third = steps[2].first;
  // The first play was cut short by the fourth; the second and third ran their length,
  // and the fourth, started last, ended last.
  EXPECT_EQ(steps[3].first, second + length);
  EXPECT_EQ(steps[4].first, third + length);
  EXPECT_GT(steps[5].first, third + length);
  EXPECT_LT(steps[5].first, third + 2 * static_cast<size_t>(length));
}

TEST_F(Sound, ReloadGivesTheSameHandleAndLeavesItsPlayAlone) {
  const int h = Load("x.wav", Noise(kRate, true));
  ASSERT_GE(h, 0);
  PlaySoundMem(h, DX_PLAYTYPE_LOOP, TRUE);
  kit::StartPendingSounds();
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_EQ(LoadSoundMem(U16(dir_ / "x.wav").c_str(), 3, -1), h);
  EXPECT_EQ(Mix_Playing(-1), 1);
  const int other = Load("y.wav", Noise(100, false));
  EXPECT_NE(other, h);
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(Sound, StopEndsEveryPlayAndCancelsStartsOfTheSameFrame) {
  const int h = Load("x.wav", Noise(kRate, true));
  ASSERT_GE(h, 0);
  PlaySoundMem(h, DX_PLAYTYPE_BACK, TRUE);
  PlaySoundMem(h, DX_PLAYTYPE_LOOP, TRUE);
  kit::StartPendingSounds();
  EXPECT_EQ(Mix_Playing(-1), 2);
  EXPECT_EQ(StopSoundMem(h), 0);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(StopSoundMem(h), 0);  // stopping a stopped sound does nothing
  PlaySoundMem(h, DX_PLAYTYPE_BACK, TRUE);
  StopSoundMem(h);
  kit::StartPendingSounds();
  EXPECT_EQ(Mix_Playing(-1), 0);
  PlaySoundMem(h, DX_PLAYTYPE_BACK, TRUE);
  StopSoundMem(h);
  PlaySoundMem(h, DX_PLAYTYPE_BACK, TRUE);
  kit::StartPendingSounds();
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(Sound, VolumeMapsToTheMixerScaleAndClamps) {
  const int h = Load("x.wav", Noise(100, true));
  ASSERT_GE(h, 0);
  const std::pair<int, int> cases[] = {{0, 0},     {28, 14}, {128, 64},  {196, 98},    {252, 126},
                                       {255, 128}, {-7, 0},  {256, 128}, {100000, 128}};
  for (const auto& [volume, mixer] : cases) {
    EXPECT_EQ(ChangeVolumeSoundMem(volume, h), 0);
    EXPECT_EQ(Mix_Volume(-1, -1), mixer) << volume;  // the handle's three channels
  }
}

TEST_F(Sound, BadFilesAndUnknownHandlesDoNothing) {
  EXPECT_EQ(LoadSoundMem(U16(dir_ / "missing.wav").c_str(), 3, -1), -1);
  testkit::WriteBytes(dir_ / "junk.mp3", {'n', 'o', 't', ' ', 's', 'o', 'u', 'n', 'd'});
  EXPECT_EQ(LoadSoundMem(U16(dir_ / "junk.mp3").c_str(), 3, -1), -1);
  for (int handle : {-1, 0, 5, 99999}) {
    EXPECT_EQ(PlaySoundMem(handle, DX_PLAYTYPE_LOOP, TRUE), -1);
    EXPECT_EQ(StopSoundMem(handle), -1);
    EXPECT_EQ(ChangeVolumeSoundMem(100, handle), -1);
  }
  kit::StartPendingSounds();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST(SoundWithoutDevice, FallsBackToASilentDeviceThatStillPlays) {
  testkit::TempDir dir;
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  kit::InitSound();
  EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 1) << "no mixer at all";
  WriteWav(dir / "x.wav", Noise(kRate, true));
  const int h = LoadSoundMem(U16(dir / "x.wav").c_str(), 3, -1);
  EXPECT_GE(h, 0);
  EXPECT_EQ(PlaySoundMem(h, DX_PLAYTYPE_LOOP, TRUE), 0);
  kit::StartPendingSounds();
  EXPECT_EQ(Mix_Playing(-1), 1);
  kit::ShutdownSound();
  unsetenv("SDL_AUDIODRIVER");
}

TEST_F(Sound, GameMusicDecodesIntoMemory) {
  // The game's own tracks are MP3; each must load as a whole sound, measured by its frames.
  const std::string music = std::string(NURUMO_DATA_DIR) + "/Assets/Music/";
  for (const char* name : {"0.mp3", "1.mp3", "10.mp3", "11.mp3", "12.mp3", "20.mp3"}) {
    const std::string path = music + name;
    ASSERT_TRUE(testkit::FileExists(path)) << "the data build makes " << path;
    EXPECT_GE(LoadSoundMem(U16(path).c_str(), 3, -1), 0) << path;
  }
}

}  // namespace

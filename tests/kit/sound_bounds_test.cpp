// Sounds are held whole at the output rate, so one longer than 10 minutes is refused: a WAV
// or AIFF of a low rate is measured before it is converted, since a few KB of it would
// swell to gigabytes. Memory running out while a sound loads gives -1.
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kit/internal.h"
#include "kit/kit.h"
#include "tests/support/game_run.h"
#include "tests/support/memory_limit.h"

namespace {

void PutLittle(std::vector<unsigned char>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void PutBig(std::vector<unsigned char>& out, std::uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void PutText(std::vector<unsigned char>& out, const char* text) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(text[i]));
}

// An 8-bit mono PCM WAV of the given rate and length, a soft square wave.
std::vector<unsigned char> Wav(std::uint32_t rate, std::uint32_t frames) {
  std::vector<unsigned char> out;
  PutText(out, "RIFF");
  PutLittle(out, 36 + frames, 4);
  PutText(out, "WAVE");
  PutText(out, "fmt ");
  PutLittle(out, 16, 4);
  PutLittle(out, 1, 2);     // PCM
  PutLittle(out, 1, 2);     // mono
  PutLittle(out, rate, 4);  // frames a second
  PutLittle(out, rate, 4);  // bytes a second
  PutLittle(out, 1, 2);     // bytes a frame
  PutLittle(out, 8, 2);     // bits a sample
  PutText(out, "data");
  PutLittle(out, frames, 4);
  for (std::uint32_t i = 0; i < frames; ++i) out.push_back(i % 2 ? 0x70 : 0x90);
  return out;
}

// The same as an AIFF: big-endian, its rate an 80-bit float (here a whole number).
std::vector<unsigned char> Aiff(std::uint32_t rate, std::uint32_t frames) {
  std::vector<unsigned char> out;
  PutText(out, "FORM");
  PutBig(out, 4 + 26 + 16 + frames, 4);
  PutText(out, "AIFF");
  PutText(out, "COMM");
  PutBig(out, 18, 4);
  PutBig(out, 1, 2);       // mono
  PutBig(out, frames, 4);  // frames
  PutBig(out, 8, 2);       // bits a sample
  int exponent = 31;
  while (!(rate & 0x80000000u)) rate <<= 1, --exponent;
  PutBig(out, 16383 + exponent, 2);
  PutBig(out, rate, 4);
  PutBig(out, 0, 4);
  PutText(out, "SSND");
  PutBig(out, 8 + frames, 4);
  PutBig(out, 0, 4);  // offset
  PutBig(out, 0, 4);  // block size
  for (std::uint32_t i = 0; i < frames; ++i) out.push_back(i % 2 ? 0x10 : 0xF0);
  return out;
}

std::u16string U16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

class SoundBounds : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    kit::InitSound();
    ASSERT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 1) << "no mixer";
  }
  void TearDown() override {
    kit::ShutdownSound();
    unsetenv("SDL_AUDIODRIVER");
  }
  int Load(const std::string& name, const std::vector<unsigned char>& bytes) {
    testkit::WriteBytes(dir_ / name, bytes);
    return LoadSoundMem(U16(dir_ / name).c_str(), 3, -1);
  }
  testkit::TempDir dir_;
};

TEST_F(SoundBounds, SoundsLongerThanTenMinutesAreRefused) {
  struct Case {
    const char* name;
    std::vector<unsigned char> file;
    bool loads;
  };
  const Case cases[] = {
      {"one-hertz.wav", Wav(1, 7200), false},       // 7 KB for 2 hours, 1.3 GB converted
      {"601-seconds.wav", Wav(100, 60100), false},  // 59 KB
      {"599-seconds.wav", Wav(100, 59900), true},   // 106 MB once converted
      {"one-hertz.aiff", Aiff(1, 7200), false},     // the same, in AIFF
      {"601-seconds.aiff", Aiff(100, 60100), false},
      {"two-seconds.aiff", Aiff(8000, 16000), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int handle = Load(c.name, c.file);
    if (c.loads) {
      EXPECT_GE(handle, 0);
      EXPECT_EQ(PlaySoundMem(handle, DX_PLAYTYPE_BACK, TRUE), 0);
    } else {
      EXPECT_EQ(handle, -1);
    }
  }
}

TEST(SoundMemory, RunningOutOfMemoryWhileLoadingGivesMinusOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than a limit would leave";
#endif
  testkit::TempDir dir;
  testkit::WriteBytes(dir / "long.wav", Wav(100, 59900));  // 106 MB once converted
  // The mixer starts in the child: its audio thread would not survive the fork.
  const int code = testkit::ExitCodeWithHeadroom(
      [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        kit::InitSound();
      },
      40L << 20, [&] { return LoadSoundMem(U16(dir / "long.wav").c_str(), 3, -1) == -1 ? 0 : 4; });
  EXPECT_EQ(code, 0) << "128 + 6 is an abort";
}

}  // namespace

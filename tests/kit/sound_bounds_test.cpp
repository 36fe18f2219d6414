// Sounds are held whole at the output rate, so one longer than 10 minutes is refused: a WAV
// or AIFF of a low rate is measured before it is converted, since a few KB of it would
// swell to gigabytes, and an MP3 frame by frame, up to 2 minutes. Every other kind, and a
// FIFO or device in a sound's place, is refused at once. Memory running out while a sound
// loads gives -1.
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/internal.h"
#include "kit/kit.h"
#include "tests/support/crafted_files.h"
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

// A VOC file of one block of 8-bit mono sound (block type 9, which holds the rate whole).
std::vector<unsigned char> Voc(std::uint32_t rate, std::uint32_t samples) {
  const char kMagic[] = "Creative Voice File\x1A";
  std::vector<unsigned char> out(kMagic, kMagic + sizeof kMagic - 1);
  PutLittle(out, 26, 2);                  // the header's size
  PutLittle(out, 0x0114, 2);              // version 1.20
  PutLittle(out, ~0x0114u + 0x1234u, 2);  // its check
  out.push_back(9);
  PutLittle(out, 12 + samples, 3);
  PutLittle(out, rate, 4);
  out.push_back(8);      // bits a sample
  out.push_back(1);      // mono
  PutLittle(out, 0, 2);  // unsigned PCM
  PutLittle(out, 0, 4);
  for (std::uint32_t i = 0; i < samples; ++i) out.push_back(i % 2 ? 0x70 : 0x90);
  out.push_back(0);  // the last block
  return out;
}

// 42 bytes of MIDI: one note held for 1000 quarter notes at the slowest tempo, 4.6 hours.
std::vector<unsigned char> LongMidi() {
  const std::vector<unsigned char> track = {
      0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF,  // tempo: 16.8 s a quarter note
      0x00, 0x90, 0x3C, 0x40,                    // note on
      0x87, 0x68, 0x80, 0x3C, 0x40,              // 1000 quarters later, note off
      0x00, 0xFF, 0x2F, 0x00};                   // end of the track
  std::vector<unsigned char> out;
  PutText(out, "MThd");
  PutBig(out, 6, 4);
  PutBig(out, 0, 2);  // one track
  PutBig(out, 1, 2);
  PutBig(out, 1, 2);  // one tick a quarter note
  PutText(out, "MTrk");
  PutBig(out, static_cast<std::uint32_t>(track.size()), 4);
  out.insert(out.end(), track.begin(), track.end());
  return out;
}

// MPEG audio frames of silence, each its 4-byte header and zeros: Layer III, mono, with no
// CRC. The kinds used here all last 0.024 s a frame.
struct Mp3Frame {
  unsigned char b1, b2;  // version and layer; bitrate, rate and padding
  int bytes;
};
constexpr Mp3Frame kMpeg1Tiny = {0xFB, 0x14, 96};    // MPEG-1, 48 kHz, 32 kbit/s
constexpr Mp3Frame kMpeg2Tiny = {0xF3, 0x14, 24};    // MPEG-2, 24 kHz, 8 kbit/s
constexpr Mp3Frame kMpeg2Large = {0xF3, 0xE4, 480};  // MPEG-2, 24 kHz, 160 kbit/s
constexpr Mp3Frame kMpeg1Free = {0xFB, 0x04, 40};    // MPEG-1, 48 kHz, free format

void PutFrames(std::vector<unsigned char>& out, const Mp3Frame& frame, int count) {
  const size_t first = out.size();
  const auto bytes = static_cast<size_t>(frame.bytes);
  out.resize(first + bytes * static_cast<size_t>(count), 0);
  for (size_t at = first; at < out.size(); at += bytes) {
    out[at] = 0xFF;
    out[at + 1] = frame.b1;
    out[at + 2] = frame.b2;
    out[at + 3] = 0xC0;
  }
}

// An ID3v2.3 tag of 16 bytes of padding.
std::vector<unsigned char> Id3Tag() {
  std::vector<unsigned char> out(26, 0);
  const unsigned char header[] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 16};
  std::copy(std::begin(header), std::end(header), out.begin());
  return out;
}

std::vector<unsigned char> Mp3(bool tagged, const Mp3Frame& frame, int count) {
  std::vector<unsigned char> out;
  if (tagged) out = Id3Tag();
  PutFrames(out, frame, count);
  return out;
}

// A first frame as large as a tagged MPEG-2 frame gets, then a great many of the smallest:
// whoever reckons the length from the first frame and the file's size finds 30 s.
std::vector<unsigned char> Mp3OfTinyFrames(int count) {
  std::vector<unsigned char> out = Mp3(true, kMpeg2Large, 1);
  PutFrames(out, kMpeg2Tiny, count);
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
  struct Case {
    const char* name;
    std::vector<unsigned char> file;
    bool loads;
  };
  // Each file loads and plays, or gives -1, as its case says.
  void ExpectLoads(const std::vector<Case>& cases) {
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
  testkit::TempDir dir_;
};

TEST_F(SoundBounds, SoundsLongerThanTenMinutesAreRefused) {
  ExpectLoads({
      {"one-hertz.wav", Wav(1, 7200), false},       // 7 KB for 2 hours, 1.3 GB converted
      {"601-seconds.wav", Wav(100, 60100), false},  // 59 KB
      {"599-seconds.wav", Wav(100, 59900), true},   // 106 MB once converted
      {"one-hertz.aiff", Aiff(1, 7200), false},     // the same, in AIFF
      {"601-seconds.aiff", Aiff(100, 60100), false},
      {"two-seconds.aiff", Aiff(8000, 16000), true},
  });
}

TEST_F(SoundBounds, Mp3sAreMeasuredFrameByFrameUpToTwoMinutes) {
  ExpectLoads({
      {"119-seconds.mp3", Mp3(false, kMpeg1Tiny, 4958), true},
      {"121-seconds.mp3", Mp3(false, kMpeg1Tiny, 5042), false},
      {"tagged-mpeg2.mp3", Mp3(true, kMpeg2Tiny, 100), true},
      {"untagged-mpeg2.mp3", Mp3(false, kMpeg2Tiny, 100), true},
      {"free-format.mp3", Mp3(true, kMpeg1Free, 100), false},
      {"tiny-frames.mp3", Mp3OfTinyFrames(5100), false},  // 30 s by its first frame, 122 s whole
  });
}

TEST(SoundCrafted, FilesAreRefusedBeforeDecodingAndWithoutWaiting) {
  using testkit::WithBytes;
  testkit::TempDir dir;
  struct Case {
    const char* name;
    testkit::MakeFile make;
  };
  // The old kit decoded each file for as long as it plays or memory lasted (the MIDI, 42
  // bytes, for hours; the MP3s, which their decoder guesses at 30 s and 576 s, for 10
  // minutes), and waited on the FIFO and the device for good.
  const Case cases[] = {
      {"long.mid", WithBytes(LongMidi())},
      {"one-hertz.voc", WithBytes(Voc(1, 600))},  // 10 minutes, 106 MB converted, slowly
      {"tiny-frames.mp3", WithBytes(Mp3OfTinyFrames(25000))},
      {"free-format.mp3", WithBytes(Mp3(false, kMpeg1Free, 24000))},
      {"fifo.wav", testkit::Fifo()},
      {"zero.wav", testkit::LinkToZeroDevice()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(dir / c.name);
    // The mixer starts in the child: its audio thread would not survive the fork.
    const int code = testkit::TryCraftedLoad(
        [] {
          setenv("SDL_AUDIODRIVER", "dummy", 1);
          kit::InitSound();
        },
        [&] { return LoadSoundMem(U16(dir / c.name).c_str(), 3, -1); });
    EXPECT_EQ(code, 0) << testkit::kRefusalCodes;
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

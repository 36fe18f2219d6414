// Pictures past the kit's size bound are refused, PNGs before they are decoded; and memory
// running out while a picture loads gives -1, never an abort.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/internal.h"
#include "kit/kit.h"
#include "tests/support/game_run.h"
#include "tests/support/memory_limit.h"

namespace {

void Put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  const std::string typed = std::string(type) + data;
  out += typed;
  Put32(out, static_cast<std::uint32_t>(
                 crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
}

// A valid black 1-bit grey PNG of any size. Its rows are deflated as they are made, so that
// even 20000 x 20000 pixels make a file of some ten KB.
void WriteBlackPng(const std::string& path, std::uint32_t width, std::uint32_t height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, width);
  Put32(header, height);
  header += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, deflate, no interlace
  PutChunk(png, "IHDR", header);

  z_stream z{};
  ASSERT_EQ(deflateInit(&z, Z_BEST_COMPRESSION), Z_OK);
  std::string row(1 + (width + 7) / 8, '\0');  // filter byte 0, then the pixels
  std::string data;
  unsigned char out[1 << 16];
  for (std::uint32_t y = 0; y <= height; ++y) {
    const bool last = y == height;
    z.next_in = reinterpret_cast<Bytef*>(row.data());
    z.avail_in = last ? 0 : static_cast<uInt>(row.size());
    do {
      z.next_out = out;
      z.avail_out = sizeof out;
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      data.append(reinterpret_cast<char*>(out), sizeof out - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  PutChunk(png, "IDAT", data);
  PutChunk(png, "IEND", "");
  std::ofstream(path, std::ios::binary) << png;
}

void WriteBmp(const std::string& path, int width, int height) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(SDL_SaveBMP(surface, path.c_str()), 0) << SDL_GetError();
  SDL_FreeSurface(surface);
}

class PictureBounds : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("Assets/Image");
  }
  testkit::WorkDir dir_;
};

TEST_F(PictureBounds, PicturesPast8192OnASideAreRefused) {
  struct Case {
    std::string name;
    bool png;
    std::uint32_t width, height;
    bool loads;
  };
  const Case cases[] = {
      {"Wide.png", true, 8192, 1, true},    {"Wider.png", true, 8193, 1, false},
      {"Taller.png", true, 1, 8193, false}, {"Huge.png", true, 20000, 20000, false},
      {"Wide.bmp", false, 8192, 1, true},   {"Wider.bmp", false, 8193, 1, false},
  };
  for (const Case& c : cases) {
    const std::string path = "Assets/Image/" + c.name;
    const std::string gamePath = "Assets\\Image\\" + c.name;
    SCOPED_TRACE(path);
    if (c.png) {
      WriteBlackPng(path, c.width, c.height);
    } else {
      WriteBmp(path, static_cast<int>(c.width), static_cast<int>(c.height));
    }
    const int handle = LoadGraph(std::u16string(gamePath.begin(), gamePath.end()).c_str());
    if (c.loads) {
      const kit::Picture* picture = kit::FindPicture(handle);
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->width, static_cast<int>(c.width));
      EXPECT_EQ(picture->height, static_cast<int>(c.height));
    } else {
      EXPECT_EQ(handle, -1);
    }
  }
}

TEST_F(PictureBounds, RunningOutOfMemoryWhileLoadingGivesMinusOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than a limit would leave";
#endif
  // Decoding 8192 x 8192 pixels takes 64 MB, their ARGB copy 256 MB and the picture 256 MB.
  WriteBlackPng("Assets/Image/Big.png", 8192, 8192);
  for (long headroom : {100L << 20, 400L << 20}) {
    SCOPED_TRACE(headroom >> 20);
    const int code = testkit::ExitCodeWithHeadroom(
        [] {}, headroom, [] { return LoadGraph(u"Assets\\Image\\Big.png") == -1 ? 0 : 4; });
    EXPECT_EQ(code, 0) << "128 + 6 is an abort";
  }
}

}  // namespace

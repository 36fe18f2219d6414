// Pictures past the kit's size bound are refused before they are decoded, and so is every
// file that is no PNG or BMP and every FIFO or device in a picture's place; memory running
// out while a picture loads gives -1, never an abort.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/internal.h"
#include "kit/kit.h"
#include "tests/support/crafted_files.h"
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

void PutLittle16(std::vector<unsigned char>& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

void PutLittle32(std::vector<unsigned char>& out, std::uint32_t v) {
  PutLittle16(out, v & 0xFFFF);
  PutLittle16(out, v >> 16);
}

// An 8 x 8 JPEG as SDL_image writes it, its frame header then made to claim another size.
std::vector<unsigned char> JpegClaiming(std::uint16_t width, std::uint16_t height) {
  testkit::TempDir dir;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
  EXPECT_NE(surface, nullptr);
  EXPECT_EQ(IMG_SaveJPG(surface, (dir / "small.jpg").c_str(), 50), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
  std::vector<unsigned char> jpeg = testkit::ReadBytes(dir / "small.jpg");
  // After the start marker, segment by segment to the frame header (SOF0 to SOF2).
  for (size_t at = 2; at + 9 <= jpeg.size(); at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3])) {
    EXPECT_EQ(jpeg[at], 0xFF);
    if (jpeg[at + 1] >= 0xC0 && jpeg[at + 1] <= 0xC2) {
      jpeg[at + 5] = static_cast<unsigned char>(height >> 8);
      jpeg[at + 6] = static_cast<unsigned char>(height);
      jpeg[at + 7] = static_cast<unsigned char>(width >> 8);
      jpeg[at + 8] = static_cast<unsigned char>(width);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

// A GIF of one picture whose screen and picture claim the size, its data ended at once.
std::vector<unsigned char> GifClaiming(std::uint16_t width, std::uint16_t height) {
  std::vector<unsigned char> gif = {'G', 'I', 'F', '8', '9', 'a'};
  PutLittle16(gif, width);
  PutLittle16(gif, height);
  gif.insert(gif.end(), {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF});  // two colours
  gif.push_back(',');
  PutLittle32(gif, 0);  // left, top
  PutLittle16(gif, width);
  PutLittle16(gif, height);
  // No colours of its own; codes of 3 bits: a clear code (4), then the end code (5).
  gif.insert(gif.end(), {0, 2, 1, 0x2C, 0, ';'});
  return gif;
}

// The header of a 24-bit BMP that claims the size, and no pixels after it.
std::vector<unsigned char> BmpClaiming(std::uint32_t width, std::uint32_t height) {
  std::vector<unsigned char> bmp = {'B', 'M'};
  PutLittle32(bmp, 54);  // the file's size
  PutLittle32(bmp, 0);
  PutLittle32(bmp, 54);  // where the pixels begin
  PutLittle32(bmp, 40);  // the header that follows
  PutLittle32(bmp, width);
  PutLittle32(bmp, height);
  PutLittle16(bmp, 1);   // planes
  PutLittle16(bmp, 24);  // bits a pixel
  for (int i = 0; i < 6; ++i) PutLittle32(bmp, 0);
  return bmp;
}

class PictureBounds : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("Assets/Image");
  }
  testkit::WorkDir dir_;
};

TEST_F(PictureBounds, PicturesPast8192OnASideOr8MPixelsAreRefused) {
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
      {"Full.png", true, 4096, 2048, true},  {"Big.png", true, 8192, 8192, false},
      {"Fuller.png", true, 4097, 2048, false}, {"Fuller.bmp", false, 2048, 4097, false},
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

TEST_F(PictureBounds, CraftedFilesAreRefusedBeforeDecodingAndWithoutWaiting) {
  using testkit::WithBytes;
  struct Case {
    std::string name;
    testkit::MakeFile make;
  };
  // The old kit decoded the files of 9000 x 9000 whole, in some 80 to 250 MB, before it
  // found them too large, and waited on the FIFO for good.
  const Case cases[] = {
      {"Claims20000.jpg", WithBytes(JpegClaiming(20000, 20000))},
      {"Claims65500.jpg", WithBytes(JpegClaiming(65500, 65500))},
      {"Claims9000.jpg", WithBytes(JpegClaiming(9000, 9000))},
      {"Claims20000.gif", WithBytes(GifClaiming(20000, 20000))},
      {"Claims65500.gif", WithBytes(GifClaiming(65500, 65500))},
      {"Claims9000.gif", WithBytes(GifClaiming(9000, 9000))},
      {"Claims9000.bmp", WithBytes(BmpClaiming(9000, 9000))},
      {"Claims20000.bmp", WithBytes(BmpClaiming(20000, 20000))},
      {"Fifo.png", testkit::Fifo()},
      {"Zero.png", testkit::LinkToZeroDevice()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make("Assets/Image/" + c.name);
    const std::u16string gamePath =
        u"Assets\\Image\\" + std::u16string(c.name.begin(), c.name.end());
    EXPECT_EQ(testkit::TryCraftedLoad([] {}, [&] { return LoadGraph(gamePath.c_str()); }), 0)
        << testkit::kRefusalCodes;
  }
}

TEST_F(PictureBounds, RunningOutOfMemoryWhileLoadingGivesMinusOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than a limit would leave";
#endif
  // Decoding the largest picture there may be, 4096 x 2048 pixels, takes 8 MB, their ARGB
  // copy 32 MB and the picture 32 MB.
  WriteBlackPng("Assets/Image/Big.png", 4096, 2048);
  for (long headroom : {16L << 20, 56L << 20}) {
    SCOPED_TRACE(headroom >> 20);
    const int code = testkit::ExitCodeWithHeadroom(
        [] {}, headroom, [] { return LoadGraph(u"Assets\\Image\\Big.png") == -1 ? 0 : 4; });
    EXPECT_EQ(code, 0) << "128 + 6 is an abort";
  }
}

}  // namespace

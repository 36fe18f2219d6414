// Pictures from PNG files: alpha or not, failures, and one handle per path.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/internal.h"
#include "kit/kit.h"
#include "tests/support/game_run.h"

namespace {

// Writes a PNG of w x h pixels (0xAARRGGBB); with alpha false, an RGB file without alpha.
void WritePng(const std::string& path, int w, int h, const std::vector<std::uint32_t>& pixels,
              bool alpha) {
  SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(argb, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(argb->pixels) +
                                       y * argb->pitch)[x] = pixels[y * w + x];
  SDL_Surface* out = alpha ? argb : SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_RGB24, 0);
  ASSERT_EQ(IMG_SavePNG(out, path.c_str()), 0) << IMG_GetError();
  if (out != argb) SDL_FreeSurface(out);
  SDL_FreeSurface(argb);
}

class PngPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("Assets/Image");
    SetDrawScreen(DX_SCREEN_FRONT);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    kit::ClearFront();
  }
  static std::uint32_t Front(int x, int y) {
    return kit::FrontScreen().pixels[static_cast<size_t>(y) * kit::kScreenWidth + x];
  }
  testkit::WorkDir dir_;
};

TEST_F(PngPictures, AlphaPngDrawsWithItsTransparency) {
  WritePng("Assets/Image/Sprite.png", 3, 1, {0xFFFF0000u, 0x80FFFFFFu, 0x0000FF00u}, true);
  const int sprite = LoadGraph(u"Assets\\Image\\Sprite.png", FALSE);
  ASSERT_GE(sprite, 0);
  ASSERT_NE(kit::FindPicture(sprite), nullptr);
  EXPECT_EQ(kit::FindPicture(sprite)->width, 3);
  EXPECT_EQ(kit::FindPicture(sprite)->height, 1);
  DrawGraph(0, 0, sprite, TRUE);
  DrawGraph(0, 1, sprite, FALSE);
  EXPECT_EQ(Front(0, 0), 0xFFFF0000u);
  EXPECT_EQ(Front(1, 0), 0xFF808080u);
  EXPECT_EQ(Front(2, 0), 0xFF000000u);
  EXPECT_EQ(Front(1, 1), 0xFFFFFFFFu);  // copied whole
  EXPECT_EQ(Front(2, 1), 0xFF00FF00u);
}

TEST_F(PngPictures, OpaquePngIsOpaqueEvenWithTransparency) {
  WritePng("Assets/Image/Title.png", 2, 2, {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u},
           false);
  const int title = LoadGraph(u"Assets\\Image\\Title.png");
  ASSERT_GE(title, 0);
  DrawGraph(10, 10, title, TRUE);
  EXPECT_EQ(Front(10, 10), 0xFF102030u);
  EXPECT_EQ(Front(11, 11), 0xFFA0B0C0u);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
  DrawGraph(20, 20, title, FALSE);  // blended by the setting in force
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
  EXPECT_EQ(Front(20, 20), 0xFF081018u);
}

TEST_F(PngPictures, ReloadingAPathReturnsTheSameHandle) {
  WritePng("Assets/Image/GameMap.png", 1, 1, {0xFF00FF00u}, true);
  WritePng("Assets/Image/MenuMap.png", 1, 1, {0xFF0000FFu}, true);
  const int first = LoadGraph(u"Assets\\Image\\GameMap.png");
  const int other = LoadGraph(u"Assets\\Image\\MenuMap.png");
  ASSERT_GE(first, 0);
  ASSERT_GE(other, 0);
  EXPECT_NE(first, other);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(LoadGraph(u"Assets\\Image\\GameMap.png"), first);
}

TEST_F(PngPictures, MissingOrBrokenFilesGiveMinusOne) {
  // The kit keeps a loaded path for the whole process, so each run of this test asks for a
  // name that no earlier run has loaded.
  static int run = 0;
  const std::string name = "Nothing" + std::to_string(++run) + ".png";
  const std::u16string gameName = u"Assets\\Image\\" + std::u16string(name.begin(), name.end());
  EXPECT_EQ(LoadGraph(gameName.c_str()), -1);
  std::ofstream(("Assets/Image/Broken.png")) << "this is not a picture";
  EXPECT_EQ(LoadGraph(u"Assets\\Image\\Broken.png"), -1);
  EXPECT_EQ(LoadGraph(u""), -1);
  EXPECT_EQ(LoadGraph(nullptr), -1);
  // A failed load is not remembered: once the file exists it loads.
  WritePng("Assets/Image/" + name, 1, 1, {0xFFFFFFFFu}, true);
  EXPECT_GE(LoadGraph(gameName.c_str()), 0);
}

}  // namespace

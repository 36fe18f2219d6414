// The software framebuffer: boxes, the blend rule, transparency, clipping and bad handles.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kit/internal.h"
#include "kit/kit.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

// Colour codes made during static initialisation, as the game makes its constants.
const unsigned int kStaticRed = GetColor(255, 0, 0);
const unsigned int kStaticGray = GetColor(128, 128, 128);

class Draw : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDrawScreen(DX_SCREEN_FRONT);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    kit::ClearFront();
  }
  void TearDown() override {
    SetDrawScreen(DX_SCREEN_FRONT);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
  }
  static std::uint32_t Front(int x, int y) {
    return kit::FrontScreen().pixels[static_cast<size_t>(y) * kit::kScreenWidth + x];
  }
  // A picture with the given pixels (row-major), made as a screen and then overwritten.
  static int MakePicture(int w, int h, bool alpha, const Pixels& pixels) {
    const int handle = MakeScreen(w, h, alpha ? TRUE : FALSE);
    kit::FindPicture(handle)->pixels = pixels;
    return handle;
  }
  // A w x h sheet whose pixels are all different and opaque: 0xFF0000yx style values.
  static Pixels Numbered(int w, int h) {
    Pixels p;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p.push_back(0xFF000000u | (y + 1) << 8 | (x + 1));
    return p;
  }
};

TEST_F(Draw, ColourCodesDrawTheirColoursAndClampEachChannel) {
  DrawBox(0, 0, 1, 1, kStaticRed, TRUE);
  DrawBox(1, 0, 2, 1, kStaticGray, TRUE);
  DrawBox(2, 0, 3, 1, GetColor(1, 2, 3), TRUE);
  DrawBox(3, 0, 4, 1, GetColor(300, -5, 128), TRUE);
  EXPECT_EQ(Front(0, 0), 0xFFFF0000u);
  EXPECT_EQ(Front(1, 0), 0xFF808080u);
  EXPECT_EQ(Front(2, 0), 0xFF010203u) << "red, green and blue each in its own place";
  EXPECT_EQ(Front(3, 0), 0xFFFF0080u) << "channels outside 0-255 clamp to their ends";
}

TEST_F(Draw, BoxFillsHalfOpenRectangleClippedToTheScreen) {
  struct Case {
    int x1, y1, x2, y2;
  };
  const Case cases[] = {
      {10, 20, 13, 22},      // small box
      {0, 0, 720, 480},      // the whole screen
      {-5, -7, 2, 3},        // past the top-left corner
      {715, 476, 900, 999},  // past the bottom-right corner
      {30, 30, 30, 40},      // empty: no width
      {50, 50, 40, 60},      // reversed: nothing
      {-100, 10, -1, 20},    // wholly off screen
  };
  for (const Case& c : cases) {
    kit::ClearFront();
    DrawBox(c.x1, c.y1, c.x2, c.y2, GetColor(255, 255, 255), TRUE);
    int wrong = 0;
    for (int y = 0; y < kit::kScreenHeight; ++y)
      for (int x = 0; x < kit::kScreenWidth; ++x) {
        const bool inside = x >= c.x1 && x < c.x2 && y >= c.y1 && y < c.y2;
        wrong += Front(x, y) != (inside ? 0xFFFFFFFFu : 0xFF000000u);
      }
    EXPECT_EQ(wrong, 0) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

// out = (src * e + dst * (255 - e) + 127) / 255 per channel, e the effective alpha.
TEST_F(Draw, BoxBlendsByTheRoundingRule) {
  struct Case {
    int dst, src, alpha;
    int expected;     // red: src over dst
    int expected255;  // blue: 255 - src over dst
  };
  const Case cases[] = {
      {0, 255, 0, 0, 0},        {0, 255, 255, 255, 0},   {0, 255, 178, 178, 0},
      {0, 255, 1, 1, 0},        {0, 1, 128, 1, 127},     {0, 1, 127, 0, 127},
      {255, 0, 128, 127, 255},  {255, 0, 127, 128, 255}, {100, 200, 128, 150, 77},
      {200, 100, 64, 175, 189}, {37, 240, 200, 196, 20}, {255, 255, 77, 255, 178},
  };
  // Boxes 7 pixels wide, so that both the four-pixel steps and the single pixels are seen.
  for (const Case& c : cases) {
    DrawBox(0, 0, 8, 2, GetColor(c.dst, c.dst, c.dst), TRUE);
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, c.alpha);
    DrawBox(0, 0, 7, 1, GetColor(c.src, 0, 255 - c.src), TRUE);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    for (int x = 0; x < 7; ++x) {
      const std::uint32_t pixel = Front(x, 0);
      EXPECT_EQ(pixel >> 24, 0xFFu);
      EXPECT_EQ(static_cast<int>(pixel >> 16 & 0xFF), c.expected)
          << c.src << " over " << c.dst << " at " << c.alpha << ", x " << x;
      EXPECT_EQ(static_cast<int>(pixel & 0xFF), c.expected255)
          << 255 - c.src << " over " << c.dst << " at " << c.alpha << ", x " << x;
    }
    EXPECT_EQ(Front(7, 0), 0xFF000000u | GetColor(c.dst, c.dst, c.dst)) << "outside the box";
    EXPECT_EQ(Front(0, 1), 0xFF000000u | GetColor(c.dst, c.dst, c.dst)) << "outside the box";
  }
}

TEST_F(Draw, BlendModeStaysUntilSetAgainAndParametersClamp) {
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
  DrawBox(0, 0, 1, 1, GetColor(255, 255, 255), TRUE);
  DrawBox(1, 0, 2, 1, GetColor(255, 255, 255), TRUE);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 999);  // clamps to 255
  DrawBox(2, 0, 3, 1, GetColor(255, 255, 255), TRUE);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, -5);  // clamps to 0
  DrawBox(3, 0, 4, 1, GetColor(255, 255, 255), TRUE);
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);  // opaque, whatever the parameter
  DrawBox(4, 0, 5, 1, GetColor(255, 255, 255), TRUE);
  EXPECT_EQ(Front(0, 0), 0xFF808080u);
  EXPECT_EQ(Front(1, 0), 0xFF808080u);
  EXPECT_EQ(Front(2, 0), 0xFFFFFFFFu);
  EXPECT_EQ(Front(3, 0), 0xFF000000u);
  EXPECT_EQ(Front(4, 0), 0xFFFFFFFFu);
}

// Pictures: own alpha multiplied in with TRUE, copied whole with FALSE, no-alpha always opaque.
TEST_F(Draw, PictureTransparencyTable) {
  struct Case {
    bool pictureHasAlpha;
    int transparent;
    int blend;  // 255 = opaque mode
    std::uint32_t pixel;
    std::uint32_t expected;  // over a black screen
  };
  const Case cases[] = {
      {true, TRUE, 255, 0x80FFFFFFu, 0xFF808080u},   // half alpha
      {true, TRUE, 255, 0x00FFFFFFu, 0xFF000000u},   // fully transparent
      {true, TRUE, 128, 0x80FFFFFFu, 0xFF404040u},   // e = (128 * 128 + 127) / 255 = 64
      {true, FALSE, 255, 0x00FFFFFFu, 0xFFFFFFFFu},  // copied whole, transparent pixel too
      {true, FALSE, 178, 0x00FFFFFFu, 0xFFB2B2B2u},  // whole, but under the blend
      {false, TRUE, 255, 0x40FFFFFFu, 0xFFFFFFFFu},  // no alpha channel: opaque
      {false, TRUE, 178, 0x00FFFFFFu, 0xFFB2B2B2u},  // the white veil at 178
  };
  for (const Case& c : cases) {
    kit::ClearFront();
    // Six pixels wide: four-pixel steps and single pixels alike.
    const int picture = MakePicture(6, 1, c.pictureHasAlpha, Pixels(6, c.pixel));
    if (c.blend == 255) {
      SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    } else {
      SetDrawBlendMode(DX_BLENDMODE_ALPHA, c.blend);
    }
    EXPECT_EQ(DrawGraph(5, 5, picture, c.transparent), 0);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    EXPECT_EQ(Front(5, 5), c.expected)
        << std::hex << c.pixel << " alpha " << c.pictureHasAlpha << " transparent " << c.transparent
        << " blend " << std::dec << c.blend;
    for (int x = 6; x < 11; ++x) EXPECT_EQ(Front(x, 5), c.expected) << x;
    EXPECT_EQ(Front(11, 5), 0xFF000000u);
  }
}

TEST_F(Draw, VeilScreenCoversTheWindowAt178) {
  const int veil = MakeScreen(720, 480, FALSE);
  SetDrawScreen(veil);
  DrawBox(0, 0, 720, 480, GetColor(255, 255, 255), TRUE);
  SetDrawScreen(DX_SCREEN_FRONT);
  DrawBox(0, 0, 360, 480, GetColor(0, 0, 255), TRUE);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 178);
  DrawGraph(0, 0, veil, TRUE);
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
  EXPECT_EQ(Front(0, 0), 0xFFB2B2FFu);
  EXPECT_EQ(Front(719, 479), 0xFFB2B2B2u);
}

// A reference drawing of DrawRectGraph into a tw x th target, pixel by pixel.
Pixels ReferenceRect(int tw, int th, const Pixels& sheet, int sw, int sh, int dx, int dy, int sx,
                     int sy, int w, int h) {
  Pixels out(static_cast<size_t>(tw) * th, 0xFF000000u);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const int x = dx + i, y = dy + j, u = sx + i, v = sy + j;
      if (x >= 0 && x < tw && y >= 0 && y < th && u >= 0 && u < sw && v >= 0 && v < sh)
        out[static_cast<size_t>(y) * tw + x] = sheet[static_cast<size_t>(v) * sw + u];
    }
  return out;
}

TEST_F(Draw, RectGraphClipsAtTargetAndSheetEdges) {
  const int sw = 5, sh = 4, tw = 8, th = 6;
  const Pixels sheetPixels = Numbered(sw, sh);
  const int sheet = MakePicture(sw, sh, false, sheetPixels);
  const int target = MakeScreen(tw, th, FALSE);
  struct Case {
    int dx, dy, sx, sy, w, h;
  };
  const Case cases[] = {
      {1, 1, 0, 0, 5, 4},      // all inside
      {-2, 1, 0, 0, 5, 4},     // past the target's left edge
      {6, 1, 0, 0, 5, 4},      // past the right edge
      {1, -3, 0, 0, 5, 4},     // past the top edge
      {1, 4, 0, 0, 5, 4},      // past the bottom edge
      {-9, -9, 0, 0, 5, 4},    // wholly outside
      {1, 1, -2, 0, 5, 4},     // region starts left of the sheet
      {1, 1, 3, 0, 5, 4},      // region reaches past the sheet's right edge
      {1, 1, 0, -3, 5, 4},     // above the sheet
      {1, 1, 0, 2, 5, 4},      // below the sheet
      {0, 0, -1, -1, 20, 20},  // bigger than sheet and target
      {1, 1, 7, 0, 3, 3},      // region wholly beside the sheet
      {1, 1, 0, 0, 0, 3},      // empty
      {1, 1, 2, 2, -2, -2},    // negative size
      {-1, -1, -1, -1, 3, 3},  // both clipped at once
  };
  for (const Case& c : cases) {
    SetDrawScreen(target);
    DrawBox(0, 0, tw, th, GetColor(0, 0, 0), TRUE);
    DrawRectGraph(c.dx, c.dy, c.sx, c.sy, c.w, c.h, sheet, TRUE);
    SetDrawScreen(DX_SCREEN_FRONT);
    EXPECT_EQ(kit::FindPicture(target)->pixels,
              ReferenceRect(tw, th, sheetPixels, sw, sh, c.dx, c.dy, c.sx, c.sy, c.w, c.h))
        << "dest " << c.dx << "," << c.dy << " src " << c.sx << "," << c.sy << " " << c.w << "x"
        << c.h;
  }
}

TEST_F(Draw, RectGraphOnTheFrontScreenClipsAtItsFourEdges) {
  const Pixels sheetPixels = Numbered(4, 4);
  const int sheet = MakePicture(4, 4, false, sheetPixels);
  DrawRectGraph(-2, -2, 0, 0, 4, 4, sheet, FALSE);    // top-left corner
  DrawRectGraph(718, 478, 0, 0, 4, 4, sheet, FALSE);  // bottom-right corner
  EXPECT_EQ(Front(0, 0), sheetPixels[2 * 4 + 2]);
  EXPECT_EQ(Front(1, 1), sheetPixels[3 * 4 + 3]);
  EXPECT_EQ(Front(2, 2), 0xFF000000u);
  EXPECT_EQ(Front(719, 479), sheetPixels[1 * 4 + 1]);
  EXPECT_EQ(Front(718, 478), sheetPixels[0]);
  EXPECT_EQ(Front(717, 477), 0xFF000000u);
}

TEST_F(Draw, ExtendGraphScalesByNearestPixelAndClips) {
  const Pixels sheetPixels = Numbered(4, 4);
  const int sheet = MakePicture(4, 4, false, sheetPixels);
  const int target = MakeScreen(8, 8, FALSE);
  auto at = [&](int x, int y) { return kit::FindPicture(target)->pixels[y * 8 + x]; };
  auto sheetAt = [&](int u, int v) { return sheetPixels[v * 4 + u]; };
  auto clear = [&] {
    SetDrawScreen(target);
    DrawBox(0, 0, 8, 8, GetColor(0, 0, 0), TRUE);
  };

  clear();  // 2x2 region doubled
  DrawRectExtendGraph(0, 0, 4, 4, 1, 1, 2, 2, sheet, TRUE);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(at(x, y), sheetAt(1 + x / 2, 1 + y / 2));
  EXPECT_EQ(at(4, 0), 0xFF000000u);
  EXPECT_EQ(at(0, 4), 0xFF000000u);

  clear();  // 4x4 halved: the pixel under each target pixel's centre
  DrawRectExtendGraph(2, 2, 4, 4, 0, 0, 4, 4, sheet, TRUE);
  EXPECT_EQ(at(2, 2), sheetAt(1, 1));
  EXPECT_EQ(at(3, 3), sheetAt(3, 3));

  clear();  // past the target's edges: only the visible part, still scaled from the origin
  DrawRectExtendGraph(-2, 6, 6, 14, 0, 0, 4, 4, sheet, TRUE);
  EXPECT_EQ(at(0, 6), sheetAt(1, 0));
  EXPECT_EQ(at(5, 7), sheetAt(3, 0));
  EXPECT_EQ(at(6, 6), 0xFF000000u);

  clear();  // region reaching past the sheet: the part off the sheet draws nothing
  DrawRectExtendGraph(0, 0, 8, 2, 2, 0, 4, 1, sheet, TRUE);
  EXPECT_EQ(at(0, 0), sheetAt(2, 0));
  EXPECT_EQ(at(3, 1), sheetAt(3, 0));
  EXPECT_EQ(at(4, 0), 0xFF000000u);
  EXPECT_EQ(at(7, 1), 0xFF000000u);

  clear();  // empty and negative sizes draw nothing
  const Pixels before = kit::FindPicture(target)->pixels;
  DrawRectExtendGraph(4, 4, 4, 8, 0, 0, 4, 4, sheet, TRUE);
  DrawRectExtendGraph(6, 6, 2, 2, 0, 0, 4, 4, sheet, TRUE);
  DrawRectExtendGraph(0, 0, 8, 8, 0, 0, 0, 4, sheet, TRUE);
  DrawRectExtendGraph(0, 0, 8, 8, 0, 0, 4, -1, sheet, TRUE);
  DrawRectExtendGraph(0, 0, 8, 8, 9, 9, 4, 4, sheet, TRUE);  // wholly off the sheet
  EXPECT_EQ(kit::FindPicture(target)->pixels, before);
}

TEST_F(Draw, ExtendGraphBlendsWithPictureAlphaAndBlendMode) {
  const int picture = MakePicture(1, 1, true, {0x80FFFFFFu});
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
  DrawRectExtendGraph(0, 0, 7, 2, 0, 0, 1, 1, picture, TRUE);
  DrawRectExtendGraph(7, 0, 14, 2, 0, 0, 1, 1, picture, FALSE);
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
  for (int x = 0; x < 7; ++x) {
    EXPECT_EQ(Front(x, 0), 0xFF404040u) << x;
    EXPECT_EQ(Front(x, 1), 0xFF404040u) << x;
    EXPECT_EQ(Front(7 + x, 1), 0xFF808080u) << x;
  }
  EXPECT_EQ(Front(14, 0), 0xFF000000u);
  EXPECT_EQ(Front(0, 2), 0xFF000000u);
}

TEST_F(Draw, BadHandlesDrawNothing) {
  const int screen = MakeScreen(4, 4, FALSE);
  DrawBox(0, 0, 720, 480, GetColor(9, 9, 9), TRUE);
  const Pixels before = kit::FrontScreen().pixels;
  for (int handle : {-1, 0, 987654, -3}) {
    EXPECT_EQ(DrawGraph(0, 0, handle, TRUE), -1) << handle;
    EXPECT_EQ(DrawRectGraph(0, 0, 0, 0, 4, 4, handle, FALSE), -1) << handle;
    EXPECT_EQ(DrawRectExtendGraph(0, 0, 9, 9, 0, 0, 4, 4, handle, TRUE), -1) << handle;
    EXPECT_EQ(SetDrawScreen(handle), -1) << handle;
  }
  EXPECT_EQ(kit::FrontScreen().pixels, before);
  // A refused SetDrawScreen keeps the target it had.
  SetDrawScreen(screen);
  SetDrawScreen(-1);
  DrawBox(0, 0, 4, 4, GetColor(255, 255, 255), TRUE);
  EXPECT_EQ(kit::FindPicture(screen)->pixels, Pixels(16, 0xFFFFFFFFu));
  EXPECT_EQ(kit::FrontScreen().pixels, before);
  EXPECT_EQ(MakeScreen(0, 10, FALSE), -1);
  EXPECT_EQ(MakeScreen(10, -1, TRUE), -1);
}

}  // namespace

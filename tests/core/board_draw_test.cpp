// The board, the play header and the score digits, probed pixel by pixel on the kit's
// front screen. The sheet is made here: every pixel names its own position (red = x low
// byte, blue = x high byte, green = y), so a probe tells exactly which sheet pixel it shows.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/board.h"
#include "game/main.h"
#include "kit/internal.h"
#include "kit/kit.h"

namespace {

constexpr int kSheetWidth = 300;
constexpr int kSheetHeight = 130;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kGray = 0xFF757575u;

// Packs a sheet position into a pixel as 0xAA RR GG BB, with red = x & 0xFF, green = y and blue =
// x >> 8; for example, Encode(300, 100, 0xFF) is 0xFF2C6401. y goes in unmasked, so it needs the
// sheet height below 256.
std::uint32_t Encode(int x, int y, std::uint32_t alpha) {
  return alpha << 24 | static_cast<std::uint32_t>(x & 0xFF) << 16 |
         static_cast<std::uint32_t>(y) << 8 | static_cast<std::uint32_t>(x >> 8);
}

struct SheetPixel {
  int x, y;
  bool operator==(const SheetPixel&) const = default;
};
// Lets gtest print a failed EXPECT_EQ as sheet coordinates rather than raw bytes.
std::ostream& operator<<(std::ostream& os, const SheetPixel& p) {
  return os << "sheet(" << p.x << ", " << p.y << ")";
}

// The sheet pixel that a front pixel shows (meaningful only where a sprite was drawn).
SheetPixel Decode(std::uint32_t pixel) {
  // Undoes Encode and ignores alpha: 0xFF2C6401 gives 0x2C | 0x01 << 8 = 300 for x and 0x64 = 100
  // for y.
  return {static_cast<int>((pixel >> 16 & 0xFF) | (pixel & 0xFF) << 8),
          static_cast<int>(pixel >> 8 & 0xFF)};
}

// Reads the front screen row by row, with a stride of the screen width.
std::uint32_t Front(int x, int y) {
  return kit::FrontScreen().pixels[static_cast<size_t>(y) * kit::kScreenWidth + x];
}

// The sheet: opaque everywhere except the cell pictures, which are wholly transparent,
// and the top-left pixel of every header, timer and digit sprite.
int MakeSheet() {
  const int handle = MakeScreen(kSheetWidth, kSheetHeight, TRUE);
  auto& pixels = kit::FindPicture(handle)->pixels;
  for (int y = 0; y < kSheetHeight; ++y)
    for (int x = 0; x < kSheetWidth; ++x) {
      // Covers the three 50-pixel cell pictures side by side, at sheet x 130, 180 and 230.
      const bool cell = x >= 130 && x < 280 && y < 50;
      pixels[static_cast<size_t>(y) * kSheetWidth + x] = Encode(x, y, cell ? 0 : 0xFF);
    }
  // Keeps the colour bits and drops alpha, so a probe at this corner shows whether the sprite was
  // drawn with its transparency.
  auto clear = [&](int x, int y) { pixels[static_cast<size_t>(y) * kSheetWidth + x] &= 0xFFFFFFu; };
  clear(0, 0);
  clear(0, 40);
  clear(40, 40);
  clear(40, 60);
  // Digit d's sprite starts at sheet x 27 * d + 1, so its cleared corner is exactly that pixel.
  for (int d = 0; d < 10; ++d) clear(27 * d + 1, 80);
  return handle;
}

class BoardDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDrawScreen(DX_SCREEN_FRONT);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    kit::ClearFront();
    // A function-local static, so the sheet is made once, by the first test, and every later test
    // shares its handle.
    static const int sheet = MakeSheet();
    ctx_ = std::make_unique<GameContext>();
    ctx_->sheet = sheet;
    for (auto& row : ctx_->board)
      for (BoardCell& cell : row) cell = {0, HIGHLIGHT_NONE};
  }
  static GameStatus Sized(int size) { return GameStatus{MODE_TIMED, size, 60, 0, 0, 0}; }

  // A w x h sprite from (sx, sy) at (dx, dy): its first inner pixel and its last pixel.
  static void ExpectSprite(int dx, int dy, int sx, int sy, int w, int h) {
    // Starts one pixel in, so the probe skips the sprite's transparent corner.
    EXPECT_EQ(Decode(Front(dx + 1, dy + 1)), (SheetPixel{sx + 1, sy + 1}))
        << "at (" << dx + 1 << ", " << dy + 1 << ")";
    EXPECT_EQ(Decode(Front(dx + w - 1, dy + h - 1)), (SheetPixel{sx + w - 1, sy + h - 1}))
        << "at (" << dx + w - 1 << ", " << dy + h - 1 << ")";
  }

  std::unique_ptr<GameContext> ctx_;
};

TEST_F(BoardDraw, PanelsAndCellsLieWhereEachSizeAndOffsetPutsThem) {
  const struct {
    int size, xOffset;
    int x1, y1, x2, y2;  // the panel
    int cellX, cellY;    // the first cell
  } cases[] = {
      {4, 0, 215, 120, 505, 410, 245, 150}, {5, 0, 190, 95, 530, 435, 215, 120},
      {6, 0, 165, 70, 555, 460, 185, 90},   {4, -135, 80, 120, 370, 410, 110, 150},
      {5, -135, 55, 95, 395, 435, 80, 120}, {6, -135, 30, 70, 420, 460, 50, 90},
  };
  // Each case checks both inside corners of the panel for gray, then the four pixels just outside
  // it for black, so the panel is exact to the pixel.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " offset " << c.xOffset);
    kit::ClearFront();
    DrawBoard(ctx_->sheet, ctx_->board, Sized(c.size), c.xOffset);
    EXPECT_EQ(Front(c.x1, c.y1), kGray);
    EXPECT_EQ(Front(c.x2 - 1, c.y2 - 1), kGray);
    EXPECT_EQ(Front(c.x1 - 1, c.y1), kBlack);
    EXPECT_EQ(Front(c.x1, c.y1 - 1), kBlack);
    EXPECT_EQ(Front(c.x2, c.y2 - 1), kBlack);
    EXPECT_EQ(Front(c.x2 - 1, c.y2), kBlack);
    for (int r = 0; r < c.size; ++r)
      for (int col = 0; col < c.size; ++col) {
        // Cells are 50 pixels wide on a 60-pixel stride, so a 10-pixel gray gap lies between them;
        // the gray probes at x - 1, x + 50 and y + 50 check it.
        const int x = c.cellX + 60 * col, y = c.cellY + 60 * r;
        SCOPED_TRACE(testing::Message() << "cell " << r << ", " << col);
        // Copied whole: the sheet's transparent cell pixels still cover the panel.
        EXPECT_EQ(Decode(Front(x, y)), (SheetPixel{130, 0}));
        EXPECT_EQ(Decode(Front(x + 49, y + 49)), (SheetPixel{179, 49}));
        EXPECT_EQ(Front(x - 1, y), kGray);
        EXPECT_EQ(Front(x + 50, y + 49), kGray);
        EXPECT_EQ(Front(x, y + 50), kGray);
      }
  }
}

TEST_F(BoardDraw, OtherSizesDrawNoPanelAndStartAtTheOriginWithoutOffset) {
  // With size 3, the -135 offset is ignored: cell (2, 2) lies at (120, 120) from the origin, and
  // no fourth column starts at 180.
  DrawBoard(ctx_->sheet, ctx_->board, Sized(3), -135);
  EXPECT_EQ(Decode(Front(0, 0)), (SheetPixel{130, 0}));
  EXPECT_EQ(Decode(Front(120, 120)), (SheetPixel{130, 0}));
  EXPECT_EQ(Front(180, 0), kBlack) << "three columns only";
  EXPECT_EQ(Front(50, 0), kBlack) << "no panel between the cells";
  kit::ClearFront();
  DrawBoard(ctx_->sheet, ctx_->board, Sized(0), 0);
  DrawBoard(ctx_->sheet, ctx_->board, Sized(-2), 0);
  // Sizes 0 and -2 are only run through; size 9 draws as 6, so cell (5, 5) is at (300, 300) and no
  // seventh column reaches 360.
  DrawBoard(ctx_->sheet, ctx_->board, Sized(9), 0);  // never more than the 6 x 6 board
  EXPECT_EQ(Decode(Front(300, 300)), (SheetPixel{130, 0}));
  EXPECT_EQ(Front(360, 0), kBlack);
}

TEST_F(BoardDraw, EachHighlightTakesItsOwnCellPicture) {
  ctx_->board[0][0].highlight = HIGHLIGHT_NONE;
  ctx_->board[0][1].highlight = HIGHLIGHT_CURSOR;
  ctx_->board[0][2].highlight = HIGHLIGHT_WORD;
  DrawBoard(ctx_->sheet, ctx_->board, Sized(4), 0);
  // The highlight value picks the picture at sheet x 130 + 50 * h; for example, HIGHLIGHT_WORD in
  // column 2 shows sheet (230, 0) at x 365.
  const int sheetX[] = {130, 180, 230};
  for (int h = 0; h < 3; ++h) {
    SCOPED_TRACE(h);
    const int x = 245 + 60 * h;
    EXPECT_EQ(Decode(Front(x, 150)), (SheetPixel{sheetX[h], 0}));
    EXPECT_EQ(Decode(Front(x + 49, 199)), (SheetPixel{sheetX[h] + 49, 49}));
  }
}

TEST_F(BoardDraw, LettersAreFullWidthCapitalsInWhiteAt42PixelsFourPixelsIntoTheirCell) {
  // What the board must look like: the empty 6 x 6 board, then A to Z drawn by hand into
  // the cells row by row, each as its full-width capital (U+FF21 to U+FF3A).
  SetTextFont(18);
  DrawBoard(ctx_->sheet, ctx_->board, Sized(6), 0);
  // DrawBoard leaves its 42-pixel font selected.
  for (int k = 1; k <= 26; ++k) {
    // For k = 8, this is U+FF28 in row 1, column 1, drawn at (185 + 60 + 4, 90 + 60 + 4) = (249,
    // 154).
    const char16_t capital[2] = {static_cast<char16_t>(0xFF20 + k), 0};
    DrawString(185 + 60 * ((k - 1) % 6) + 4, 90 + 60 * ((k - 1) / 6) + 4, capital, COLOR_WHITE,
               0);
  }
  const std::vector<std::uint32_t> expected = kit::FrontScreen().pixels;

  kit::ClearFront();
  // Resets the font as before the reference drawing, so a match proves DrawBoard chose its
  // 42-pixel font itself.
  SetTextFont(18);
  for (int k = 1; k <= 26; ++k) ctx_->board[(k - 1) / 6][(k - 1) % 6].letter = k;
  DrawBoard(ctx_->sheet, ctx_->board, Sized(6), 0);
  EXPECT_TRUE(kit::FrontScreen().pixels == expected);

  // Without this count, two empty boards would compare equal too.
  int white = 0;
  for (int y = 90; y < 140; ++y)
    for (int x = 185; x < 235; ++x) white += Front(x, y) == kWhite;
  EXPECT_GT(white, 50) << "the letter shows";
}

TEST_F(BoardDraw, HeaderWithoutTimerIsBackgroundPictureAndRule) {
  DrawPlayHeader(*ctx_, false);
  EXPECT_EQ(Front(0, 0), kWhite);
  EXPECT_EQ(Front(719, 479), kWhite);
  // The header's corner pixel is transparent, so the white background must still show there.
  EXPECT_EQ(Front(15, 6), kWhite) << "the header is drawn with its transparency";
  ExpectSprite(15, 6, 0, 0, 92, 40);
  EXPECT_EQ(Front(15 + 92, 7), kWhite);
  EXPECT_EQ(Front(16, 6 + 40), kWhite);
  // The rule is two gray rows, 49 and 50, across the whole width.
  for (int x : {0, 719}) {
    EXPECT_EQ(Front(x, 48), kWhite);
    EXPECT_EQ(Front(x, 49), kGray);
    EXPECT_EQ(Front(x, 50), kGray);
    EXPECT_EQ(Front(x, 51), kWhite);
  }
  // ASSERT_EQ stops at the first stray pixel instead of reporting thousands.
  for (int x = 400; x < 720; ++x)
    for (int y = 0; y < 49; ++y)
      ASSERT_EQ(Front(x, y), kWhite) << "no timer block: " << x << ", " << y;
}

TEST_F(BoardDraw, TheTimerShowsThreeDigitsOfTheTimeLeft) {
  const struct {
    int timeLeft;
    int digits[3];
  } cases[] = {{60, {0, 6, 0}}, {9, {0, 0, 9}}, {120, {1, 2, 0}}, {0, {0, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeLeft);
    kit::ClearFront();
    ctx_->status.timeLeft = c.timeLeft;
    DrawPlayHeader(*ctx_, true);
    ExpectSprite(15, 6, 0, 0, 92, 40);
    ExpectSprite(460, 10, 0, 40, 40, 39);  // its last row lies under the rule
    ExpectSprite(508, 28, 40, 40, 85, 20);
    ExpectSprite(690, 28, 40, 60, 30, 20);
    for (int i = 0; i < 3; ++i) {
      const int x = 600 + 27 * i;
      EXPECT_EQ(Front(x, 13), kWhite) << "digit " << i << " is drawn with its transparency";
      ExpectSprite(x, 13, 27 * c.digits[i] + 1, 80, 27, 36);
    }
    // This is the timer sprite's transparent corner, and the row just above the digits stays
    // white.
    EXPECT_EQ(Front(460, 10), kWhite);
    EXPECT_EQ(Front(600, 12), kWhite);
    // Probes the rule where nothing else is drawn, so gray here means the rule was painted and
    // left uncovered.
    EXPECT_EQ(Front(0, 49), kGray) << "the rule comes last";
  }
}

TEST_F(BoardDraw, ScoreDigitsStandLeftAlignedFrom440) {
  const struct {
    int score;
    std::vector<int> digits;
  } cases[] = {{0, {0}},
               {1230, {1, 2, 3, 0}},
               {7, {7}},
               {1000000, {1, 0, 0, 0, 0, 0, 0}},
               {2147483647, {2, 1, 4, 7, 4, 8, 3, 6, 4, 7}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    kit::ClearFront();
    DrawScoreDigits(*ctx_, c.score);
    const int n = static_cast<int>(c.digits.size());
    for (int i = 0; i < n; ++i) {
      // The screen is cleared to black, so a transparent corner shows black, not white.
      EXPECT_EQ(Front(440 + 27 * i, 100), kBlack) << "digit " << i << " keeps its transparency";
      ExpectSprite(440 + 27 * i, 100, 27 * c.digits[static_cast<size_t>(i)] + 1, 80, 27, 36);
    }
    // One pixel into where digit n would stand, this must be black: exactly n digits are drawn,
    // starting at 440.
    EXPECT_EQ(Front(440 + 27 * n + 1, 101), kBlack) << "nothing after the last digit";
    EXPECT_EQ(Front(439, 101), kBlack);
  }
}

TEST(CountDigitsTable, CountsDecimalDigitsAndASignForDamagedValues) {
  const struct {
    int n, digits;
  } cases[] = {{0, 1},           {9, 1},        {10, 2},           {99, 2},
               {100, 3},         {999999, 6},   {1000000, 7},      {999999999, 9},
               {1000000000, 10}, {INT_MAX, 10}, {-1, 2},           {-9, 2},
               {-10, 3},         {-170, 4},     {-2147483647, 11}, {INT_MIN, 11}};
  // A negative value counts one more for its sign, so INT_MIN has 11, the same as -2147483647.
  for (const auto& c : cases) EXPECT_EQ(CountDigits(c.n), c.digits) << c.n;
}

}  // namespace

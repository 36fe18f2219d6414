// Text: the face match, glyphs, string drawing and widths, and the debug log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "kit/fonts.h"
#include "kit/internal.h"
#include "kit/kit.h"
#include "tests/support/game_run.h"

namespace {

using Pixels = std::vector<std::uint32_t>;
constexpr char16_t kGothic[] = u"ＭＳ ゴシック";

struct Ink {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // bounding box of non-background
  int count = 0;
  std::uint32_t brightest = 0;  // largest red channel
};
Ink InkOf(const Pixels& pixels, std::uint32_t background, int x0 = 0, int y0 = 0,
          int x1 = kit::kScreenWidth, int y1 = kit::kScreenHeight) {
  Ink ink;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = pixels[static_cast<size_t>(y) * kit::kScreenWidth + x];
      if (p == background) continue;
      ink.x0 = std::min(ink.x0, x);
      ink.y0 = std::min(ink.y0, y);
      ink.x1 = std::max(ink.x1, x);
      ink.y1 = std::max(ink.y1, y);
      ++ink.count;
      ink.brightest = std::max(ink.brightest, p >> 16 & 0xFF);
    }
  return ink;
}

// Fonts and fontconfig are released at the end, as the kit does at shutdown.
class ReleaseFonts : public ::testing::Environment {
 public:
  void TearDown() override { kit::ShutdownText(); }
};
const auto* const kReleaseFonts = ::testing::AddGlobalTestEnvironment(new ReleaseFonts);

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDrawScreen(DX_SCREEN_FRONT);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    kit::ClearFront();
    ChangeFont(kGothic, -1);
    SetFontSize(42);
    ChangeFontType(DX_FONTTYPE_ANTIALIASING_8X8);
  }
  void TearDown() override { SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0); }
  static const Pixels& Front() { return kit::FrontScreen().pixels; }
};

TEST(FontMatch, TheGothicFaceResolvesToIpaGothicWithFullWidthLetters) {
  SetFontCoverage(u"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ");
  const kit::FaceFile face = kit::ResolveFace("ＭＳ ゴシック");
  EXPECT_EQ(face.family, "IPAGothic");
  EXPECT_TRUE(std::filesystem::exists(face.path)) << face.path;
  kit::Font* font = kit::OpenFont("ＭＳ ゴシック", 42);
  ASSERT_NE(font, nullptr);
  for (char32_t c = 0xFF21; c <= 0xFF3A; ++c) {
    EXPECT_TRUE(font->HasGlyph(c)) << std::hex << static_cast<unsigned>(c);
    EXPECT_GT(font->GlyphOf(c).width, 0);
  }
  EXPECT_TRUE(font->HasGlyph(U'ゴ'));
}

// The characters the game needs decide the face: a Latin face that lacks the full-width
// capitals gives way to one that holds them, and only while they are asked for.
TEST(FontMatch, ALatinFaceGivesWayOnlyWhileTheCoverageAsksForWhatItLacks) {
  struct Case {
    const char16_t* coverage;
    const char* family;
  };
  const Case cases[] = {{u"", "DejaVu Sans"},
                        {u"ＡＺ", "IPAGothic"},
                        {u"AZ", "DejaVu Sans"},
                        {nullptr, "DejaVu Sans"}};
  for (const Case& c : cases) {
    SetFontCoverage(c.coverage);
    EXPECT_EQ(kit::ResolveFace("DejaVu Sans").family, c.family)
        << (c.coverage ? kit::Utf8(c.coverage) : "(none)");
  }
  SetFontCoverage(nullptr);
}

// Without any font (a fontconfig that knows none) the game runs on, its text unseen, and
// says once on stderr which face it has no font for.
TEST(FontMatch, WithoutAFontTheGameSaysSoOnceAndRunsOn) {
  testkit::TempDir dir;
  std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  testkit::RunOptions options;
  options.script = "170 SPACE\n200 DOWN\n";  // the title, then the menu and its records
  options.closeAtPass = 300;
  options.realDictionary = true;
  options.env["FONTCONFIG_FILE"] = dir / "fonts.conf";
  const testkit::GameRun run = testkit::RunGame(dir.path(), options);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.stderrText.rfind("no font for \"ＭＳ ゴシック\": ", 0), 0u) << run.stderrText;
  EXPECT_EQ(run.stderrText.find('\n'), run.stderrText.size() - 1) << run.stderrText;
  ASSERT_FALSE(run.events.empty());
  EXPECT_GE(testkit::PassOf(run.events.back()), 271) << "the run went on to its close";
}

TEST_F(Text, BoardLetterDrawsInsideItsCell) {
  // A board letter: 42 px at (x + 4, y + 4) of a 50 x 50 cell.
  EXPECT_EQ(DrawString(104, 104, u"Ｗ", GetColor(255, 255, 255)), 0);
  const Ink ink = InkOf(Front(), 0xFF000000u);
  ASSERT_GT(ink.count, 50);
  EXPECT_GE(ink.x0, 104);
  EXPECT_GE(ink.y0, 104);
  EXPECT_LT(ink.x1, 150);
  EXPECT_LT(ink.y1, 150);
  EXPECT_EQ(ink.brightest, 255u);  // full coverage gives the colour itself
  // Anti-aliased white on black: grey levels only, some of them partial.
  int partial = 0;
  for (std::uint32_t p : Front()) {
    const std::uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    EXPECT_TRUE(r == g && g == b);
    partial += r > 0 && r < 255;
  }
  EXPECT_GT(partial, 0);
}

TEST_F(Text, TextBlendsWithTheBlendMode) {
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
  DrawString(10, 10, u"Ｍ", GetColor(255, 255, 255));
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
  const Ink ink = InkOf(Front(), 0xFF000000u);
  ASSERT_GT(ink.count, 50);
  EXPECT_EQ(ink.brightest, 128u);  // full coverage at alpha 128
}

TEST_F(Text, FormattedTextDrawsLikeTheSameString) {
  DrawFormatString(0, 0, GetColor(0, 255, 0), u"%d × %d", 12, 3);
  const Pixels formatted = Front();
  kit::ClearFront();
  DrawString(0, 0, u"12 × 3", GetColor(0, 255, 0));
  EXPECT_EQ(Front(), formatted);
  EXPECT_GT(InkOf(Front(), 0xFF000000u).count, 0);
}

TEST_F(Text, WidthsFollowTheFontInForce) {
  const int version = GetDrawStringWidth(u"Version 1.0.1", -1, FALSE);
  EXPECT_GT(version, 0);
  EXPECT_EQ(GetDrawStringWidth(u"Version 1.0.1", 3, FALSE), GetDrawStringWidth(u"Ver", -1));
  EXPECT_EQ(GetDrawStringWidth(u"", -1), 0);
  const int wide = GetDrawStringWidth(u"ＡＢ", -1);
  EXPECT_GE(wide, 2 * 40);  // full-width letters are about one em each
  EXPECT_LE(wide, 2 * 44);
  SetFontSize(14);
  EXPECT_LT(GetDrawStringWidth(u"Version 1.0.1", -1), version);
  EXPECT_EQ(GetDrawStringWidth(u"ＡＢ", -1), 2 * GetDrawStringWidth(u"Ａ", -1));
  // The ink stays within the measured width (plus a pixel of anti-aliasing).
  DrawString(100, 100, u"Version 1.0.1", GetColor(255, 255, 255));
  const Ink ink = InkOf(Front(), 0xFF000000u);
  EXPECT_GE(ink.x0, 100);
  EXPECT_LE(ink.x1, 100 + GetDrawStringWidth(u"Version 1.0.1", -1));
}

TEST_F(Text, LoneSurrogatesAndControlCharactersDrawNothing) {
  const char16_t high[] = {0xD83D, 0};
  const char16_t low[] = {0xDE00, 0};
  DrawString(10, 10, high, GetColor(255, 255, 255));
  DrawString(10, 10, low, GetColor(255, 255, 255));
  DrawFormatString(10, 10, GetColor(255, 255, 255), u"%lc", 0xDBFF);
  DrawFormatString(10, 10, GetColor(255, 255, 255), u"%lc", 0x0A);
  DrawString(10, 10, u"\t\x1B", GetColor(255, 255, 255));
  EXPECT_EQ(InkOf(Front(), 0xFF000000u).count, 0);
  EXPECT_EQ(GetDrawStringWidth(high, -1), 0);
  // Drawing at the screen's edges clips without harm.
  DrawString(-20, -20, u"ＡＢ", GetColor(255, 255, 255));
  DrawString(700, 460, u"ＡＢ", GetColor(255, 255, 255));
  EXPECT_GT(InkOf(Front(), 0xFF000000u).count, 0);
}

TEST_F(Text, FontChoiceStaysAcrossDraws) {
  SetFontSize(14);
  DrawString(0, 0, u"Ａ", GetColor(255, 255, 255));
  const Ink small = InkOf(Front(), 0xFF000000u);
  kit::ClearFront();
  DrawString(0, 0, u"Ａ", GetColor(255, 255, 255));  // still 14 px
  EXPECT_EQ(InkOf(Front(), 0xFF000000u).count, small.count);
  EXPECT_LT(small.y1 - small.y0, 16);
}

// Luminance range of the presented picture over the top-left region the log uses.
std::pair<int, int> LumaRange(const Pixels& pixels, int width, int height) {
  int lo = 255, hi = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<size_t>(y) * kit::kScreenWidth + x];
      const int luma = ((p >> 16 & 0xFF) * 3 + (p >> 8 & 0xFF) * 6 + (p & 0xFF)) / 10;
      lo = std::min(lo, luma);
      hi = std::max(hi, luma);
    }
  return {lo, hi};
}

TEST_F(Text, DebugLogAppearsOverEveryPresentedFrameAndIsReadableOnAnyBackground) {
  Pixels presented;
  printfDx(u"SQLITE_OPEN_ERROR");
  for (unsigned int background : {GetColor(255, 255, 255), GetColor(0, 0, 0)}) {
    DrawBox(0, 0, 720, 480, background, TRUE);
    const Pixels front = Front();
    kit::ComposePresented(presented);
    EXPECT_EQ(Front(), front) << "composing leaves the front screen alone";
    const auto [lo, hi] = LumaRange(presented, 200, 20);
    EXPECT_LT(lo, 90);
    EXPECT_GT(hi, 200);
    // Far from the log the picture is the front screen's.
    EXPECT_EQ(presented[479 * 720 + 719], front[479 * 720 + 719]);
  }

  // A second call continues the same line; a line feed starts the next one.
  kit::ClearFront();
  kit::ComposePresented(presented);
  const Ink one = InkOf(presented, 0xFF000000u);
  printfDx(u"%d", 42);
  kit::ComposePresented(presented);
  const Ink two = InkOf(presented, 0xFF000000u);
  EXPECT_GT(two.x1, one.x1);
  EXPECT_EQ(two.y1, one.y1);
  printfDx(u"\nSQLITE_DONE_ERROR");
  kit::ComposePresented(presented);
  const Ink three = InkOf(presented, 0xFF000000u);
  EXPECT_GT(three.y1, two.y1 + 8);

  // Many messages never push the log off the screen's top.
  for (int i = 0; i < 300; ++i) printfDx(u"SQLITE_PREPARE_ERROR");
  kit::ComposePresented(presented);
  const Ink full = InkOf(presented, 0xFF000000u);
  EXPECT_LT(full.y0, 10);   // the oldest kept line stays at the top ...
  EXPECT_GT(full.y1, 440);  // ... and the newest lines fill down to the bottom
}

}  // namespace

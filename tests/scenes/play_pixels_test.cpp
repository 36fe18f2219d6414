// Pixels of play frames: the countdown figures, the growing start banner, the pause panel
// and the finish dialog over the veil.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/scenes/scene_util.h"

namespace {
using namespace scenes;
using testkit::RunGame;
using testkit::RunOptions;
using testkit::TempDir;

// Shots at play frames 1, 31 and 61 fall one in each of the three 30-frame countdown seconds, and
// the run closes at frame 62, right after the last shot.
TEST(PlayPixels, EachCountdownSecondShowsItsFigureOverTheBoard) {
  TempDir dir;
  RunOptions options;
  options.script =
      ScriptBuilder(ToPlay(true)).Shot(PlayPass(1)).Shot(PlayPass(31)).Shot(PlayPass(61)).str();
  options.wantFrames = true;
  options.closeAtPass = PlayPass(62);
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // Frame 1 + 30p lies in second p, whose figure is the 70 x 96 sheet region at x = 705 + 70p
  // (705, 775 and 845), drawn at (324, 205).
  const int frames[3] = {1, 31, 61};
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    auto shot = testkit::Shot(run, PlayPass(frames[p]));
    EXPECT_TRUE(MatchSprite(shot, 324, 205, 705 + 70 * p, 0, 70, 96).Whole());
    // Checking that the other two figures are absent shows that exactly one figure is drawn, not
    // only that the right one is somewhere in the frame.
    for (int other = 0; other < 3; ++other)
      if (other != p) {
        EXPECT_FALSE(MatchSprite(shot, 324, 205, 705 + 70 * other, 0, 70, 96).Whole());
      }
    EXPECT_TRUE(MatchSprite(shot, 15, 6, 0, 0, 92, 40).Whole()) << "the header";
    // Through the whole countdown the timer holds 60, the cursor stays on the top-left cell and
    // the panel size reads 4.
    EXPECT_EQ(TimerValue(shot), 60);
    EXPECT_TRUE(CellShows(shot, 245, 150, 1)) << "the cursor on the top-left cell";
    EXPECT_EQ(PanelSize(shot), 4);
  }
}

// The start banner at t: alpha 17 (15 - t) over the rectangle (157 - 24t, 205 - 6t) to
// (563 + 24t, 301 + 6t), filled from the 406 x 96 sheet region at (286, 96). Probed where the
// sheet is uniform around the sampled pixel, so the scaling's rounding cannot matter.
void ExpectBanner(const testkit::Image& shot, const testkit::Image& under, int t) {
  SCOPED_TRACE(t);
  const testkit::Image& sheet = Sheet();
  // At t = 1 the rectangle runs from (133, 199) to (587, 307) with alpha 238. At t = 14 it runs
  // from (-179, 121) to (899, 385) with alpha 17, so it overhangs the 720 x 480 frame and the
  // loops below clamp it.
  const int x1 = 157 - 24 * t, y1 = 205 - 6 * t, x2 = 563 + 24 * t, y2 = 301 + 6 * t;
  const int alpha = 17 * (15 - t);
  int probes = 0;
  // Steps of 3 rows and 5 columns keep the number of probes small while still spreading them over
  // the whole rectangle.
  for (int y = std::max(y1, 0); y < std::min(y2, 480); y += 3) {
    for (int x = std::max(x1, 0); x < std::min(x2, 720); x += 5) {
      // Maps the centre of the screen pixel into the sheet with integer division. At t = 1, x =
      // 133 gives 286 + 406 / 908 = 286, and x = 586 gives 286 + 907 * 406 / 908 = 691, the first
      // and last columns of the region.
      const int sx = 286 + (2 * (x - x1) + 1) * 406 / (2 * (x2 - x1));
      const int sy = 96 + (2 * (y - y1) + 1) * 96 / (2 * (y2 - y1));
      const std::uint32_t p = sheet.at(sx, sy);
      bool uniform = true;
      for (int dy = -1; dy <= 1 && uniform; ++dy)
        for (int dx = -1; dx <= 1 && uniform; ++dx) {
          const int qx = sx + dx, qy = sy + dy;
          // A neighbour outside the 406 x 96 region counts as a mismatch, so pixels on the
          // region's border are never probed.
          if (qx < 286 || qx >= 692 || qy < 96 || qy >= 192 || sheet.at(qx, qy) != p)
            uniform = false;
        }
      // Only fully opaque sheet pixels are probed, because the expected colour blends the plain
      // frame with the sheet colour at the banner's alpha alone.
      if (!uniform || (p >> 24) != 0xFF) continue;
      ++probes;
      // Allows 2 per channel for rounding in the blend.
      EXPECT_TRUE(Near(shot.rgb(x, y), Blend(under.rgb(x, y), p & 0xFFFFFF, alpha), 2))
          << "at " << x << "," << y;
    }
  }
  // Fails when the uniformity filter leaves too few probes for the check to mean anything.
  EXPECT_GT(probes, 20);
  // Just outside the rectangle nothing of the banner shows.
  if (x1 - 1 >= 0) {
    EXPECT_EQ(shot.rgb(x1 - 1, 253), under.rgb(x1 - 1, 253));
  }
  if (y1 - 1 >= 0) {
    EXPECT_EQ(shot.rgb(360, y1 - 1), under.rgb(360, y1 - 1));
  }
  if (y2 < 480) {
    EXPECT_EQ(shot.rgb(360, y2), under.rgb(360, y2));
  }
}

TEST(PlayPixels, TheStartBannerGrowsAndFadesOverTheFirstFourteenFrames) {
  TempDir dir;
  RunOptions options;
  // Frame 90 + t has the counter t of the start second; frame 105 (t = 15) shows none.
  options.script = ScriptBuilder(ToPlay(true))
                       .Shot(PlayPass(91))
                       .Shot(PlayPass(96))
                       .Shot(PlayPass(104))
                       .Shot(PlayPass(105))
                       .Shot(PlayPass(119))
                       .str();
  options.wantFrames = true;
  options.closeAtPass = PlayPass(120);
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // Frame 105 (t = 15) shows the board with no banner and serves as the backdrop that each banner
  // frame is blended over.
  auto under = testkit::Shot(run, PlayPass(105));
  // Frame 119 equals frame 105 pixel for pixel, which shows that the banner leaves nothing behind
  // once t reaches 15.
  EXPECT_EQ(under.pixels, testkit::Shot(run, PlayPass(119)).pixels) << "no banner from t = 15";
  EXPECT_TRUE(CellShows(under, 245, 150, 1));
  // t = 1, 6 and 14 cover the strongest alpha, a middle size and the rectangle overhanging the
  // frame.
  for (int t : {1, 6, 14}) ExpectBanner(testkit::Shot(run, PlayPass(90 + t)), under, t);
}

TEST(PlayPixels, ThePausePanelHidesEveryLetterWhileTheHeaderAndTimerStay) {
  TempDir dir;
  // Letters in three corners, then the pause at frame 130 and the resume at frame 140.
  RunOptions options;
  // A goes into the top-left cell. B, typed with the third RIGHT, goes into column 3 of row 0. C,
  // typed with the third DOWN, goes into row 3 of column 3.
  options.script = ScriptBuilder(ToPlay(true))
                       .Keys(PlayPass(121), "A")
                       .Keys(PlayPass(122), "RIGHT")
                       .Keys(PlayPass(124), "RIGHT")
                       .Keys(PlayPass(126), "RIGHT B")
                       .Keys(PlayPass(127), "DOWN")
                       .Keys(PlayPass(129), "DOWN")
                       .Keys(PlayPass(131), "DOWN C")
                       .Keys(PlayPass(133), "ESC")
                       .Keys(PlayPass(140), "ESC")
                       .Shot(PlayPass(132))
                       .Shot(PlayPass(134))
                       .Shot(PlayPass(141))
                       .str();
  options.wantFrames = true;
  options.closeAtPass = PlayPass(142);
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;

  auto before = testkit::Shot(run, PlayPass(132));
  // Before the pause, A and B show unhighlighted at (245, 150) and (425, 150), because the cursor
  // has moved on to row 3.
  EXPECT_GT(MaskCount(LetterMask(before, 245, 150, 0)), 50);
  EXPECT_GT(MaskCount(LetterMask(before, 425, 150, 0)), 50);

  auto paused = testkit::Shot(run, PlayPass(134));
  int notGrey = 0;
  // The panel spans x 215..504 and y 120..409. Every pixel in it outside the 284 x 78 label at
  // (218, 225) must be exactly kGray.
  for (int y = 120; y < 410; ++y)
    for (int x = 215; x < 505; ++x) {
      const bool label = x >= 218 && x < 502 && y >= 225 && y < 303;
      if (!label && paused.rgb(x, y) != kGray) ++notGrey;
    }
  EXPECT_EQ(notGrey, 0) << "nothing of the board shows around the pause label";
  EXPECT_TRUE(MatchSprite(paused, 218, 225, 484, 190, 284, 78).Whole());
  EXPECT_TRUE(MatchSprite(paused, 15, 6, 0, 0, 92, 40).Whole());
  // The header, the timer icon and the timer value stay drawn over the pause. At frame 134 no tick
  // has lowered the timer yet.
  EXPECT_TRUE(MatchSprite(paused, 460, 10, 0, 40, 40, 40).Whole()) << "the timer icon";
  EXPECT_EQ(TimerValue(paused), 60);
  EXPECT_EQ(paused.rgb(10, 460), kWhite);

  auto resumed = testkit::Shot(run, PlayPass(141));
  // After the resume at frame 140 the cursor is still on row 3, column 3 at (425, 330), with C
  // drawn in its highlighted form.
  EXPECT_TRUE(CellShows(resumed, 425, 330, 1)) << "the cursor where it was";
  EXPECT_GT(MaskCount(LetterMask(resumed, 425, 330, 1)), 50) << "C under the cursor";
}

// SPACE at frame 125 opens the dialog. Frame 124, the last frame without it, is the unveiled
// reference.
TEST(PlayPixels, TheFinishDialogStandsOverTheVeil) {
  TempDir dir;
  RunOptions options;
  options.script = ScriptBuilder(ToPlay(true))
                       .Keys(PlayPass(125), "SPACE")
                       .Shot(PlayPass(124))
                       .Shot(PlayPass(126))
                       .str();
  options.wantFrames = true;
  options.closeAtPass = PlayPass(127);
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  auto plain = testkit::Shot(run, PlayPass(124));
  auto shown = testkit::Shot(run, PlayPass(126));
  // The 516 x 166 dialog sprite sits at (102, 157) and covers x 102..617 and y 157..322, which is
  // the area the scan below skips.
  EXPECT_TRUE(MatchSprite(shown, 102, 157, 203, 273, 516, 166).Whole());
  // Outside the dialog every pixel is the plain frame's under the white veil at 178.
  int off = 0, checked = 0;
  // The scan takes every second pixel each way: 360 x 240 = 86400 samples, minus 258 x 83 = 21414
  // inside the dialog, leaves 64986, above the 50000 floor.
  for (int y = 0; y < 480; y += 2)
    for (int x = 0; x < 720; x += 2) {
      if (x >= 102 && x < 618 && y >= 157 && y < 323) continue;
      ++checked;
      // Tolerance 1 per channel for rounding in the blend.
      if (!Near(shown.rgb(x, y), Blend(plain.rgb(x, y), kWhite, 178), 1)) ++off;
    }
  EXPECT_GT(checked, 50000);
  EXPECT_EQ(off, 0);
  // Without the veil the header's rule at (360, 50) is kGray, so any other value there marks the
  // veil; the key-rule test uses the same probe.
  EXPECT_NE(shown.rgb(360, 50), kGray);
}

}  // namespace

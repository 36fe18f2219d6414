// The rendered pictures, checked against the places the game draws them from and to:
// every sprite region holds its own picture and nothing of its neighbours, the cells are
// opaque tiles fit for white letters, and what the game writes over a picture (sizes,
// records numbers, settings rows, version line) lands on a quiet spot made for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/game_run.h"

namespace {

const std::string kImageDir = std::string(NURUMO_DATA_DIR) + "/Assets/Image/";
const std::string kIconDir = std::string(NURUMO_DATA_DIR) + "/Assets/Icon/";

// A sprite region of a sheet. clear: drawn with transparency, so its border ring must be
// transparent, except on the sides named in open (l, r, t, b) where the picture is meant to
// run on (a bar, the panel's edge strip). The cells are drawn whole and are opaque.
struct Region {
  std::string name;
  int x, y, w, h;
  bool clear;
  std::string open;
};

std::vector<Region> PlayRegions() {
  std::vector<Region> r = {
      {"header", 0, 0, 92, 40, true, ""},
      {"timer icon", 0, 40, 40, 40, true, ""},
      {"timer label", 40, 40, 85, 20, true, ""},
      {"label after the timer", 40, 60, 30, 20, true, ""},
      {"band label", 0, 190, 440, 40, true, ""},
      {"start banner", 286, 96, 406, 96, true, ""},
      {"time-up banner", 286, 0, 406, 96, true, ""},
      {"pause label", 484, 190, 284, 78, true, ""},
      {"finish dialog", 203, 273, 516, 166, true, ""},
      {"top strip, scan", 580, 440, 420, 24, true, ""},
      {"top strip, results", 580, 465, 420, 24, true, ""},
      {"above the score", 0, 120, 64, 20, true, ""},
      {"label, scan", 0, 272, 100, 32, true, ""},
      {"label, results", 100, 272, 100, 32, true, ""},
      {"plate", 0, 240, 150, 32, true, ""},
      {"new-record badge", 150, 240, 150, 32, true, ""},
      {"beside the word", 208, 120, 44, 52, true, ""},
  };
  for (int d = 0; d < 10; ++d) r.push_back({"digit " + std::to_string(d), 27 * d + 1, 80, 27, 36, true, ""});
  for (int h = 0; h < 3; ++h) r.push_back({"cell " + std::to_string(h), 130 + 50 * h, 0, 50, 50, false, ""});
  for (int p = 0; p < 3; ++p) r.push_back({"countdown " + std::to_string(p), 705 + 70 * p, 0, 70, 96, true, ""});
  return r;
}

std::vector<Region> MenuRegions() {
  std::vector<Region> r = {
      {"panel header", 0, 0, 360, 100, true, ""},
      {"panel edge", 350, 0, 30, 480, true, "tb"},
      {"records board", 0, 110, 350, 420, true, ""},
      {"switch off", 380, 320, 60, 24, true, ""},
      {"switch on", 440, 320, 60, 24, true, ""},
      {"level knob", 500, 320, 22, 22, true, ""},
      {"switch knob", 522, 320, 18, 18, true, ""},
      {"level bar, empty", 380, 344, 190, 12, true, "lr"},
      {"level bar, filled", 380, 356, 173, 12, true, "lr"},
  };
  for (int k = 0; k < 5; ++k) r.push_back({"item " + std::to_string(k), 380, 60 * k, 240, 60, true, ""});
  return r;
}

const Region& Find(const std::vector<Region>& regions, const std::string& name) {
  for (const Region& r : regions)
    if (r.name == name) return r;
  throw std::runtime_error("no region " + name);
}

int Alpha(const testkit::Image& im, int x, int y) { return static_cast<int>(im.at(x, y) >> 24); }

double Luminance(std::uint32_t argb) {
  const double r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

bool Inside(const Region& r, int x, int y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

struct Box {
  int x, y, w, h;
};

// Visible pixels (alpha above 0) in a box of a picture.
int VisibleIn(const testkit::Image& im, Box b) {
  int n = 0;
  for (int y = b.y; y < b.y + b.h; ++y)
    for (int x = b.x; x < b.x + b.w; ++x) n += Alpha(im, x, y) > 0;
  return n;
}

// A box of a picture that is opaque, light and even: a spot where black text reads.
::testing::AssertionResult QuietLight(const testkit::Image& im, Box b, double minLum, double maxSpread) {
  double lo = 255, hi = 0;
  for (int y = b.y; y < b.y + b.h; ++y)
    for (int x = b.x; x < b.x + b.w; ++x) {
      if (Alpha(im, x, y) != 255)
        return ::testing::AssertionFailure() << "see-through pixel at (" << x << ", " << y << ")";
      const double lum = Luminance(im.at(x, y));
      lo = std::min(lo, lum);
      hi = std::max(hi, lum);
    }
  if (lo < minLum) return ::testing::AssertionFailure() << "darkest luminance " << lo;
  if (hi - lo > maxSpread) return ::testing::AssertionFailure() << "luminance spread " << hi - lo;
  return ::testing::AssertionSuccess();
}

// Dark pixels (text) in a box of a picture.
int DarkIn(const testkit::Image& im, Box b) {
  int n = 0;
  for (int y = b.y; y < b.y + b.h; ++y)
    for (int x = b.x; x < b.x + b.w; ++x) n += Alpha(im, x, y) > 128 && Luminance(im.at(x, y)) < 110;
  return n;
}

class SheetPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    play_ = new testkit::Image(testkit::LoadPng(kImageDir + "GameMap.png"));
    menu_ = new testkit::Image(testkit::LoadPng(kImageDir + "MenuMap.png"));
  }
  static void TearDownTestSuite() {
    delete play_;
    delete menu_;
  }
  static testkit::Image* play_;
  static testkit::Image* menu_;
};
testkit::Image* SheetPictures::play_ = nullptr;
testkit::Image* SheetPictures::menu_ = nullptr;

void ExpectSheetHoldsEveryRegion(const testkit::Image& sheet, const std::vector<Region>& regions) {
  for (const Region& r : regions) {
    SCOPED_TRACE(r.name);
    ASSERT_LE(r.x + r.w, sheet.width);
    ASSERT_LE(r.y + r.h, sheet.height);
    // A real picture, not a speck: at least a twentieth of the region is drawn.
    EXPECT_GE(VisibleIn(sheet, {r.x, r.y, r.w, r.h}), r.w * r.h / 20);
  }
}

TEST_F(SheetPictures, SheetsHoldEveryRegionWithAPictureInIt) {
  ExpectSheetHoldsEveryRegion(*play_, PlayRegions());
  ExpectSheetHoldsEveryRegion(*menu_, MenuRegions());
}

void ExpectNothingOutsideRegions(const testkit::Image& sheet, const std::vector<Region>& regions) {
  int stray = 0;
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x) {
      bool covered = false;
      for (const Region& r : regions) covered = covered || Inside(r, x, y);
      if (!covered && Alpha(sheet, x, y) != 0 && stray++ < 5)
        ADD_FAILURE() << "stray pixel at (" << x << ", " << y << ")";
    }
  EXPECT_EQ(stray, 0);
}

TEST_F(SheetPictures, NothingIsDrawnOutsideTheRegions) {
  ExpectNothingOutsideRegions(*play_, PlayRegions());
  ExpectNothingOutsideRegions(*menu_, MenuRegions());
}

// Pixels that belong to two regions would show in both; they must be clear.
std::vector<std::pair<std::string, Box>> SharedBoxes(const std::vector<Region>& regions) {
  std::vector<std::pair<std::string, Box>> out;
  for (size_t i = 0; i < regions.size(); ++i)
    for (size_t j = i + 1; j < regions.size(); ++j) {
      const Region &a = regions[i], &b = regions[j];
      const int x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
      const int x2 = std::min(a.x + a.w, b.x + b.w), y2 = std::min(a.y + a.h, b.y + b.h);
      if (x1 < x2 && y1 < y2) out.push_back({a.name + " / " + b.name, {x1, y1, x2 - x1, y2 - y1}});
    }
  return out;
}

TEST_F(SheetPictures, PixelsSharedByTwoRegionsAreClear) {
  const auto play = SharedBoxes(PlayRegions());
  const auto menu = SharedBoxes(MenuRegions());
  // The layout has exactly these shared strips: the start banner's last two rows with the
  // band label and the pause label, and the panel header's last ten columns with the edge.
  ASSERT_EQ(play.size(), 2u);
  ASSERT_EQ(menu.size(), 1u);
  for (const auto& [name, b] : play) {
    SCOPED_TRACE(name);
    EXPECT_EQ(b.y, 190);
    EXPECT_EQ(b.h, 2);
    EXPECT_EQ(VisibleIn(*play_, b), 0);
  }
  EXPECT_EQ(menu[0].second.x, 350);
  EXPECT_EQ(menu[0].second.w, 10);
  EXPECT_EQ(menu[0].second.h, 100);
  EXPECT_EQ(VisibleIn(*menu_, menu[0].second), 0);
  // The two shared rows are clear across all three regions, the gap between them included.
  EXPECT_EQ(VisibleIn(*play_, {0, 190, 768, 2}), 0);
}

void ExpectClearBorders(const testkit::Image& sheet, const std::vector<Region>& regions) {
  for (const Region& r : regions) {
    if (!r.clear) continue;
    SCOPED_TRACE(r.name);
    const Box sides[4] = {{r.x, r.y, r.w, 1}, {r.x, r.y + r.h - 1, r.w, 1}, {r.x, r.y, 1, r.h},
                          {r.x + r.w - 1, r.y, 1, r.h}};
    const char* names = "tblr";
    for (int i = 0; i < 4; ++i) {
      if (r.open.find(names[i]) != std::string::npos) continue;
      EXPECT_EQ(VisibleIn(sheet, sides[i]), 0) << "side " << names[i];
    }
  }
}

TEST_F(SheetPictures, TransparentSpritesAreNotCutAtTheirBorders) {
  ExpectClearBorders(*play_, PlayRegions());
  ExpectClearBorders(*menu_, MenuRegions());
}

// Drawn over `below` at the same place, `above` must hide it wholly.
void ExpectCovers(const testkit::Image& sheet, const Region& above, const Region& below) {
  SCOPED_TRACE(above.name + " over " + below.name);
  ASSERT_EQ(above.w, below.w);
  ASSERT_EQ(above.h, below.h);
  int shows = 0;
  for (int y = 0; y < below.h; ++y)
    for (int x = 0; x < below.w; ++x)
      shows += Alpha(sheet, below.x + x, below.y + y) > 0 && Alpha(sheet, above.x + x, above.y + y) < 255;
  EXPECT_EQ(shows, 0);
}

TEST_F(SheetPictures, ResultsLabelAndNewRecordBadgeHideWhatTheyAreDrawnOver) {
  const auto regions = PlayRegions();
  ExpectCovers(*play_, Find(regions, "label, results"), Find(regions, "label, scan"));
  ExpectCovers(*play_, Find(regions, "new-record badge"), Find(regions, "plate"));
}

// WCAG contrast of white against a colour.
double ContrastWithWhite(double r, double g, double b) {
  auto lin = [](double c) {
    c /= 255;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double lum = 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
  return 1.05 / (lum + 0.05);
}

TEST_F(SheetPictures, CellsAreOpaqueDistinctTilesForWhiteLetters) {
  const auto regions = PlayRegions();
  double mean[3][3] = {};
  for (int h = 0; h < 3; ++h) {
    const Region& cell = Find(regions, "cell " + std::to_string(h));
    SCOPED_TRACE(cell.name);
    int notOpaque = 0;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 50; ++x) notOpaque += Alpha(*play_, cell.x + x, cell.y + y) != 255;
    EXPECT_EQ(notOpaque, 0);
    // The letter stands at (4, 4) and is 42 px: the area behind it must carry white text.
    const int n = 34 * 34;
    for (int y = 8; y < 42; ++y)
      for (int x = 8; x < 42; ++x) {
        const std::uint32_t c = play_->at(cell.x + x, cell.y + y);
        mean[h][0] += ((c >> 16) & 0xFF) / static_cast<double>(n);
        mean[h][1] += ((c >> 8) & 0xFF) / static_cast<double>(n);
        mean[h][2] += (c & 0xFF) / static_cast<double>(n);
      }
    EXPECT_GE(ContrastWithWhite(mean[h][0], mean[h][1], mean[h][2]), 3.0);
  }
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) {
      const double d = std::hypot(mean[a][0] - mean[b][0], mean[a][1] - mean[b][1], mean[a][2] - mean[b][2]);
      EXPECT_GE(d, 80.0) << "cells " << a << " and " << b << " look alike";
    }
}

// Count of pixels that differ noticeably, in any channel, between two same-sized regions.
int Differing(const testkit::Image& sheet, const Region& a, const Region& b) {
  int n = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      const std::uint32_t p = sheet.at(a.x + x, a.y + y), q = sheet.at(b.x + x, b.y + y);
      for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) > 64) {
          ++n;
          break;
        }
    }
  return n;
}

TEST_F(SheetPictures, DigitsAndCountdownFiguresAreEachTheirOwn) {
  const auto regions = PlayRegions();
  for (int a = 0; a < 10; ++a)
    for (int b = a + 1; b < 10; ++b)
      EXPECT_GE(Differing(*play_, Find(regions, "digit " + std::to_string(a)), Find(regions, "digit " + std::to_string(b))), 20)
          << a << " and " << b;
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b)
      EXPECT_GE(Differing(*play_, Find(regions, "countdown " + std::to_string(a)),
                          Find(regions, "countdown " + std::to_string(b))),
                100)
          << a << " and " << b;
}

TEST_F(SheetPictures, BandLabelPutsEachSizeOverItsBox) {
  // The label is drawn at (30, 220); the boxes span window x 215-305, 305-395 and 395-485.
  const auto regions = PlayRegions();
  const Region& band = Find(regions, "band label");
  const int labelX = 30;
  for (int size = 4; size <= 6; ++size) {
    SCOPED_TRACE("size " + std::to_string(size));
    const int left = 90 * size - 145 - labelX, right = std::min(90 * size - 55 - labelX, band.w);
    double sum = 0;
    int n = 0;
    for (int y = band.y; y < band.y + band.h; ++y)
      for (int x = left; x < right; ++x)
        if (Alpha(*play_, band.x + x, y) > 128) {
          sum += x;
          ++n;
        }
    ASSERT_GT(n, 40);
    EXPECT_NEAR(sum / n, 90 * size - 100 - labelX, 6.0);
    // Nothing of the label straddles the edge of a box.
    EXPECT_EQ(VisibleIn(*play_, {band.x + left - 3, band.y, 6, band.h}), 0);
  }
}

TEST_F(SheetPictures, RecordsBoardLeavesRoomForItsNumbersBesideTheirLabels) {
  // Drawn at (365, 30) from (0, 110): window (x, y) is sheet (x - 365, y + 80). The numbers
  // are 14 px high, right-aligned to x 660; ten digits of 7 px reach back to x 590.
  for (int y : {138, 163, 248, 273, 298, 328, 353, 378}) {
    SCOPED_TRACE("number at y " + std::to_string(y));
    EXPECT_TRUE(QuietLight(*menu_, {590 - 365, y + 80, 70, 14}, 225, 10));
    // Its label stands on the same line, to the left.
    EXPECT_GT(DarkIn(*menu_, {20, y + 80, 190, 14}), 15);
  }
}

TEST(DialogPictures, DialogsFitTheWindowWithOpaqueBodies) {
  for (const char* name : {"ManualDialog.png", "SetupDialog.png"}) {
    SCOPED_TRACE(name);
    const testkit::Image im = testkit::LoadPng(kImageDir + name);
    // Drawn at (85, 40) over the white veil.
    EXPECT_LE(85 + im.width, 720);
    EXPECT_LE(40 + im.height, 480);
    ASSERT_GT(im.width, 100);
    ASSERT_GT(im.height, 100);
    int seeThrough = 0;
    for (int y = 30; y < im.height - 30; ++y)
      for (int x = 30; x < im.width - 30; ++x) seeThrough += Alpha(im, x, y) != 255;
    EXPECT_EQ(seeThrough, 0);
    EXPECT_GT(DarkIn(im, {0, 0, im.width, im.height}), 2000) << "it says something";
  }
}

TEST(DialogPictures, SettingsRowsHaveQuietPlacesForTheBarsAndTheSwitch) {
  const testkit::Image im = testkit::LoadPng(kImageDir + "SetupDialog.png");
  const int dx = 85, dy = 40;
  // Each level row: the bar at (405, y) 190 x 12 with its knob 22 px high from y - 5,
  // anywhere from x 405 to 597; the switch at (535, 244) 60 x 24.
  for (int y : {162, 202}) {
    SCOPED_TRACE("level row at y " + std::to_string(y));
    EXPECT_TRUE(QuietLight(im, {405 - dx, y - 5 - dy, 597 - 405, 22}, 200, 30));
    EXPECT_GT(DarkIn(im, {30, y - 12 - dy, 240, 36}), 30) << "a label beside the bar";
  }
  EXPECT_TRUE(QuietLight(im, {535 - dx, 244 - dy, 60, 24}, 200, 30));
  EXPECT_GT(DarkIn(im, {30, 244 - 6 - dy, 240, 36}), 30) << "a label beside the switch";
}

TEST(WholePictures, LogoAndTitleAreOpaqueAtTheirSizes) {
  const testkit::Image logo = testkit::LoadPng(kImageDir + "Tolvane.png");
  const testkit::Image title = testkit::LoadPng(kImageDir + "Title.png");
  EXPECT_EQ(logo.width, 720);
  EXPECT_EQ(logo.height, 485);
  EXPECT_EQ(title.width, 720);
  EXPECT_EQ(title.height, 480);
  for (const testkit::Image* im : {&logo, &title}) {
    int seeThrough = 0;
    for (std::uint32_t p : im->pixels) seeThrough += (p >> 24) != 255;
    EXPECT_EQ(seeThrough, 0);
    EXPECT_GT(DarkIn(*im, {0, 0, im->width, im->height}), 1000);
  }
}

TEST(WholePictures, TitleLeavesAQuietLightPlaceForTheVersionLine) {
  // "Version 1.0.1" is written in black, 14 px high, centred, at y 440.
  const testkit::Image title = testkit::LoadPng(kImageDir + "Title.png");
  EXPECT_TRUE(QuietLight(title, {280, 436, 160, 22}, 225, 12));
}

TEST(WholePictures, WindowIconComesInFourSizes) {
  for (int size : {16, 32, 64, 128}) {
    SCOPED_TRACE(size);
    const testkit::Image icon = testkit::LoadPng(kIconDir + "813-" + std::to_string(size) + ".png");
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
    EXPECT_EQ(Alpha(icon, size / 2, size / 2), 255);
    EXPECT_EQ(Alpha(icon, 0, 0), 0) << "rounded corners";
  }
}

}  // namespace

// The meaning text of the scoring screen, drawn through the kit into its front screen:
// one UTF-16 unit a place, 12 places a line, cut after the line limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/scenes/result_view.h"
#include "kit/internal.h"
#include "kit/kit.h"

namespace {

class ReleaseFonts : public ::testing::Environment {
 public:
  void TearDown() override { kit::ShutdownText(); }
};
const auto* const kReleaseFonts = ::testing::AddGlobalTestEnvironment(new ReleaseFonts);

// Dark pixels of the front screen inside a box.
int InkIn(int x1, int y1, int x2, int y2) {
  const auto& pixels = kit::FrontScreen().pixels;
  int n = 0;
  for (int y = std::max(y1, 0); y < std::min(y2, kit::kScreenHeight); ++y)
    for (int x = std::max(x1, 0); x < std::min(x2, kit::kScreenWidth); ++x)
      if ((pixels[static_cast<size_t>(y) * kit::kScreenWidth + x] & 0xFF) < 128) ++n;
  return n;
}

struct MeaningCase {
  const char* name;
  std::u16string text;
  int top;
  int limit;
  std::set<int> inked;    // places (12 a line) that must show ink
  std::set<int> unknown;  // places of units that draw no character by themselves
};

std::set<int> FirstPlaces(int n) {
  std::set<int> places;
  for (int i = 0; i < n; ++i) places.insert(i);
  return places;
}

std::u16string Hashes(int n) {
  return std::u16string(static_cast<size_t>(n), u'#');
}

TEST(MeaningText, OneUnitAPlaceTwelveALineCutAfterTheLimit) {
  const std::vector<MeaningCase> cases = {
      {"empty", u"", 256, 9, {}, {}},
      {"one", u"#", 256, 9, {0}, {}},
      {"12 fill one line", Hashes(12), 256, 9, FirstPlaces(12), {}},
      {"13: the last alone on the second line", Hashes(13), 256, 9, FirstPlaces(13), {}},
      {"60 in the scan: five full lines", Hashes(60), 308, 5, FirstPlaces(60), {}},
      {"61 in the scan: cut to 60", Hashes(61), 308, 5, FirstPlaces(60), {}},
      {"2047 in the scan: cut to 60", Hashes(2047), 308, 5, FirstPlaces(60), {}},
      {"108 in the results: nine full lines", Hashes(108), 256, 9, FirstPlaces(108), {}},
      {"109 in the results: cut to 108", Hashes(109), 256, 9, FirstPlaces(108), {}},
      {"2047 in the results: cut to 108", Hashes(2047), 256, 9, FirstPlaces(108), {}},
      {"a space takes its place", u"# #", 256, 9, {0, 2}, {}},
      {"a line break takes its place, no wrap", u"#\n#", 256, 9, {0, 2}, {1}},
      {"a lone high surrogate", u"#\xD800#", 256, 9, {0, 2}, {1}},
      {"a lone low surrogate at the end", u"##\xDC00", 256, 9, {0, 1}, {2}},
      {"a pair takes two places", u"#\xD83D\xDE00#", 256, 9, {0, 3}, {1, 2}},
      {"control units", u"\t#\x01#\r", 256, 9, {1, 3}, {0, 2, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetDrawScreen(DX_SCREEN_FRONT);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    DrawBox(0, 0, 720, 480, GetColor(255, 255, 255), TRUE);
    SetTextFont(18);
    DrawMeaningText(c.text.c_str(), c.top, c.limit);

    const int lines = c.limit + 1;  // one line more than the limit, to see nothing spills
    for (int place = 0; place < 12 * lines; ++place) {
      if (c.unknown.count(place)) continue;
      const int x = 500 + 17 * (place % 12);
      const int y = c.top + 22 * (place / 12);
      const int ink = InkIn(x, y, x + 17, y + 22);
      if (c.inked.count(place)) {
        EXPECT_GT(ink, 0) << "place " << place;
      } else {
        EXPECT_EQ(ink, 0) << "place " << place;
      }
    }
    // Nothing at all outside the places: left of x 500, right of the twelfth, above the top.
    EXPECT_EQ(InkIn(0, 0, 500, 480), 0);
    EXPECT_EQ(InkIn(500 + 17 * 12 + 2, 0, 720, 480), 0);
    EXPECT_EQ(InkIn(0, 0, 720, c.top), 0);
  }
}

}  // namespace

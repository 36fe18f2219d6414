// The menu's opening, its item list, the manual and the records board, run as the real
// program on the headless backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenes/scene_util.h"
#include "tests/support/game_run.h"

namespace {
using namespace scenes;
using testkit::HandleLoaded;
using testkit::RunGame;
using testkit::RunOptions;

using Lines = std::vector<std::pair<std::string, std::string>>;

// The title's entry-frame SPACE opens the menu at once, so every menu script starts with it,
// followed by the caller's lines.
Lines IntoMenu(Lines more) {
  Lines lines = {{std::to_string(kTitleEntry), "SPACE"}};
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

std::string At(int pass) { return std::to_string(pass); }

// The move and decide handles stay -2 when the effect's load is not found, and EffectPlays is then
// asked about that value.
struct MenuRun {
  testkit::TempDir dir;
  testkit::GameRun run;
  int move = -2;
  int decide = -2;
};

void RunMenu(MenuRun& m, const Lines& lines, const std::vector<int>& shots, int closeAt,
         bool assets = true) {
  RunOptions options;
  options.script = Script(lines, shots);
  options.closeAtPass = closeAt;
  // Frames are saved only when shots are asked for.
  options.wantFrames = !shots.empty();
  // Without linked assets no picture loads, which leaves the plain background the records test
  // reads its numbers from.
  options.linkAssets = assets;
  m.run = RunGame(m.dir.path(), options);
  // These are handles of the menu's two effects, taken from their load events.
  m.move = HandleLoaded(m.run, "sound-load", "10_0.wav", kMenuEntry);
  m.decide = HandleLoaded(m.run, "sound-load", "10_1.wav", kMenuEntry);
}

// By the menu's frame t: the panel's left edge, which moves 40 pixels a frame from frame 1
// on, and the alpha of its header and items, a fifth more each frame.
constexpr int kPanelX[8] = {-200, -200, -160, -120, -80, -40, 0, 0};
// Each frame adds 255 / 5 = 51, so header and items reach full strength at frame 5, one frame
// before the panel stops at x 0.
constexpr int kFade[8] = {0, 51, 102, 153, 204, 255, 255, 255};

// Pixels of the sheet region (sx, sy) w x h drawn at (dx, dy) that do not match it
// composited at blend over the background that base gives.
template <typename Base>
int SpriteMismatches(const testkit::Image& shot, const testkit::Image& sheet, int dx, int dy,
                     int sx, int sy, int w, int h, int blend, Base base) {
  // Base gives the colour under each screen point, so one function can check sprites over the
  // white panel, the grey background or the highlight bar. Points off screen are skipped, since
  // the panel starts at x -200. Tolerance is 2 steps.
  int bad = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int wx = dx + x, wy = dy + y;
      if (wx < 0 || wx >= 720 || wy < 0 || wy >= 480) continue;
      const std::uint32_t expected = Composite(base(wx, wy), sheet.at(sx + x, sy + y), blend);
      if (!Near(shot.rgb(wx, wy), expected, 2)) ++bad;
    }
  }
  return bad;
}

TEST(Menu, TheEntryFrameShowsTheBackgroundPanelAndRecordsButNoItems) {
  MenuRun m;
  RunMenu(m, IntoMenu({}), {kMenuEntry}, kMenuEntry + 1);
  ASSERT_EQ(m.run.exitCode, 0) << m.run.stderrText;
  const auto shot = testkit::Shot(m.run, kMenuEntry);
  // The white panel from x -200 to 160; the header, edge and items at alpha 0.
  for (int y : {0, 50, 160, 240, 400, 479}) {
    // On entry the 360-pixel panel spans x -200 to 159. To its right is the light grey background.
    for (int x : {0, 30, 100, 159}) EXPECT_EQ(shot.rgb(x, y), kWhite) << x << "," << y;
    for (int x : {160, 200, 300, 362}) EXPECT_EQ(shot.rgb(x, y), kLightGray) << x << "," << y;
  }
  EXPECT_EQ(HighlightedItem(shot), -1) << "no highlight bar in the opening";

  // The records board at full strength, apart from where its numbers stand.
  const auto sheet = testkit::LoadPng(AssetPath("MenuMap.png"));
  // These are the rows where the records' numbers stand.
  const int recordYs[] = {138, 163, 248, 273, 298, 328, 353, 378};
  auto grey = [](int, int) { return kLightGray; };
  int bad = 0;
  for (int y = 0; y < 420; ++y) {
    for (int x = 0; x < 350; ++x) {
      // The board is the sheet's region from row 110, drawn at (365, 30). Columns past x 719 are
      // off screen.
      const int wx = 365 + x, wy = 30 + y;
      if (wx >= 720) continue;
      bool nearNumber = false;
      // A band from 2 pixels above to 20 pixels below each number row, between x 560 and 669, is
      // skipped because the number's ink differs there.
      for (int ry : recordYs) nearNumber |= wy >= ry - 2 && wy < ry + 20 && wx >= 560 && wx < 670;
      if (nearNumber) continue;
      // Each pixel is checked as a 1 × 1 sprite at full blend over the grey background.
      bad += SpriteMismatches(shot, sheet, wx, wy, x, 110 + y, 1, 1, 255, grey);
    }
  }
  EXPECT_EQ(bad, 0);
}

TEST(Menu, ThePanelSlidesInWhileItsHeaderAndItemsFadeInOverSixFrames) {
  MenuRun m;
  std::vector<int> shots;
  for (int t = 0; t <= 7; ++t) shots.push_back(kMenuEntry + t);
  RunMenu(m, IntoMenu({}), shots, kMenuEntry + 8);
  ASSERT_EQ(m.run.exitCode, 0) << m.run.stderrText;
  const auto sheet = testkit::LoadPng(AssetPath("MenuMap.png"));

  for (int t = 0; t <= 7; ++t) {
    SCOPED_TRACE("menu frame " + std::to_string(t));
    const auto shot = testkit::Shot(m.run, kMenuEntry + t);
    const int px = kPanelX[t];
    const int alpha = kFade[t];
    // Right of the panel's edge lies grey. From frame 6 the highlight bar on item 0 covers y 130
    // to 189 left of x 360. Everything else is the white panel.
    auto base = [&](int x, int y) {
      if (x >= px + 360) return kLightGray;
      if (t >= 6 && x < 360 && y >= 130 && y < 190) return kLightGray;  // the bar on item 0
      return kWhite;
    };
    // The header without the part that the edge covers, and the five items.
    EXPECT_EQ(SpriteMismatches(shot, sheet, px, 0, 0, 0, 350, 100, alpha, base), 0);
    // Item k comes from the sheet at (380, 60k) and is drawn at (px + 24, 130 + 60k). For example,
    // at frame 3 item 2 stands at (-96, 250) with alpha 153.
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(SpriteMismatches(shot, sheet, px + 24, 130 + 60 * k, 380, 60 * k, 240, 60, alpha,
                                 base),
                0)
          << "item " << k;
    EXPECT_EQ(HighlightedItem(shot), t >= 6 ? 0 : -1);
  }
}

TEST(Menu, KeysThatGoDownInTheOpeningAreLost) {
  const std::vector<Lines> cases = {
      {{At(kMenuEntry), "SPACE"}},
      {{At(kMenuEntry + 5), "SPACE"}},
      {{At(kMenuEntry + 3) + "-" + At(kMenuEntry + 12), "SPACE"}},  // held on into frame 6
      {{At(kMenuEntry + 5), "DOWN"}},
  };
  // Every press during the six-frame opening is dropped. This includes a SPACE held on past it,
  // which never becomes a fresh press. There is no sound, and the bar stays on item 0.
  for (const auto& keys : cases) {
    SCOPED_TRACE(keys[0].first + " " + keys[0].second);
    MenuRun m;
    RunMenu(m, IntoMenu(keys), {kMenuEntry + 20}, kMenuEntry + 21);
    ASSERT_EQ(m.run.exitCode, 0) << m.run.stderrText;
    EXPECT_EQ(EffectPlays(m.run, m.move, kMenuEntry, kMenuEntry + 20), 0);
    EXPECT_EQ(EffectPlays(m.run, m.decide, kMenuEntry, kMenuEntry + 20), 0);
    EXPECT_EQ(HighlightedItem(testkit::Shot(m.run, kMenuEntry + 20)), 0);
  }
}

TEST(Menu, TheCursorMovesWithinItsFiveItemsAndSoundsOnlyWhenItMoves) {
  struct Case {
    const char* name;
    Lines keys;
    int item;
    int moves;  // SE_MOVE plays in the menu
  };
  const int k = kMenuKeys;
  // UP on item 0 and DOWN on item 4 are clamped silently. With UP and DOWN together, each key that
  // moves the bar sounds. On item 0 only DOWN moves, so the bar ends on 1 with one play. On item 2
  // both move, so it stays on 2 after four plays in all.
  const std::vector<Case> cases = {
      {"first key frame", {{At(k), "DOWN"}}, 1, 1},
      {"UP on item 0", {{At(k), "UP"}}, 0, 0},
      {"UP and DOWN on item 0", {{At(k), "UP DOWN"}}, 1, 1},
      {"down to item 4",
       {{At(k), "DOWN"}, {At(k + 2), "DOWN"}, {At(k + 4), "DOWN"}, {At(k + 6), "DOWN"}}, 4, 4},
      {"DOWN on item 4",
       {{At(k), "DOWN"}, {At(k + 2), "DOWN"}, {At(k + 4), "DOWN"}, {At(k + 6), "DOWN"},
        {At(k + 8), "DOWN"}},
       4, 4},
      {"UP and DOWN on item 2", {{At(k), "DOWN"}, {At(k + 2), "DOWN"}, {At(k + 4), "UP DOWN"}}, 2,
       4},
      {"held DOWN moves once", {{At(k) + "-" + At(k + 6), "DOWN"}}, 1, 1},
      {"ESC and RETURN do nothing", {{At(k), "ESC"}, {At(k + 2), "RETURN"}}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRun m;
    // The shot 12 passes after the first key frame shows where the bar finally rests.
    RunMenu(m, IntoMenu(c.keys), {k + 12}, k + 13);
    ASSERT_EQ(m.run.exitCode, 0) << m.run.stderrText;
    EXPECT_EQ(HighlightedItem(testkit::Shot(m.run, k + 12)), c.item);
    EXPECT_EQ(EffectPlays(m.run, m.move, kMenuEntry, k + 12), c.moves);
    EXPECT_EQ(EffectPlays(m.run, m.decide, kMenuEntry, k + 12), 0);
  }
}

// Three DOWNs put the bar on item 3. In the pass where UP and SPACE come together, the SPACE opens
// item 3's manual while the UP leaves the bar on item 2. That bar shows under the veil and after
// the manual closes.
TEST(Menu, UpWithSpaceOnItemThreeOpensTheManualWhichOnlyEscCloses) {
  const int k = kMenuKeys;
  SaveFixture save;
  save.WithTail();
  MenuRun m;
  save.WriteTo(m.dir);
  // UP and SPACE on item 3; then SPACE, arrows and RETURN in the manual, and ESC.
  RunMenu(m,
      IntoMenu({{At(k), "DOWN"},
                {At(k + 2), "DOWN"},
                {At(k + 4), "DOWN"},
                {At(k + 6), "UP SPACE"},
                {At(k + 8), "SPACE"},
                {At(k + 9), "LEFT RIGHT UP DOWN RETURN"},
                {At(k + 11), "ESC"}}),
      {k + 6, k + 7, k + 10, k + 12}, k + 14);
  ASSERT_EQ(m.run.exitCode, 0) << m.run.stderrText;

  const auto loads = EventsIn(m.run, k + 6, "graph-load ");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_NE(loads[0].find("ManualDialog.png"), std::string::npos);
  EXPECT_EQ(EffectPlays(m.run, m.move, k + 6, k + 6), 1);
  EXPECT_EQ(EffectPlays(m.run, m.decide, k + 6, k + 6), 1);

  EXPECT_EQ(HighlightedItem(testkit::Shot(m.run, k + 6)), 3) << "the dialog shows from the next frame";
  for (int pass : {k + 7, k + 10}) {
    const auto shot = testkit::Shot(m.run, pass);
    // While the manual is open, the menu shows through a veil that turns its light grey into
    // kVeiledLightGray.
    EXPECT_EQ(HighlightedItem(shot, kVeiledLightGray), 2)
        << "the bar under the veil, pass " << pass;
    EXPECT_EQ(shot.rgb(717, 470), kVeiledLightGray) << "the background under the veil";
  }
  EXPECT_EQ(EffectPlays(m.run, m.move, k + 7, k + 10), 0) << "the manual reads no arrow";
  EXPECT_EQ(EffectPlays(m.run, m.decide, k + 7, k + 10), 0) << "SPACE does nothing in a dialog";
  // The SPACE at k + 8 loads nothing new, so the dialog is not reopened.
  EXPECT_TRUE(EventsIn(m.run, k + 8, "graph-load ").empty());

  // ESC closes the manual, sounding the decide effect.
  EXPECT_EQ(EffectPlays(m.run, m.decide, k + 11, k + 11), 1);
  const auto closed = testkit::Shot(m.run, k + 12);
  EXPECT_EQ(HighlightedItem(closed), 2);
  // The veil is gone one pass after the ESC.
  EXPECT_EQ(closed.rgb(717, 470), kLightGray);
  EXPECT_EQ(testkit::ReadBytes(m.dir / "savedata"), save.bytes) << "the manual writes nothing";
}

TEST(Menu, TheLastItemGoesBackToTheTitleAndTheNextVisitStartsOver) {
  const int k = kMenuKeys;
  MenuRun m;
  RunMenu(m,
      IntoMenu({{At(k), "DOWN"},
                {At(k + 2), "DOWN"},
                {At(k + 4), "DOWN"},
                {At(k + 6), "DOWN"},
                {At(k + 8), "SPACE"},
                {At(k + 11), "SPACE"}}),
      {k + 12 + 7}, k + 12 + 8);
  ASSERT_EQ(m.run.exitCode, 0) << m.run.stderrText;
  // The decide on the last item leaves at once. The title loads its picture the next pass, and its
  // own SPACE at k + 11 brings the menu back at k + 12.
  EXPECT_EQ(EffectPlays(m.run, m.decide, k + 8, k + 8), 1);
  const auto title = EventsIn(m.run, k + 9, "graph-load ");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_NE(title[0].find("Title.png"), std::string::npos);
  const auto menu = EventsIn(m.run, k + 12, "graph-load ");
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_NE(menu[0].find("MenuMap.png"), std::string::npos);
  // Seven frames after the new entry the opening is over and the bar starts again on item 0.
  EXPECT_EQ(HighlightedItem(testkit::Shot(m.run, k + 12 + 7)), 0) << "item 0 again";
}

TEST(Menu, PlayItemsLeaveForTheSizeSelection) {
  const int k = kMenuKeys;
  for (int item : {0, 1}) {
    SCOPED_TRACE(item);
    Lines keys;
    if (item == 1) keys.push_back({At(k), "DOWN"});
    keys.push_back({At(k + 2), "SPACE"});
    MenuRun m;
    // Shot k + 1 shows the chosen item before the SPACE. Shot k + 4 shows the next scene.
    RunMenu(m, IntoMenu(keys), {k + 1, k + 4}, k + 5);
    ASSERT_EQ(m.run.exitCode, 0) << m.run.stderrText;
    EXPECT_EQ(EffectPlays(m.run, m.decide, k + 2, k + 2), 1);
    EXPECT_EQ(HighlightedItem(testkit::Shot(m.run, k + 1)), item);
    const auto next = testkit::Shot(m.run, k + 4);
    EXPECT_EQ(HighlightedItem(next), -1) << "the menu is gone";
    // The size selection sets no blending of its own: the menu left it opaque.
    EXPECT_EQ(next.rgb(719, 479), kWhite);
    EXPECT_EQ(next.rgb(220, 125), 0x757575u) << "the board panel";
    // After the decide the menu's sheet is not loaded again.
    EXPECT_EQ(HandleLoaded(m.run, "graph-load", "MenuMap.png", k + 3), -2);
  }
}

// The records board's numbers, right-aligned to x 660 seven pixels a digit, found as the
// dark ink on the plain background that remains when no picture can be loaded.
TEST(Menu, RecordsAreRightAlignedToX660) {
  struct Row {
    int slot;
    int y;
    int value;
    int x;  // where the text starts
  };
  // Each start x is 660 − 7 × characters. For example, "0" gives 653, "-42" gives 639, and
  // 2147483647 gives 660 − 70 = 590.
  const std::vector<Row> rows = {
      {kSlotWords, 138, 0, 653},           {kSlotCombo, 163, 100, 639},
      {BestSlot(0, 4), 248, 12345, 625},   {BestSlot(0, 5), 273, -42, 639},
      {BestSlot(0, 6), 298, 2147483647, 590}, {BestSlot(1, 4), 328, 7, 653},
      {BestSlot(1, 5), 353, -1, 646},      {BestSlot(1, 6), 378, 1000000, 611}};
  SaveFixture save;
  for (const auto& r : rows) save.Set(r.slot, r.value);
  MenuRun m;
  save.WriteTo(m.dir);
  // Both the entry frame and a later one are checked, so the numbers are drawn in full from the
  // entry frame on.
  RunMenu(m, IntoMenu({}), {kMenuEntry, kMenuEntry + 10}, kMenuEntry + 11, /*assets=*/false);
  ASSERT_EQ(m.run.exitCode, 0) << m.run.stderrText;

  for (int pass : {kMenuEntry, kMenuEntry + 10}) {
    const auto shot = testkit::Shot(m.run, pass);
    for (const auto& r : rows) {
      SCOPED_TRACE("value " + std::to_string(r.value) + " pass " + std::to_string(pass));
      int left = 720, right = -1;
      for (int y = r.y; y < r.y + 18; ++y)
        for (int x = 365; x < 720; ++x)
          if (Channel(shot.rgb(x, y), 8) < 160) {
            left = std::min(left, x);
            right = std::max(right, x);
          }
      ASSERT_GE(right, 0) << "the number is drawn";
      EXPECT_GE(left, r.x);
      // Left edges may sit up to 3 pixels right of the start, and right edges between 653 and 660,
      // because glyph ink does not fill its full advance.
      EXPECT_LE(left, r.x + 3);
      EXPECT_LE(right, 660);
      EXPECT_GE(right, 653);
    }
  }
}

}  // namespace

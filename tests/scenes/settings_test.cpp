// The menu's settings dialog: its rows, its volumes, its drawing and the save file it
// writes, run as the real program on the headless backend.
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

// Each script entry names its pass as decimal text, so At(kOpen + 2) is simply that number written
// out.
std::string At(int pass) { return std::to_string(pass); }

// DOWN three times to item 3 and SPACE: the settings read their keys from pass kOpen.
constexpr int kSpace = kMenuKeys + 6;
// One pass after the SPACE: in the SPACE pass itself only the dialog picture loads and the decide
// effect plays, as the first test checks, so the dialog handles keys from the next pass on.
constexpr int kOpen = kSpace + 1;

// The fixed walk from the title to menu item 3 comes first, then the caller's keys; those must
// name passes from kOpen on, or they land before the dialog is open.
Lines IntoSettings(const Lines& more) {
  Lines lines = {{At(kTitleEntry), "SPACE"},
                 {At(kMenuKeys), "DOWN"},
                 {At(kMenuKeys + 2), "DOWN"},
                 {At(kMenuKeys + 4), "DOWN"},
                 {At(kSpace), "SPACE"}};
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// One game run in its own temporary folder; the four handle fields hold -2 until Go fills them
// from the run's sound-load events.
struct SettingsRun {
  testkit::TempDir dir;
  testkit::GameRun run;
  int move = -2;
  int decide = -2;
  int musicMain = -2;
  int musicMenu = -2;

  // The fixture is written into the folder before the run so the game reads it at start; frames
  // are captured only when some pass asks for a shot.
  void Go(const SaveFixture& save, const Lines& keys, const std::vector<int>& shots, int closeAt) {
    save.WriteTo(dir);
    RunOptions options;
    options.script = Script(IntoSettings(keys), shots);
    options.closeAtPass = closeAt;
    options.wantFrames = !shots.empty();
    run = RunGame(dir.path(), options);
    move = HandleLoaded(run, "sound-load", "10_0.wav", kMenuEntry);
    decide = HandleLoaded(run, "sound-load", "10_1.wav", kMenuEntry);
    musicMain = HandleLoaded(run, "sound-load", "Music\\0.mp3");
    musicMenu = HandleLoaded(run, "sound-load", "Music\\1.mp3");
  }
  // The record the game left in the folder after the run; the tests expect exactly 128 bytes.
  std::vector<unsigned char> Saved() const { return testkit::ReadBytes(dir / "savedata"); }
  // The volumes set on one handle in one pass.
  std::vector<int> Volumes(int pass, int handle) const {
    std::vector<int> out;
    const std::string prefix = "sound-volume " + std::to_string(handle) + " ";
    // The prefix ends in a space so that handle 1 ("sound-volume 1 ") does not match an event such
    // as "sound-volume 12 224"; stoi then parses the level after it.
    for (const auto& text : EventsIn(run, pass, prefix)) out.push_back(std::stoi(text.substr(prefix.size())));
    return out;
  }
};

// One DOWN every other pass from kOpen: row 2 gives DOWNs at kOpen and kOpen + 2, both before any
// later key a test adds.
Lines ToRow(int row) {
  Lines keys;
  for (int i = 0; i < row; ++i) keys.push_back({At(kOpen + 2 * i), "DOWN"});
  return keys;
}

TEST(Settings, OpenOnRowZeroOverTheVeilWithTheBarOnItemThree) {
  SettingsRun s;
  s.Go(SaveFixture{}, {}, {kSpace, kOpen, kOpen + 3}, kOpen + 4);
  ASSERT_EQ(s.run.exitCode, 0) << s.run.stderrText;
  const auto loads = EventsIn(s.run, kSpace, "graph-load ");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_NE(loads[0].find("SetupDialog.png"), std::string::npos);
  EXPECT_EQ(EffectPlays(s.run, s.decide, kSpace, kSpace), 1);
  EXPECT_EQ(HighlightedItem(testkit::Shot(s.run, kSpace)), 3);
  // From kOpen on, the menu behind the dialog is drawn veiled: the item-3 bar is found in
  // kVeiledLightGray and the point (717, 470) reads that colour as well.
  for (int pass : {kOpen, kOpen + 3}) {
    const auto shot = testkit::Shot(s.run, pass);
    EXPECT_EQ(HighlightedItem(shot, kVeiledLightGray), 3);
    EXPECT_EQ(shot.rgb(717, 470), kVeiledLightGray);
  }
}

// Each press of an arrow sounds once, before its bound is tested; a changed level applies
// both volumes again, the full-screen row's RIGHT none.
TEST(Settings, LeftAndRightChangeTheRowsValueWithinItsBounds) {
  struct Case {
    int row;
    const char* keys;
    std::int32_t before;
    std::int32_t after;
    int reapplied;  // times the menu track's volume is set again
  };
  // Read {0, "LEFT RIGHT", 9, 9, 2}: LEFT takes 9 to 8, then RIGHT takes 8 back to 9, so LEFT is
  // handled first in the pass and the volume is set twice for an unchanged value. {2, "RIGHT", -1,
  // 1, 0} shows that RIGHT on row 2 stores 1 rather than adding one, while {2, "LEFT", 2, 1, 1}
  // shows that LEFT subtracts one.
  const std::vector<Case> cases = {
      {0, "LEFT", 0, 0, 0},         {0, "RIGHT", 9, 9, 0},       {1, "LEFT", 0, 0, 0},
      {1, "RIGHT", 9, 9, 0},        {0, "LEFT", 5, 4, 1},        {0, "RIGHT", 5, 6, 1},
      {1, "LEFT", 7, 6, 1},         {1, "RIGHT", 8, 9, 1},       {2, "LEFT", 1, 0, 1},
      {2, "LEFT", 0, 0, 0},         {2, "RIGHT", 0, 1, 0},       {2, "RIGHT", 1, 1, 0},
      {0, "LEFT RIGHT", 0, 1, 1},   {0, "LEFT RIGHT", 5, 5, 2},  {0, "LEFT RIGHT", 9, 9, 2},
      {1, "LEFT RIGHT", 0, 1, 1},   {1, "LEFT RIGHT", 9, 9, 2},  {2, "LEFT RIGHT", 0, 1, 0},
      {2, "LEFT RIGHT", 1, 1, 1},
      // values only a damaged file holds: the same rules, no range test
      {0, "LEFT", 15, 14, 1},       {0, "RIGHT", 15, 15, 0},     {1, "RIGHT", -3, -2, 1},
      {1, "LEFT", -3, -3, 0},       {2, "LEFT", 2, 1, 1},        {2, "RIGHT", -1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " " + c.keys + " on " + std::to_string(c.before));
    SaveFixture save;
    // The case's row indexes the slots from kSlotMusic on, so the same table drives music, effects
    // and the full-screen flag.
    save.Set(kSlotMusic + c.row, c.before);
    Lines keys = ToRow(c.row);
    // Pressed after ToRow's last DOWN; the ESC two passes later writes the file, and the run
    // closes two passes after that.
    const int press = kOpen + 5;
    keys.push_back({At(press), c.keys});
    keys.push_back({At(press + 2), "ESC"});
    SettingsRun s;
    s.Go(save, keys, {}, press + 4);
    ASSERT_EQ(s.run.exitCode, 0) << s.run.stderrText;
    // The move effect sounds for each arrow even when the bound blocks it, so a "LEFT RIGHT" pass
    // plays it twice.
    const int presses = std::string(c.keys) == "LEFT RIGHT" ? 2 : 1;
    EXPECT_EQ(EffectPlays(s.run, s.move, press, press), presses);
    EXPECT_EQ(static_cast<int>(s.Volumes(press, s.musicMenu).size()), c.reapplied);
    EXPECT_TRUE(s.Volumes(press, s.musicMain).empty()) << "the silent title track is not touched";
    auto saved = s.Saved();
    ASSERT_EQ(saved.size(), 128u);
    // Only the case's slot may differ from the fixture; every other byte must come back as
    // written.
    SaveFixture expected = save;
    expected.Set(kSlotMusic + c.row, c.after);
    EXPECT_EQ(saved, expected.bytes);
  }
}

TEST(Settings, AChangedLevelSetsTheMenuTrackThenEveryLoadedEffect) {
  SettingsRun s;
  SaveFixture save;  // music 9, effects 7
  s.Go(save,
       {{At(kOpen), "LEFT"}, {At(kOpen + 1), "DOWN"}, {At(kOpen + 2), "RIGHT"},
        {At(kOpen + 3), "DOWN"}, {At(kOpen + 4), "RIGHT"}, {At(kOpen + 6), "LEFT"}},
       {}, kOpen + 8);
  ASSERT_EQ(s.run.exitCode, 0) << s.run.stderrText;
  ASSERT_NE(s.move, -2);
  ASSERT_NE(s.decide, -2);

  // pass -> the menu track's volume and the effects' volume after the change
  const std::vector<std::pair<int, std::pair<int, int>>> changes = {
      {kOpen, {8 * 28, 7 * 28}}, {kOpen + 2, {8 * 28, 8 * 28}}, {kOpen + 6, {8 * 28, 8 * 28}}};
  // A volume is the level times 28: LEFT at kOpen takes music from 9 to 8, giving 224, while the
  // effects stay at 7 × 28 = 196. RIGHT at kOpen + 2 on row 1 raises the effects to 8, also 224.
  // The LEFT at kOpen + 6 changes row 2, yet it still sets the same pair again.
  for (const auto& [pass, volumes] : changes) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    // Every sound event of the pass is collected, so the expected list fixes both the order (play,
    // menu track, move, decide) and that nothing else sounds.
    const auto sound = EventsIn(s.run, pass, "sound-");
    const std::vector<std::string> expected = {
        "sound-play " + std::to_string(s.move) + " once",
        "sound-volume " + std::to_string(s.musicMenu) + " " + std::to_string(volumes.first),
        "sound-volume " + std::to_string(s.move) + " " + std::to_string(volumes.second),
        "sound-volume " + std::to_string(s.decide) + " " + std::to_string(volumes.second)};
    EXPECT_EQ(sound, expected);
  }
  EXPECT_TRUE(EventsIn(s.run, kOpen + 4, "sound-volume").empty())
      << "RIGHT on the full-screen row sets no volume";
}

TEST(Settings, LeftWithUpOnRowOneLowersTheEffectsFirst) {
  SettingsRun s;
  s.Go(SaveFixture{},
       {{At(kOpen), "DOWN"}, {At(kOpen + 2), "LEFT UP"}, {At(kOpen + 4), "LEFT"},
        {At(kOpen + 6), "ESC"}},
       {}, kOpen + 8);
  ASSERT_EQ(s.run.exitCode, 0) << s.run.stderrText;
  // Both keys sound in the one pass; LEFT acts on row 1 before UP moves the cursor, so the effects
  // drop from 7 to 6 and the later LEFT lowers the music.
  EXPECT_EQ(EffectPlays(s.run, s.move, kOpen + 2, kOpen + 2), 2);
  const auto saved = s.Saved();
  EXPECT_EQ(SlotOf(saved, kSlotEffects), 6);
  EXPECT_EQ(SlotOf(saved, kSlotMusic), 8) << "the cursor was on row 0 for the second LEFT";
}

TEST(Settings, UpOnRowZeroAndDownOnRowTwoSoundButStay) {
  SettingsRun s;
  SaveFixture save;
  // The value must come back unchanged; the LEFT at kOpen + 1 shows the cursor stayed on row 0
  // after UP (music 9 to 8), and the RIGHT at kOpen + 7 shows it stayed on row 2 (flag 1).
  save.Set(kSlotUnused, 55);
  s.Go(save,
       {{At(kOpen), "UP"}, {At(kOpen + 1), "LEFT"}, {At(kOpen + 2), "DOWN"},
        {At(kOpen + 4), "DOWN"}, {At(kOpen + 6), "DOWN"}, {At(kOpen + 7), "RIGHT"},
        {At(kOpen + 9), "ESC"}},
       {}, kOpen + 11);
  ASSERT_EQ(s.run.exitCode, 0) << s.run.stderrText;
  EXPECT_EQ(EffectPlays(s.run, s.move, kOpen, kOpen), 1);
  EXPECT_EQ(EffectPlays(s.run, s.move, kOpen + 6, kOpen + 6), 1);
  const auto saved = s.Saved();
  EXPECT_EQ(SlotOf(saved, kSlotMusic), 8);
  EXPECT_EQ(SlotOf(saved, kSlotEffects), 7);
  EXPECT_EQ(SlotOf(saved, kSlotScreen), 1);
  EXPECT_EQ(SlotOf(saved, kSlotUnused), 55) << "the cursor never passed the last row";
}

TEST(Settings, EscWritesTheRecordAndReturnsToItemThreeAndTheFlagAppliesAtTheNextStart) {
  SettingsRun s;
  SaveFixture save;
  save.Set(kSlotWords, 321).Set(28, -7).WithTail();  // a slot without meaning survives
  s.Go(save,
       {{At(kOpen), "LEFT"}, {At(kOpen + 2), "LEFT"}, {At(kOpen + 3), "DOWN"},
        {At(kOpen + 4), "RIGHT"}, {At(kOpen + 5), "DOWN"}, {At(kOpen + 6), "RIGHT"},
        {At(kOpen + 8), "ESC"}, {At(kOpen + 10), "DOWN"}},
       {kOpen + 8, kOpen + 9, kOpen + 11}, kOpen + 12);
  ASSERT_EQ(s.run.exitCode, 0) << s.run.stderrText;
  EXPECT_EQ(EffectPlays(s.run, s.decide, kOpen + 8, kOpen + 8), 1);
  // Music goes 9 to 8 to 7, effects go 7 to 8 and the flag goes to 1; kSlotWords and slot 28 keep
  // the fixture's values, and the expected bytes carry no tail, so the write drops it.
  SaveFixture expected;
  expected.Set(kSlotWords, 321).Set(28, -7).Set(kSlotMusic, 7).Set(kSlotEffects, 8).Set(kSlotScreen, 1);
  EXPECT_EQ(s.Saved(), expected.bytes);
  // The ESC pass still draws the veiled dialog; the menu shows unveiled only from the next pass.
  EXPECT_EQ(HighlightedItem(testkit::Shot(s.run, kOpen + 8), kVeiledLightGray), 3);
  EXPECT_EQ(HighlightedItem(testkit::Shot(s.run, kOpen + 9)), 3) << "back on item 3";
  EXPECT_EQ(HighlightedItem(testkit::Shot(s.run, kOpen + 11)), 4) << "the item list reads keys";
  const auto modes = EventsWith(s.run, "window ");
  ASSERT_FALSE(modes.empty());
  // Every window-mode event is logged at pass 0, so setting the flag changes nothing in the
  // running game.
  for (const auto& line : modes) EXPECT_EQ(testkit::PassOf(line), 0) << "the window stays as it is";
  EXPECT_EQ(modes.back(), "0 window windowed");

  // The next start reads the flag and switches to full screen before the first frame.
  RunOptions again;
  // Three passes are enough, since the mode events are logged at pass 0.
  again.closeAtPass = 3;
  auto next = RunGame(s.dir.path(), again);
  ASSERT_EQ(next.exitCode, 0);
  const auto nextModes = EventsWith(next, "window ");
  ASSERT_EQ(nextModes.size(), 2u);
  EXPECT_EQ(nextModes[1], "0 window fullscreen");
}

TEST(Settings, EscWritesEvenWhenNothingChangedAndClosingTheWindowLosesChanges) {
  {
    SettingsRun s;
    SaveFixture save;
    save.WithTail();
    // With no change at all, ESC still writes: the file becomes the default bytes without the
    // tail.
    s.Go(save, {{At(kOpen + 2), "ESC"}}, {}, kOpen + 4);
    ASSERT_EQ(s.run.exitCode, 0);
    EXPECT_EQ(s.Saved(), testkit::DefaultSaveBytes()) << "written: the tail is gone";
  }
  {
    SettingsRun s;
    SaveFixture save;
    save.WithTail();
    // Changes with no ESC before the run closes at kOpen + 4 leave the file byte for byte as the
    // fixture wrote it, tail included.
    s.Go(save, {{At(kOpen), "LEFT"}, {At(kOpen + 2), "LEFT"}}, {}, kOpen + 4);
    ASSERT_EQ(s.run.exitCode, 0);
    EXPECT_EQ(s.Saved(), save.bytes) << "nothing is saved at exit";
  }
}

// Where the kit draws a sheet region opaquely, its fully opaque pixels appear as they are.
int OpaqueMismatches(const testkit::Image& shot, const testkit::Image& sheet, int dx, int dy,
                     int sx, int sy, int w, int h, int* compared = nullptr) {
  int bad = 0, count = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto p = sheet.at(sx + x, sy + y);
      // The sheet pixel keeps its alpha in the top byte; a pixel below 255 blends with what lies
      // under it, so only fully opaque ones are compared.
      if ((p >> 24) != 255) continue;
      ++count;
      if (!Near(shot.rgb(dx + x, dy + y), p & 0xFFFFFF, 1)) ++bad;
    }
  // The count lets a caller check that the region held opaque pixels at all, so a zero mismatch
  // count is not empty.
  if (compared) *compared = count;
  return bad;
}

TEST(Settings, KnobsAndSwitchStandAtTheirValuesAndDamagedValuesAreDrawnWithinRange) {
  struct Case {
    int music, effects, screen;
    int musicKnobX, effectsKnobX, switchKnobX;
  };
  // A knob's x is 405 + 19 × level, clamped to 0..9: 3 gives 462, 7 gives 538, 15 gives 576 and -3
  // gives 405. The switch knob stands at 572 only for 1; 0, 2 and -1 all leave it at 540.
  const std::vector<Case> cases = {{3, 7, 1, 462, 538, 572},
                                   {0, 9, 0, 405, 576, 540},
                                   {15, -3, 2, 576, 405, 540},
                                   {-100, 1000000, -1, 405, 576, 540}};
  const auto sheet = testkit::LoadPng(AssetPath("MenuMap.png"));
  for (const auto& c : cases) {
    SCOPED_TRACE("music " + std::to_string(c.music) + " effects " + std::to_string(c.effects) +
                 " screen " + std::to_string(c.screen));
    SaveFixture save;
    save.Set(kSlotMusic, c.music).Set(kSlotEffects, c.effects).Set(kSlotScreen, c.screen);
    SettingsRun s;
    s.Go(save, {}, {kOpen + 1}, kOpen + 2);
    ASSERT_EQ(s.run.exitCode, 0) << s.run.stderrText;
    const auto shot = testkit::Shot(s.run, kOpen + 1);
    int compared = 0;
    EXPECT_EQ(OpaqueMismatches(shot, sheet, c.musicKnobX, 157, 500, 320, 22, 22, &compared), 0);
    ASSERT_GT(compared, 50) << "the knob has opaque pixels to compare";
    EXPECT_EQ(OpaqueMismatches(shot, sheet, c.effectsKnobX, 197, 500, 320, 22, 22), 0);
    EXPECT_EQ(OpaqueMismatches(shot, sheet, c.switchKnobX, 247, 522, 320, 18, 18), 0);
    // Row 0 is under the cursor and drawn opaque: the filled bar up to the knob.
    const int musicFill = c.musicKnobX - 405;
    if (musicFill > 0) {
      EXPECT_EQ(OpaqueMismatches(shot, sheet, 405, 162, 380, 356, musicFill, 12), 0);
    }
    // For level 3 the empty strip (sheet row 344) starts at 462 + 22 - 405 = 79 and runs 111
    // pixels to the bar's end at 190; at level 9 it starts at 193, so nothing is checked.
    const int emptyFrom = c.musicKnobX + 22 - 405;
    if (emptyFrom < 190) {
      EXPECT_EQ(OpaqueMismatches(shot, sheet, 405 + emptyFrom, 162, 380 + emptyFrom, 344,
                                 190 - emptyFrom, 12),
                0)
          << "past the knob the bar is empty";
    }
  }
}

}  // namespace

namespace {

// The settings rows drawn over the opaque parts of the dialog picture: the row under the
// cursor opaque, the others at alpha 76; the knobs always opaque (left out here).
TEST(Settings, RowsAwayFromTheCursorAreDrawnFaint) {
  const auto sheet = testkit::LoadPng(AssetPath("MenuMap.png"));
  const auto dialog = testkit::LoadPng(AssetPath("SetupDialog.png"));
  SettingsRun s;
  SaveFixture save;  // music 9, effects 7, windowed
  s.Go(save, {{At(kOpen + 2), "DOWN"}, {At(kOpen + 4), "DOWN"}}, {kOpen + 1, kOpen + 3, kOpen + 5},
       kOpen + 6);
  ASSERT_EQ(s.run.exitCode, 0) << s.run.stderrText;

  struct Layer {
    int dx, dy, sx, sy, w, h;
  };
  struct RowArea {
    std::vector<Layer> layers;  // drawn in this order at the row's blending
    int knobX, knobY, knobSize;
  };
  // The bars' fill widths follow the fixture's music 9 and effects 7, 19 × level + 2, and the
  // knobs stand at 405 + 19 × level; row 2 is the switch's background with its windowed knob at
  // 540.
  const std::vector<RowArea> rows = {
      {{{405, 162, 380, 344, 190, 12}, {405, 162, 380, 356, 19 * 9 + 2, 12}}, 405 + 19 * 9, 157, 22},
      {{{405, 202, 380, 344, 190, 12}, {405, 202, 380, 356, 19 * 7 + 2, 12}}, 405 + 19 * 7, 197, 22},
      {{{535, 244, 380, 320, 60, 24}}, 540, 247, 18}};

  for (int cursor = 0; cursor < 3; ++cursor) {
    // The DOWNs at kOpen + 2 and kOpen + 4 put the cursor on row 0, 1 and 2 in the shots at kOpen
    // + 1, + 3 and + 5.
    const auto shot = testkit::Shot(s.run, kOpen + 1 + 2 * cursor);
    for (int r = 0; r < 3; ++r) {
      SCOPED_TRACE("cursor " + std::to_string(cursor) + " row " + std::to_string(r));
      const int blend = r == cursor ? 255 : 76;
      const Layer& area = rows[r].layers[0];
      int compared = 0, bad = 0;
      for (int y = area.dy; y < area.dy + area.h; ++y) {
        for (int x = area.dx; x < area.dx + area.w; ++x) {
          const RowArea& row = rows[r];
          if (x >= row.knobX && x < row.knobX + row.knobSize && y >= row.knobY &&
              y < row.knobY + row.knobSize)
            continue;
          // The dialog picture is drawn with its top-left corner at (85, 40); only points where it
          // is opaque have a known colour underneath.
          const std::uint32_t under = dialog.at(x - 85, y - 40);
          if ((under >> 24) != 255) continue;
          std::uint32_t expected = under & 0xFFFFFF;
          // Each layer is blended only within its own width, so past the fill's end the empty
          // strip alone lies over the dialog.
          for (const Layer& l : row.layers)
            if (x < l.dx + l.w) expected = Composite(expected, sheet.at(l.sx + x - l.dx, l.sy + y - l.dy), blend);
          ++compared;
          if (!Near(shot.rgb(x, y), expected, 2)) ++bad;
        }
      }
      // At least 400 points must be compared, so that knob exclusion or transparency cannot leave
      // the check empty.
      EXPECT_GT(compared, 400);
      EXPECT_EQ(bad, 0);
    }
  }
}

TEST(Settings, EscReadsNoOtherKeyInItsFrame) {
  SettingsRun s;
  // ESC, LEFT and DOWN are held in the same pass.
  s.Go(SaveFixture{}, {{At(kOpen + 1), "ESC LEFT DOWN"}}, {}, kOpen + 3);
  ASSERT_EQ(s.run.exitCode, 0) << s.run.stderrText;
  EXPECT_EQ(EffectPlays(s.run, s.move, kOpen + 1, kOpen + 1), 0);
  EXPECT_EQ(EffectPlays(s.run, s.decide, kOpen + 1, kOpen + 1), 1);
  // Had LEFT been read, the music would have dropped to 8 and the saved bytes would differ from
  // the default ones.
  EXPECT_EQ(s.Saved(), testkit::DefaultSaveBytes());
}

}  // namespace

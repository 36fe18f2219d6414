// Play, run as the real program on the headless backend: its timeline, its sounds and the
// rules of its keys.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/scenes/scene_util.h"

namespace {
using namespace scenes;
using testkit::RunGame;
using testkit::RunOptions;
using testkit::TempDir;

// Frame 30 x 65 of a timed 4 x 4 game is the tick that finds the timer at 0.
constexpr int kTimeUpFrame = 30 * 65;
// Scoring begins 92 frames after the time-up tick, at frame 2042; the pause test below finds the
// same 92-frame gap after a delayed time-up.
constexpr int kScoringEntryFrame = kTimeUpFrame + 92;

// Turns logged pass numbers into counts from kPlayEntry, so that sound timelines can be compared
// directly with lists of play frames.
std::vector<int> Frames(const std::vector<int>& passes) {
  std::vector<int> frames;
  for (int p : passes) frames.push_back(p - kPlayEntry);
  return frames;
}

TEST(Play, ATimedGameOfSixtySecondsRunsOutAfterSixtyFiveAndHandsOverToScoring) {
  TempDir dir;
  // Keys during the countdown and the time-up are read by nobody.
  ScriptBuilder script(ToPlay(true));
  // Keys arrive at frames 5, 35 and 65 of the countdown and at 1960 and 2041 during the time-up.
  // The zero move and decide counts below show that none of them were read.
  for (int frame : {5, 35, 65, kTimeUpFrame + 10, kTimeUpFrame + 91})
    script.Keys(PlayPass(frame), "ESC SPACE RETURN LEFT RIGHT UP DOWN A");
  // The shots bracket the first tick (150, 151), the timer reaching 0 (1920, 1921) and the time-up
  // itself (1950, 1951).
  for (int frame : {1, 150, 151, 1920, 1921, kTimeUpFrame, kTimeUpFrame + 1})
    script.Shot(PlayPass(frame));
  RunOptions options;
  options.script = script.str();
  options.wantFrames = true;
  // Closing two passes after scoring's entry pass keeps the run going long enough for its music
  // load to be logged.
  options.closeAtPass = PlayPass(kScoringEntryFrame) + 2;
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;

  EXPECT_EQ(LoadPass(run, "11.mp3"), kPlayEntry);
  // Counting over the single pass kPlayEntry shows that the stop happens exactly once, on the
  // entry pass itself.
  EXPECT_EQ(CountIn(PassesOf(run, "stop", "12.mp3"), kPlayEntry, kPlayEntry), 1)
      << "the size selection's music stops on entry";

  // The count sound plays at frames 0, 30 and 60, then on each tick that brings the timer down to
  // 9, 8 and so on to 0. For left = 9 that is 120 + 30 * 51 = 1650, and for left = 0 it is 1920.
  std::vector<int> beats = {0, 30, 60};
  for (int left = 9; left >= 0; --left) beats.push_back(120 + 30 * (60 - left));
  const auto counts = PassesOf(run, "play", kCount);
  EXPECT_EQ(Frames(counts), beats);

  // The start sound and the timed music both begin at frame 90, where the countdown ends.
  EXPECT_EQ(Frames(PassesOf(run, "play", kStart)), std::vector<int>{90});
  EXPECT_EQ(Frames(PassesOf(run, "play", "11.mp3")), std::vector<int>{90});
  // The time-up sound and the music stop fall in the same frame, 1950.
  EXPECT_EQ(Frames(PassesOf(run, "play", kTimeUp)), std::vector<int>{kTimeUpFrame});
  EXPECT_EQ(Frames(PassesOf(run, "stop", "11.mp3")), std::vector<int>{kTimeUpFrame});
  // Over the whole of play neither the move sound nor the decide sound plays, although arrows,
  // letters and SPACE were pressed.
  EXPECT_EQ(CountIn(PassesOf(run, "play", kMove), kPlayEntry, PlayPass(kScoringEntryFrame)), 0);
  EXPECT_EQ(CountIn(PassesOf(run, "play", kDecide), kPlayEntry, PlayPass(kScoringEntryFrame)), 0);
  // The scoring scene's entry frame loads its music.
  EXPECT_EQ(LoadPass(run, "20.mp3"), PlayPass(kScoringEntryFrame));

  // The first tick comes at frame 150 and is drawn after the frame's picture, so 59 first shows at
  // 151. After 59 more ticks, 150 + 30 * 59 = 1920, the timer shows 0 from 1921, and the tick at
  // 1950 finds it at 0.
  EXPECT_EQ(TimerValue(testkit::Shot(run, PlayPass(1))), 60);
  EXPECT_EQ(TimerValue(testkit::Shot(run, PlayPass(150))), 60) << "drawn before its tick";
  EXPECT_EQ(TimerValue(testkit::Shot(run, PlayPass(151))), 59);
  EXPECT_EQ(TimerValue(testkit::Shot(run, PlayPass(1920))), 1);
  EXPECT_EQ(TimerValue(testkit::Shot(run, PlayPass(1921))), 0);
  EXPECT_EQ(TimerValue(testkit::Shot(run, PlayPass(kTimeUpFrame))), 0);
  auto up = testkit::Shot(run, PlayPass(kTimeUpFrame + 1));
  // The time-up banner is the 406 x 96 sheet region at (286, 0), drawn at (157, 205), the same
  // rectangle the start banner formula gives for t = 0.
  EXPECT_TRUE(MatchSprite(up, 157, 205, 286, 0, 406, 96).Whole()) << "the time-up banner";
  EXPECT_TRUE(CellShows(up, 245, 150, 1)) << "the cursor never moved";
}

TEST(Play, UntimedPlayHasNoTimeLimitAndEndsThroughTheDialog) {
  TempDir dir;
  // Well past the time a timed game would last.
  const int space = 2100;
  RunOptions options;
  options.script = ScriptBuilder(ToPlay(false))
                       .Keys(PlayPass(space), "SPACE")
                       .Keys(PlayPass(space + 2), "RETURN")
                       .Shot(PlayPass(1))
                       .str();
  options.wantFrames = true;
  options.closeAtPass = PlayPass(space + 4);
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;

  // Untimed play loads 10.mp3 at entry where timed play loads 11.mp3.
  EXPECT_EQ(LoadPass(run, "10.mp3"), kPlayEntry);
  // Only the three countdown beats sound, because without a timer there are no final-second
  // counts.
  EXPECT_EQ(Frames(PassesOf(run, "play", kCount)), (std::vector<int>{0, 30, 60}));
  EXPECT_EQ(Frames(PassesOf(run, "play", "10.mp3")), std::vector<int>{90});
  EXPECT_TRUE(PassesOf(run, "play", kTimeUp).empty());
  // The one move sound in the whole run is the one in the SPACE frame, so opening the dialog plays
  // it.
  EXPECT_EQ(CountIn(PassesOf(run, "play", kMove), kPlayEntry, PlayPass(space + 3)), 1);
  EXPECT_EQ(CountIn(PassesOf(run, "play", kMove), PlayPass(space), PlayPass(space)), 1);
  // RETURN at space + 2 stops the music, and scoring loads on the next pass, space + 3, with no
  // decide sound.
  EXPECT_EQ(Frames(PassesOf(run, "stop", "10.mp3")), std::vector<int>{space + 2});
  EXPECT_EQ(CountIn(PassesOf(run, "play", kDecide), kPlayEntry, PlayPass(space + 3)), 0);
  EXPECT_EQ(LoadPass(run, "20.mp3"), PlayPass(space + 3));
  EXPECT_EQ(TimerValue(testkit::Shot(run, PlayPass(1))), -1) << "no timer block";
}

// SPACE at 95 and RETURN at 97 both fall in the start second, while the banner still shows. The
// music stops at 97 and scoring loads at 98, long before any tick or time-up.
TEST(Play, TheDialogConfirmedInTheStartSecondEndsPlayBeforeTheTimerCounts) {
  TempDir dir;
  RunOptions options;
  options.script =
      ScriptBuilder(ToPlay(true)).Keys(PlayPass(95), "SPACE").Keys(PlayPass(97), "RETURN").str();
  // Only the sound log is checked here, so wantFrames stays unset.
  options.closeAtPass = PlayPass(100);
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(Frames(PassesOf(run, "play", "11.mp3")), std::vector<int>{90});
  EXPECT_EQ(Frames(PassesOf(run, "stop", "11.mp3")), std::vector<int>{97});
  EXPECT_EQ(LoadPass(run, "20.mp3"), PlayPass(98));
  EXPECT_TRUE(PassesOf(run, "play", kTimeUp).empty());
}

// ---- key rules ----------------------------------------------------------------------

struct KeyCase {
  const char* name;
  std::vector<std::pair<int, std::string>> keys;  // (play frame, keys)
  int shotFrame;  // the frame whose picture is checked: past the banner, which hides the board
  int cursorX, cursorY;                         // -1: the board is hidden by the pause
  std::map<std::pair<int, int>, char> letters;  // (row, column) -> letter; others empty
  int moves, decides;                           // SE_MOVE and SE_DECIDE plays in play
  int endFrame;                                 // the frame that leaves play; 0 for none
  bool dialog;                                  // the dialog shows in the checked frame
};

// Letter shapes as one simple run types them: A, B, C and Q along the top row.
std::map<char, std::vector<bool>> ReferenceLetters() {
  // Each letter is typed on its own cell, with RIGHT between them. The final DOWN leaves row 0, so
  // all four cells are captured in their plain, unhighlighted form at frame 107, after the banner
  // is gone.
  TempDir dir;
  RunOptions options;
  options.script = ScriptBuilder(ToPlay(true))
                       .Keys(PlayPass(91), "A")
                       .Keys(PlayPass(93), "RIGHT")
                       .Keys(PlayPass(95), "B")
                       .Keys(PlayPass(97), "RIGHT")
                       .Keys(PlayPass(99), "C")
                       .Keys(PlayPass(101), "RIGHT")
                       .Keys(PlayPass(103), "Q")
                       .Keys(PlayPass(105), "DOWN")
                       .Shot(PlayPass(107))
                       .str();
  options.wantFrames = true;
  options.closeAtPass = PlayPass(108);
  auto run = RunGame(dir.path(), options);
  // EXPECT is used instead of ASSERT because gtest's fatal assertions only compile in functions
  // that return void.
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  auto shot = testkit::Shot(run, PlayPass(107));
  std::map<char, std::vector<bool>> masks;
  const char letters[4] = {'A', 'B', 'C', 'Q'};
  // Top-row cells are 60 pixels apart from x = 245: A at 245, B at 305, C at 365 and Q at 425.
  for (int c = 0; c < 4; ++c) masks[letters[c]] = LetterMask(shot, 245 + 60 * c, 150, 0);
  return masks;
}

TEST(Play, KeyRules) {
  // The reference run must draw every letter and give each one a distinct shape; otherwise the
  // SameShape checks below could not tell which letter a cell holds.
  const auto reference = ReferenceLetters();
  for (const auto& [letter, mask] : reference) {
    ASSERT_GT(MaskCount(mask), 50) << letter << " is drawn";
    for (const auto& [other, otherMask] : reference)
      if (other != letter) {
        ASSERT_FALSE(SameShape(mask, otherMask)) << letter << other;
      }
  }

  // clang-format off
  const std::vector<KeyCase> cases = {
      {"no key acts during the countdown",
       {{5, "DOWN RIGHT A SPACE RETURN"}, {35, "ESC"}, {65, "DOWN RIGHT A SPACE RETURN"}},
       106, 0, 0, {}, 0, 0, 0, false},
      {"LEFT at column 0 and UP at row 0 are silent", {{91, "LEFT"}, {93, "UP"}}, 106, 0, 0, {},
       0, 0, 0, false},
      {"RIGHT and DOWN stop at the last column and row",
       {{91, "RIGHT"}, {93, "RIGHT"}, {95, "RIGHT"}, {97, "RIGHT"}, {99, "DOWN"}, {101, "DOWN"},
        {103, "DOWN"}, {105, "DOWN"}},
       107, 3, 3, {}, 6, 0, 0, false},
      {"LEFT and RIGHT together at an inner column", {{91, "RIGHT"}, {93, "LEFT RIGHT"}}, 106, 1,
       0, {}, 3, 0, 0, false},
      {"LEFT and RIGHT together at column 0", {{91, "LEFT RIGHT"}}, 106, 1, 0, {}, 1, 0, 0,
       false},
      {"Q and B together write B", {{91, "Q B"}}, 106, 0, 0, {{{0, 0}, 'B'}}, 0, 1, 0, false},
      {"an arrow and a letter: the letter goes where the cursor moved",
       {{91, "RIGHT C"}}, 106, 1, 0, {{{0, 1}, 'C'}}, 1, 1, 0, false},
      {"a letter replaces a letter; the same again still sounds",
       {{91, "A"}, {93, "C"}, {95, "C"}}, 106, 0, 0, {{{0, 0}, 'C'}}, 0, 3, 0, false},
      {"ESC in the start second does nothing", {{91, "ESC"}}, 106, 0, 0, {}, 0, 0, 0, false},
      {"ESC and a letter together: paused, and the letter is written",
       {{125, "ESC A"}}, 127, -1, -1, {}, 0, 2, 0, false},
      {"resumed, the letter shows", {{125, "ESC A"}, {127, "ESC"}}, 129, 0, 0, {{{0, 0}, 'A'}}, 0,
       3, 0, false},
      {"ESC, SPACE and RETURN together end play", {{125, "ESC SPACE RETURN"}}, 125, 0, 0, {}, 1,
       1, 125, false},
      {"ESC and SPACE together: the dialog over the pause, which ignores SPACE and RETURN",
       {{125, "ESC SPACE"}, {127, "SPACE RETURN"}}, 129, -1, -1, {}, 1, 1, 0, true},
      {"resumed, RETURN confirms the dialog still shown",
       {{125, "ESC SPACE"}, {127, "SPACE RETURN"}, {129, "ESC"}, {131, "RETURN"}}, 131, 0, 0, {},
       1, 2, 131, true},
      {"SPACE and RETURN together with the dialog hidden end play", {{125, "SPACE RETURN"}}, 125,
       0, 0, {}, 1, 0, 125, false},
      {"with the dialog shown SPACE hides it and RETURN does nothing",
       {{125, "SPACE"}, {127, "SPACE RETURN"}}, 129, 0, 0, {}, 2, 0, 0, false},
      {"RETURN with the dialog hidden does nothing", {{125, "RETURN"}}, 127, 0, 0, {}, 0, 0, 0,
       false},
      {"while the dialog shows, arrows, letters and ESC do nothing",
       {{125, "SPACE"}, {127, "RIGHT DOWN A ESC"}}, 129, 0, 0, {}, 1, 0, 0, true},
  };
  // clang-format on

  for (const auto& c : cases) {
    // Each case is a separate run of the program in its own fresh directory, so no case can affect
    // another.
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScriptBuilder script(ToPlay(true));
    for (const auto& [frame, keys] : c.keys) script.Keys(PlayPass(frame), keys);
    script.Shot(PlayPass(c.shotFrame));
    RunOptions options;
    options.script = script.str();
    options.wantFrames = true;
    // Closing three passes after the shot leaves room for the pass after an end frame, where
    // scoring's music load is looked for.
    options.closeAtPass = PlayPass(c.shotFrame + 3);
    auto run = RunGame(dir.path(), options);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;

    // Sounds are counted from entry through the checked frame only; anything later is ignored.
    const int last = PlayPass(c.shotFrame);
    EXPECT_EQ(CountIn(PassesOf(run, "play", kMove), kPlayEntry, last), c.moves);
    EXPECT_EQ(CountIn(PassesOf(run, "play", kDecide), kPlayEntry, last), c.decides);
    // A case that ends play in frame f must load scoring's music on PlayPass(f + 1); for a case
    // that never ends play, -1 is expected.
    EXPECT_EQ(LoadPass(run, "20.mp3"), c.endFrame == 0 ? -1 : PlayPass(c.endFrame + 1));

    auto shot = testkit::Shot(run, last);
    // Without the veil the header's rule at (360, 50) is kGray, so any other value there means the
    // white veil is drawn.
    const bool veiled = shot.rgb(360, 50) != kGray;
    EXPECT_EQ(veiled, c.dialog) << "the veil over the header's rule";
    EXPECT_EQ(MatchSprite(shot, 102, 157, 203, 273, 516, 166).Whole(), c.dialog);
    // With both the pause and the dialog, the board is hidden, so only the veiled panel is
    // checked.
    if (c.cursorX < 0 && c.dialog) {
      // A cell of the bottom row, below the dialog: the grey pause panel under the veil.
      EXPECT_TRUE(Near(shot.rgb(250, 340), Blend(kGray, kWhite, 178), 1));
      continue;
    }
    if (c.cursorX < 0) {
      EXPECT_TRUE(MatchSprite(shot, 218, 225, 484, 190, 284, 78).Whole()) << "the pause label";
      continue;
    }
    if (c.dialog) continue;  // the veil dims the board
    // Cell (r, col) is drawn at (245 + 60 col, 150 + 60 r), so row 3, column 3 is at (425, 330).
    for (int r = 0; r < 4; ++r) {
      for (int col = 0; col < 4; ++col) {
        const int x = 245 + 60 * col;
        const int y = 150 + 60 * r;
        // The cursor cell is read in its highlighted form, both for the cell check and for the
        // letter mask.
        const int highlight = (col == c.cursorX && r == c.cursorY) ? 1 : 0;
        EXPECT_TRUE(CellShows(shot, x, y, highlight)) << "cell " << r << "," << col;
        auto mask = LetterMask(shot, x, y, highlight);
        auto expected = c.letters.find({r, col});
        // Cells missing from the map must show no letter pixels at all.
        if (expected == c.letters.end()) {
          EXPECT_EQ(MaskCount(mask), 0) << "cell " << r << "," << col << " is empty";
        } else {
          EXPECT_TRUE(SameShape(mask, reference.at(expected->second)))
              << "cell " << r << "," << col << " holds " << expected->second;
        }
      }
    }
  }
}

TEST(Play, PausingAtZeroAndResumingOnATickRunsTheTimeOutInThatFrame) {
  TempDir dir;
  // The timer shows 0 from frame 1921; frames 1950 and 1980 are ticks.
  RunOptions options;
  // ESC at 1925 pauses after the timer has reached 0 at 1921, so the tick at 1950 never runs. ESC
  // at 1980, which falls on a tick, resumes.
  options.script = ScriptBuilder(ToPlay(true))
                       .Keys(PlayPass(1925), "ESC")
                       .Keys(PlayPass(1980), "ESC")
                       .Shot(PlayPass(1960))
                       .str();
  options.wantFrames = true;
  options.closeAtPass = PlayPass(1980 + 93);
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // The time-up plays in the resuming frame itself, and scoring follows 92 frames later at 2072,
  // the same gap as after an unpaused time-up.
  EXPECT_EQ(Frames(PassesOf(run, "play", kTimeUp)), std::vector<int>{1980});
  EXPECT_EQ(LoadPass(run, "20.mp3"), PlayPass(1980 + 92));
  auto paused = testkit::Shot(run, PlayPass(1960));
  EXPECT_EQ(TimerValue(paused), 0) << "the timer stays visible in the pause";
}

// SPACE at 1940 opens the dialog before the time-up at 1950. RETURN at 1960 comes after the
// time-up, when the dialog is gone.
TEST(Play, TheTimeRunningOutHidesTheDialog) {
  TempDir dir;
  RunOptions options;
  options.script = ScriptBuilder(ToPlay(true))
                       .Keys(PlayPass(1940), "SPACE")
                       .Keys(PlayPass(1960), "RETURN")
                       .Shot(PlayPass(1945))
                       .Shot(PlayPass(1951))
                       .str();
  options.wantFrames = true;
  options.closeAtPass = PlayPass(kScoringEntryFrame + 1);
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(
      MatchSprite(testkit::Shot(run, PlayPass(1945)), 102, 157, 203, 273, 516, 166).Whole());
  auto up = testkit::Shot(run, PlayPass(1951));
  // At frame 1951 the veil is gone and the time-up banner shows, so the time-up has hidden the
  // dialog.
  EXPECT_EQ(up.rgb(360, 50), kGray) << "no veil";
  EXPECT_TRUE(MatchSprite(up, 157, 205, 286, 0, 406, 96).Whole());
  EXPECT_EQ(LoadPass(run, "20.mp3"), PlayPass(kScoringEntryFrame)) << "RETURN did nothing";
}

}  // namespace

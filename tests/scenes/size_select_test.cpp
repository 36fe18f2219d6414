// The size selection, run as the real program on the headless backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenes/scene_util.h"

namespace {
using namespace scenes;
using testkit::RunGame;
using testkit::RunOptions;
using testkit::TempDir;

// The size the band's selected box shows: its rows 212-219 lie above the label sprite.
int BandSize(const testkit::Image& shot) {
  int found = 0;
  for (int size = 4; size <= 6; ++size) {
    const std::uint32_t p = shot.rgb(90 * size - 100, 215);
    if (p == kLightBlue) {
      if (found != 0) return -1;
      found = size;
    } else if (p != kWhite) {
      return -1;
    }
  }
  return found;
}

struct SizeCase {
  const char* name;
  std::vector<std::string> keys;  // one line a key frame, two passes apart from pass 57
  int size;
  int moves;   // SE_MOVE plays
  int before;  // the size the last key's own frame shows
};

TEST(SizeSelect, LeftAndRightChooseTheSizeWithinFourToSix) {
  const std::vector<SizeCase> cases = {
      {"nothing", {}, 4, 0, 4},
      {"LEFT at 4 is silent", {"LEFT"}, 4, 0, 4},
      {"RIGHT", {"RIGHT"}, 5, 1, 4},
      {"RIGHT at 6 is silent", {"RIGHT", "RIGHT", "RIGHT"}, 6, 2, 6},
      {"back down", {"RIGHT", "RIGHT", "LEFT"}, 5, 3, 6},
      {"LEFT and RIGHT together at 4", {"LEFT RIGHT"}, 5, 1, 4},
      {"LEFT and RIGHT together at 5", {"RIGHT", "LEFT RIGHT"}, 5, 3, 5},
      {"LEFT and RIGHT together at 6", {"RIGHT", "RIGHT", "LEFT RIGHT"}, 6, 4, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScriptBuilder script(ToSizeSelect(true));
    int pass = kSizeSelectFirst;
    for (const auto& keys : c.keys) {
      script.Keys(pass, keys);
      pass += 2;
    }
    // The frame of a key still shows what was there before it.
    const int lastKeyPass = pass - 2;
    script.Shot(kSizeSelectFirst).Shot(pass);
    if (!c.keys.empty()) script.Shot(lastKeyPass);
    RunOptions options;
    options.script = script.str();
    options.wantFrames = true;
    options.closeAtPass = pass + 1;
    auto run = RunGame(dir.path(), options);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;

    EXPECT_EQ(LoadPass(run, "GameMap.png"), kSizeSelectEntry);
    EXPECT_EQ(CountIn(PassesOf(run, "play", kMove), kSizeSelectEntry, pass), c.moves);

    auto first = testkit::Shot(run, kSizeSelectFirst);
    EXPECT_EQ(BandSize(first), 4);
    EXPECT_EQ(PanelSize(first), 4);
    EXPECT_EQ(TimerValue(first), 60);

    auto after = testkit::Shot(run, pass);
    EXPECT_EQ(BandSize(after), c.size);
    EXPECT_EQ(PanelSize(after), c.size);
    EXPECT_EQ(TimerValue(after), c.size == 4 ? 60 : c.size == 5 ? 90 : 120);
    if (!c.keys.empty()) {
      EXPECT_EQ(BandSize(testkit::Shot(run, lastKeyPass)), c.before)
          << "the key's own frame still shows the size from before it";
    }
  }
}

TEST(SizeSelect, TheEntryResetsAndTheFirstFrameShowsTheEmptyBoardWithItsCursor) {
  TempDir dir;
  RunOptions options;
  options.script =
      ScriptBuilder(ToSizeSelect(false)).Shot(kSizeSelectEntry).Shot(kSizeSelectFirst).str();
  options.wantFrames = true;
  options.closeAtPass = kSizeSelectFirst + 1;
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;

  // The entry frame draws nothing: the cleared black screen.
  auto entry = testkit::Shot(run, kSizeSelectEntry);
  EXPECT_EQ(entry.rgb(360, 300), 0u);
  EXPECT_EQ(entry.rgb(10, 460), 0u);

  auto first = testkit::Shot(run, kSizeSelectFirst);
  EXPECT_EQ(first.rgb(10, 460), kWhite);
  EXPECT_EQ(first.rgb(360, 50), kGray) << "the rule under the header";
  EXPECT_TRUE(MatchSprite(first, 15, 6, 0, 0, 92, 40).Whole()) << "the header picture";
  EXPECT_EQ(TimerValue(first), -1) << "untimed play shows no timer";
  EXPECT_FALSE(MatchSprite(first, 460, 10, 0, 40, 40, 40).Whole()) << "no timer icon";
  EXPECT_TRUE(CellShows(first, 245, 150, 1)) << "the cursor on the top-left cell";
  EXPECT_TRUE(CellShows(first, 305, 150, 0));
  EXPECT_TRUE(CellShows(first, 425, 330, 0));
  // No letter in the cells that the band leaves visible.
  for (int r : {0, 2, 3})
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(MaskCount(LetterMask(first, 245 + 60 * c, 150 + 60 * r, r == 0 && c == 0 ? 1 : 0)),
                0)
          << "cell " << r << "," << c;
  EXPECT_TRUE(MatchSprite(first, 30, 220, 0, 190, 440, 40).Whole()) << "the band label";
  EXPECT_EQ(first.rgb(600, 211), kLightBlue) << "the band's upper line";
  EXPECT_EQ(first.rgb(600, 268), kLightBlue) << "the band's lower line";
  EXPECT_EQ(first.rgb(600, 240), kWhite);

  // The size selection's sound set-up: both title tracks stop, its music starts, all
  // seven effects are loaded.
  auto calls = SoundCalls(run);
  int stops = 0;
  bool started = false;
  for (const auto& call : calls) {
    if (call.pass != kSizeSelectEntry) continue;
    if (call.kind == "stop" && (call.file == "0.mp3" || call.file == "1.mp3")) ++stops;
    if (call.kind == "play" && call.file == "12.mp3" && call.how == "loop") started = true;
  }
  EXPECT_EQ(stops, 2);
  EXPECT_TRUE(started);
  for (const char* effect : {kMove, kDecide, kTimeUp, kStart, kCount, kWordFound, kScoringDone})
    EXPECT_EQ(LoadPass(run, effect, kSizeSelectEntry), kSizeSelectEntry) << effect;
}

TEST(SizeSelect, SpaceAndEscTogetherGoToTheTitleWithTwoDecides) {
  TempDir dir;
  RunOptions options;
  options.script = ScriptBuilder(ToSizeSelect(true)).Keys(kSizeSelectFirst, "SPACE ESC").str();
  options.closeAtPass = kSizeSelectFirst + 5;
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;

  EXPECT_EQ(CountIn(PassesOf(run, "play", kDecide), kSizeSelectFirst, kSizeSelectFirst), 2);
  EXPECT_EQ(CountIn(PassesOf(run, "stop", "12.mp3"), kSizeSelectFirst, kSizeSelectFirst), 1);
  EXPECT_EQ(CountIn(PassesOf(run, "stop", "1.mp3"), kSizeSelectFirst, kSizeSelectFirst), 1);
  // The title's full entry loads and starts both of its tracks again; play never starts.
  EXPECT_EQ(LoadPass(run, "0.mp3", kSizeSelectFirst + 1), kSizeSelectFirst + 1);
  EXPECT_EQ(CountIn(PassesOf(run, "play", "0.mp3"), kSizeSelectFirst + 1, kSizeSelectFirst + 1), 1);
  EXPECT_EQ(CountIn(PassesOf(run, "play", "1.mp3"), kSizeSelectFirst + 1, kSizeSelectFirst + 1), 1);
  EXPECT_EQ(LoadPass(run, "11.mp3"), -1);
  EXPECT_EQ(LoadPass(run, "10.mp3"), -1);
}

TEST(SizeSelect, SpaceWithRightStartsPlayWithTheSizeTheBandNeverShowed) {
  TempDir dir;
  RunOptions options;
  options.script = ScriptBuilder(ToSizeSelect(true))
                       .Keys(kSizeSelectFirst, "RIGHT SPACE")
                       .Shot(kSizeSelectFirst)
                       .Shot(kPlayEntry + 1)
                       .str();
  options.wantFrames = true;
  options.closeAtPass = kPlayEntry + 2;
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(LoadPass(run, "11.mp3"), kPlayEntry) << "timed play's music is loaded on entry";
  EXPECT_EQ(BandSize(testkit::Shot(run, kSizeSelectFirst)), 4);
  auto play = testkit::Shot(run, kPlayEntry + 1);
  EXPECT_EQ(PanelSize(play), 5);
  EXPECT_EQ(TimerValue(play), 90);
}

TEST(SizeSelect, LeavingWithEscAndComingBackStartsAgainAtSizeFour) {
  // RIGHT to 5, ESC to the title (entry at 60), SPACE there (62) to the menu (entry 63,
  // keys from 69), SPACE on item 0 to the size selection again (entry 70).
  TempDir dir;
  RunOptions options;
  options.script = ScriptBuilder(ToSizeSelect(true))
                       .Keys(57, "RIGHT")
                       .Keys(59, "ESC")
                       .Keys(62, "SPACE")
                       .Keys(69, "SPACE")
                       .Shot(59)
                       .Shot(71)
                       .str();
  options.wantFrames = true;
  options.closeAtPass = 72;
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(LoadPass(run, "GameMap.png", 61), 70);
  EXPECT_EQ(BandSize(testkit::Shot(run, 59)), 5);
  auto again = testkit::Shot(run, 71);
  EXPECT_EQ(BandSize(again), 4);
  EXPECT_EQ(PanelSize(again), 4);
  EXPECT_EQ(TimerValue(again), 60);
}

TEST(SizeSelect, TheNextGameStartsOnAnEmptyBoardWithTheCursorHome) {
  // A 5 x 5 game with C A T S typed along its top row and finished through the dialog on
  // play frame 101; scoring enters on the next pass and, with no word in the dictionary,
  // ends its 100 candidates on frame 100. SPACE on results frame 102 leads to the logo,
  // SPACE on the logo's frame 1 to the title 46 frames later, SPACE there to the menu,
  // and SPACE on its frame 6 to the size selection again.
  TempDir dir;
  testkit::MakeDictionary(dir / "quorvid.db", {{"DOG", "a dog"}});
  ScriptBuilder script(ToSizeSelect(true));
  script.Keys(kSizeSelectFirst, "RIGHT").Keys(kSizeSelectFirst + 2, "SPACE");
  const int play = kSizeSelectFirst + 3;  // the play scene's entry frame
  script.Keys(play + 91, "C").Keys(play + 93, "RIGHT A").Keys(play + 95, "RIGHT T");
  script.Keys(play + 97, "RIGHT S").Keys(play + 99, "SPACE").Keys(play + 101, "RETURN");
  const int scoring = play + 102;
  script.Keys(scoring + 102, "SPACE").Keys(scoring + 104, "SPACE");
  script.Keys(scoring + 150, "SPACE").Keys(scoring + 157, "SPACE");
  const int again = scoring + 158;
  script.Shot(play + 106).Shot(again + 1);
  RunOptions options;
  options.script = script.str();
  options.wantFrames = true;
  options.closeAtPass = again + 2;
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  ASSERT_EQ(LoadPass(run, "GameMap.png", kSizeSelectFirst), again);

  auto played = testkit::Shot(run, play + 106);
  EXPECT_EQ(PanelSize(played), 5);
  EXPECT_GT(MaskCount(LetterMask(played, 215, 120, 0)), 50) << "C in the top-left cell";

  auto fresh = testkit::Shot(run, again + 1);
  EXPECT_EQ(BandSize(fresh), 4);
  EXPECT_EQ(PanelSize(fresh), 4);
  EXPECT_EQ(TimerValue(fresh), 60);
  EXPECT_TRUE(CellShows(fresh, 245, 150, 1)) << "the cursor back on the top-left cell";
  for (int c = 0; c < 4; ++c)
    EXPECT_EQ(MaskCount(LetterMask(fresh, 245 + 60 * c, 150, c == 0 ? 1 : 0)), 0) << c;
}

}  // namespace

// The scoring scene, run as the real program on the headless backend with a small
// dictionary: the scan display, the results view, its pages and keys, the badge and the
// stored best.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/scenes/scene_util.h"

namespace {
using namespace scenes;
using testkit::RunGame;
using testkit::RunOptions;
using testkit::TempDir;

// A dictionary kept in UTF-16, so that a meaning can hold any unit, a lone surrogate too.
void MakeUtf16Dictionary(const std::string& path,
                         const std::vector<std::pair<std::u16string, std::u16string>>& rows) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "PRAGMA encoding = 'UTF-16le'; CREATE TABLE list(word TEXT, meaning TEXT);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO list(word, meaning) VALUES(?1, ?2);", -1, &insert, nullptr);
  for (const auto& [word, meaning] : rows) {
    sqlite3_bind_text16(insert, 1, word.data(), static_cast<int>(word.size() * 2),
                        SQLITE_TRANSIENT);
    sqlite3_bind_text16(insert, 2, meaning.data(), static_cast<int>(meaning.size() * 2),
                        SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

std::u16string Hashes(int n) {
  return std::u16string(static_cast<size_t>(n), u'#');
}

// Typing C A T S into the top row of a timed 4 x 4 board and confirming the finish: the
// letters go in at play frames 91-97, SPACE and RETURN at 99 and 101, so scoring's entry
// frame is play frame 102.
constexpr int kScoringEntry = kPlayEntry + 102;
inline int ScoringPass(int frame) {
  return kScoringEntry + frame;
}

std::string TypedGame(const std::vector<std::string>& letters, bool timed = true) {
  ScriptBuilder script(ToPlay(timed));
  for (size_t i = 0; i < letters.size(); ++i)
    script.Keys(PlayPass(91 + 2 * static_cast<int>(i)), (i == 0 ? "" : "RIGHT ") + letters[i]);
  script.Keys(PlayPass(99), "SPACE").Keys(PlayPass(101), "RETURN");
  return script.str();
}

// The scoring screen's cells: the board at x offset -135.
int CellX(int column) {
  return 110 + 60 * column;
}
int CellY(int row) {
  return 150 + 60 * row;
}

// The highlight each cell of the 4 x 4 board shows, row by row ("2220" ...); '?' when none.
std::string Highlights(const testkit::Image& shot) {
  std::string out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      char h = '?';
      for (int k = 0; k <= 2; ++k)
        if (CellShows(shot, CellX(c), CellY(r), k)) h = static_cast<char>('0' + k);
      out += h;
    }
  return out;
}

// The score as the sprite digits from (440, 100) show it; -1 when there are none.
int ScoreShown(const testkit::Image& shot) {
  int value = -1;
  for (int place = 0; place < 8; ++place) {
    int digit = -1;
    for (int d = 0; d <= 9 && digit < 0; ++d)
      if (MatchSprite(shot, 440 + 27 * place, 100, 27 * d + 1, 80, 27, 36).Whole()) digit = d;
    if (digit < 0) break;
    value = (value < 0 ? 0 : value * 10) + digit;
  }
  return value;
}

// Ink in one place of the meaning text: 12 places of 17 pixels a line, lines 22 apart.
int PlaceInk(const testkit::Image& shot, int top, int line, int column) {
  const int x = 500 + 17 * column;
  const int y = top + 22 * line;
  return Ink(shot, x, y, x + 17, std::min(y + 22, 480));
}

// The rightmost column with ink in the word's line (x 500-719, y 214-250), or 0.
int WordRight(const testkit::Image& shot) {
  for (int x = 719; x >= 500; --x)
    if (Ink(shot, x, 214, x + 1, 250) > 0) return x;
  return 0;
}

bool Badge(const testkit::Image& shot) {
  return MatchSprite(shot, 550, 155, 150, 240, 150, 32).Whole();
}

// The first game of a fresh save: CAT (13 units of meaning), CATS (109) and AT (a line
// break and a lone surrogate) are found, CA, ATS and TS are not.
class TypedGameTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    MakeUtf16Dictionary(*dir_ / "quorvid.db",
                        {{u"CAT", Hashes(13)}, {u"cats", Hashes(109)}, {u"AT", u"#\n#\xD800#"}});
    // Scan: CA misses on frame 1, CAT is found on 2 and held to 30, CATS on 31, AT on 61,
    // then one candidate a frame: the 48th and last on frame 134, the results from 135.
    ScriptBuilder script(TypedGame({"C", "A", "T", "S"}));
    const int r = ScoringPass(135);
    script
        .Keys(r + 2, "LEFT RIGHT")  // page 0: only RIGHT moves
        .Keys(r + 5, "RIGHT")
        .Keys(r + 8, "RIGHT")        // the last page: nothing
        .Keys(r + 10, "LEFT RIGHT")  // the last page: both move
        .Keys(r + 13, "LEFT")
        .Keys(r + 15, "SPACE RIGHT");
    for (int frame : {1, 2, 10, 40, 70, 134}) script.Shot(ScoringPass(frame));
    for (int pass : {r, r + 1, r + 4, r + 7, r + 9, r + 12, r + 15}) script.Shot(pass);
    RunOptions options;
    options.script = script.str();
    options.wantFrames = true;
    options.closeAtPass = r + 20;
    run_ = new testkit::GameRun(RunGame(dir_->path(), options));
  }
  static void TearDownTestSuite() {
    delete run_;
    delete dir_;
  }
  static testkit::Image At(int pass) { return testkit::Shot(*run_, pass); }
  static int Results(int k) { return ScoringPass(135) + k; }

  static TempDir* dir_;
  static testkit::GameRun* run_;
};
TempDir* TypedGameTest::dir_ = nullptr;
testkit::GameRun* TypedGameTest::run_ = nullptr;

TEST_F(TypedGameTest, TheScanFindsTheWordsOnItsTimelineAndStoresTheBest) {
  ASSERT_EQ(run_->exitCode, 0) << run_->stderrText;
  EXPECT_EQ(LoadPass(*run_, "20.mp3"), kScoringEntry);
  EXPECT_EQ(PassesOf(*run_, "play", kWordFound),
            (std::vector<int>{ScoringPass(2), ScoringPass(31), ScoringPass(61)}));
  EXPECT_EQ(PassesOf(*run_, "play", kScoringDone), std::vector<int>{ScoringPass(134)});

  auto save = testkit::ReadBytes(dir_->path() + "/savedata");
  ASSERT_EQ(save.size(), 128u);
  auto expected = testkit::DefaultSaveBytes();
  expected[4 * 6] = 3;     // words ever found
  expected[4 * 7] = 3;     // best combo
  expected[4 * 16] = 170;  // timed, 4 x 4: 30 + 80 + 60
  EXPECT_EQ(save, expected);
}

TEST_F(TypedGameTest, TheScanDisplayShowsTheCandidateOrTheHeldWord) {
  auto miss = At(ScoringPass(1));
  EXPECT_EQ(Highlights(miss), "2200000000000000") << "CA, looked up and not found";
  EXPECT_EQ(Ink(miss, 500, 214, 720, 440), 0) << "no text while the combo is 0";
  EXPECT_EQ(ScoreShown(miss), 0);
  EXPECT_TRUE(MatchSprite(miss, 285, 13, 580, 440, 420, 24).Whole()) << "the scan's top strip";
  EXPECT_TRUE(Badge(miss)) << "a first game shows the badge from the first frame";

  for (int frame : {2, 10}) {
    SCOPED_TRACE(frame);
    auto cat = At(ScoringPass(frame));
    EXPECT_EQ(Highlights(cat), "2220000000000000");
    EXPECT_EQ(ScoreShown(cat), 30);
    EXPECT_GT(WordRight(cat), 0);
    EXPECT_GT(Ink(cat, 500, 256, 720, 274), 0) << "1 COMBO!!";
    EXPECT_GT(Ink(cat, 500, 274, 720, 292), 0) << "the formula";
    for (int c = 0; c < 12; ++c) EXPECT_GT(PlaceInk(cat, 308, 0, c), 0) << c;
    EXPECT_GT(PlaceInk(cat, 308, 1, 0), 0) << "the 13th unit alone on the second line";
    EXPECT_EQ(PlaceInk(cat, 308, 1, 1), 0);
  }

  auto cats = At(ScoringPass(40));
  EXPECT_EQ(Highlights(cats), "2222000000000000");
  EXPECT_EQ(ScoreShown(cats), 110);
  EXPECT_GT(WordRight(cats), WordRight(At(ScoringPass(10))) + 10) << "CATS is wider than CAT";
  for (int line = 0; line < 5; ++line) EXPECT_GT(PlaceInk(cats, 308, line, 11), 0) << line;
  EXPECT_EQ(Ink(cats, 500, 308 + 22 * 5, 720, 480), 0) << "the scan shows 60 units, no more";

  auto at = At(ScoringPass(70));
  EXPECT_EQ(Highlights(at), "0220000000000000");
  EXPECT_EQ(ScoreShown(at), 170);
  EXPECT_GT(PlaceInk(at, 308, 0, 0), 0);
  EXPECT_GT(PlaceInk(at, 308, 0, 2), 0) << "the line break takes one place";
  EXPECT_GT(PlaceInk(at, 308, 0, 4), 0) << "the lone surrogate takes one place";
  EXPECT_EQ(PlaceInk(at, 308, 0, 5), 0);
  EXPECT_EQ(Ink(at, 500, 308 + 22, 720, 480), 0) << "no word wrap at the line break";

  // The frame of the last candidate ends the scan: no scan display, nothing highlighted.
  auto last = At(ScoringPass(134));
  EXPECT_EQ(Highlights(last), "0000000000000000");
  EXPECT_FALSE(MatchSprite(last, 285, 13, 580, 440, 420, 24).Whole());
  EXPECT_EQ(ScoreShown(last), -1);
  EXPECT_TRUE(Badge(last));
}

TEST_F(TypedGameTest, TheResultsViewPagesThroughTheWordsWithoutWrapping) {
  auto first = At(Results(0));
  EXPECT_TRUE(MatchSprite(first, 285, 13, 580, 465, 420, 24).Whole()) << "the results' top strip";
  EXPECT_TRUE(MatchSprite(first, 440, 155, 100, 272, 100, 32).Whole()) << "the results label";
  EXPECT_TRUE(Badge(first));
  EXPECT_EQ(ScoreShown(first), 170);
  EXPECT_EQ(Highlights(first), "2220000000000000") << "page 0: CAT";
  EXPECT_GT(PlaceInk(first, 256, 1, 0), 0) << "13 units: the last alone on line 2";
  EXPECT_EQ(PlaceInk(first, 256, 1, 1), 0);
  const int catRight = WordRight(first);

  auto page1 = At(Results(4));
  EXPECT_EQ(Highlights(page1), "2222000000000000") << "LEFT and RIGHT on page 0: page 1";
  for (int line = 0; line < 9; ++line) EXPECT_GT(PlaceInk(page1, 256, line, 11), 0) << line;
  EXPECT_EQ(Ink(page1, 500, 256 + 22 * 9, 720, 480), 0) << "the results show 108 units, no more";
  EXPECT_GT(WordRight(page1), catRight + 10);

  for (int k : {7, 9, 12}) {
    SCOPED_TRACE(k);
    auto page2 = At(Results(k));
    EXPECT_EQ(Highlights(page2), "0220000000000000") << "page 2: AT";
    EXPECT_LT(WordRight(page2), catRight - 10);
    EXPECT_GT(PlaceInk(page2, 256, 0, 4), 0);
    EXPECT_EQ(PlaceInk(page2, 256, 0, 5), 0);
  }

  // The frame of SPACE shows page 1, drawn before its keys, the board included.
  auto leaving = At(Results(15));
  EXPECT_EQ(Highlights(leaving), "2222000000000000");

  // Moves: 1 (page 0), 1, none at the end, 2 (both on the last page), 1, 1 with SPACE.
  EXPECT_EQ(CountIn(PassesOf(*run_, "play", kMove), Results(0), Results(15)), 6);
  EXPECT_EQ(CountIn(PassesOf(*run_, "play", kMove), Results(8), Results(8)), 0);
  EXPECT_EQ(PassesOf(*run_, "play", kDecide).back(), Results(15));
  EXPECT_EQ(CountIn(PassesOf(*run_, "stop", "20.mp3"), Results(15), Results(15)), 1);
  EXPECT_EQ(LoadPass(*run_, "Tolvane.png", kScoringEntry), Results(16)) << "on to the logo";
}

// A game with the given letters along the top row, scored with the given dictionary
// rows and save file, its frames shot at the given scoring frames.
testkit::GameRun ScoreGame(const TempDir& dir, const std::vector<std::string>& letters,
                           const std::vector<std::pair<std::string, std::string>>& words,
                           const std::string& extraScript, std::vector<int> shotFrames,
                           int lastFrame) {
  testkit::MakeDictionary(dir / "quorvid.db", words);
  ScriptBuilder script(TypedGame(letters));
  script.out << extraScript;
  for (int frame : shotFrames) script.Shot(ScoringPass(frame));
  RunOptions options;
  options.script = script.str();
  options.wantFrames = true;
  options.closeAtPass = ScoringPass(lastFrame);
  return RunGame(dir.path(), options);
}

TEST(Result, NoWordFoundShowsAnEmptyFirstPageAndTheScoreZero) {
  TempDir dir;
  // 48 candidates, no hit: the last on frame 48, the results from 49.
  std::ostringstream keys;
  keys << ScoringPass(52) << " LEFT\n"
       << ScoringPass(54) << " RIGHT\n"
       << ScoringPass(56) << " LEFT RIGHT\n";
  auto run = ScoreGame(dir, {"C", "A"}, {{"DOG", "a dog"}}, keys.str(), {1, 48, 50, 58}, 60);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(PassesOf(run, "play", kWordFound).empty());
  EXPECT_EQ(PassesOf(run, "play", kScoringDone), std::vector<int>{ScoringPass(48)});
  EXPECT_EQ(CountIn(PassesOf(run, "play", kMove), ScoringPass(1), ScoringPass(60)), 0);

  for (int frame : {50, 58}) {
    SCOPED_TRACE(frame);
    auto shot = testkit::Shot(run, ScoringPass(frame));
    EXPECT_TRUE(MatchSprite(shot, 285, 13, 580, 465, 420, 24).Whole());
    EXPECT_EQ(ScoreShown(shot), 0);
    EXPECT_FALSE(MatchSprite(shot, 467, 100, 1, 80, 27, 36).Whole()) << "one digit only";
    EXPECT_EQ(Ink(shot, 500, 214, 720, 480), 0) << "no word and no meaning";
    // The last candidate (column 3, rows 2-3) built nothing.
    EXPECT_EQ(Highlights(shot), "0000000000000000");
    EXPECT_TRUE(Badge(shot)) << "0 reaches the stored best of a first game";
  }
  EXPECT_EQ(testkit::Int32At(testkit::ReadBytes(dir / "savedata"), 64), 0);
}

TEST(Result, OneWordLeavesLeftAndRightSilentAndPassedOverCandidatesShowTheStreak) {
  TempDir dir;
  // AT is found on frame 1 and held to 30; the other 47 candidates are all passed over,
  // so the combo stays 1: frames 31 and 32 build "AT" of (0,2) and (0,3), 33 "T", 35
  // nothing. The last candidate is on frame 77, the results from 78.
  std::ostringstream keys;
  keys << ScoringPass(80) << " LEFT\n"
       << ScoringPass(82) << " RIGHT\n"
       << ScoringPass(84) << " LEFT RIGHT\n";
  auto run = ScoreGame(dir, {"A", "T"}, {{"AT", "at"}}, keys.str(), {31, 33, 35, 79, 86}, 88);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(PassesOf(run, "play", kWordFound), std::vector<int>{ScoringPass(1)});
  EXPECT_EQ(PassesOf(run, "play", kScoringDone), std::vector<int>{ScoringPass(77)});
  EXPECT_EQ(CountIn(PassesOf(run, "play", kMove), ScoringPass(1), ScoringPass(88)), 0);

  auto built = testkit::Shot(run, ScoringPass(31));
  EXPECT_EQ(Highlights(built), "2200000000000000") << "the cells that went into it";
  EXPECT_GT(WordRight(built), 0) << "the candidate as far as it was built";
  EXPECT_GT(Ink(built, 500, 274, 720, 292), 0) << "2 x 1 x 10 = 20";
  EXPECT_EQ(Ink(built, 500, 308, 720, 480), 0) << "no meaning";

  auto single = testkit::Shot(run, ScoringPass(33));
  EXPECT_EQ(Highlights(single), "0200000000000000");
  EXPECT_LT(WordRight(single), WordRight(built));

  auto empty = testkit::Shot(run, ScoringPass(35));
  EXPECT_EQ(WordRight(empty), 0) << "no letters";
  EXPECT_GT(Ink(empty, 500, 256, 720, 274), 0) << "1 COMBO!!";
  EXPECT_GT(Ink(empty, 500, 274, 720, 292), 0) << "0 x 1 x 10 = 0";
  // The formula's length differs: "2 × 1 × 10 = 20" has one more digit than "0 × 1 × 10 = 0".
  EXPECT_NE(Ink(empty, 500, 274, 720, 292), Ink(built, 500, 274, 720, 292));

  for (int frame : {79, 86}) {
    auto shot = testkit::Shot(run, ScoringPass(frame));
    EXPECT_EQ(Highlights(shot), "2200000000000000");
    EXPECT_EQ(ScoreShown(shot), 20);
  }
}

TEST(Result, AScoreBelowTheStoredBestShowsNoBadgeAndWritesNothing) {
  TempDir dir;
  auto bytes = testkit::DefaultSaveBytes();
  bytes[4 * 16] = 0xE8;  // 1000, the timed 4 x 4 best
  bytes[4 * 16 + 1] = 0x03;
  testkit::WriteBytes(dir / "savedata", bytes);
  auto run = ScoreGame(dir, {"A", "T"}, {{"AT", "at"}}, "", {1, 78}, 80);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const testkit::Image& sheet = Sheet();
  bool differ = false;
  for (int y = 0; y < 32 && !differ; ++y)
    for (int x = 0; x < 150 && !differ; ++x)
      differ = sheet.at(x, 240 + y) != sheet.at(150 + x, 240 + y);
  ASSERT_TRUE(differ) << "the plate and the badge look different";
  for (int frame : {1, 78}) {
    auto shot = testkit::Shot(run, ScoringPass(frame));
    EXPECT_FALSE(Badge(shot));
    EXPECT_TRUE(MatchSprite(shot, 550, 155, 0, 240, 150, 32).Whole()) << "the plate alone";
  }
  EXPECT_EQ(testkit::ReadBytes(dir / "savedata"), bytes) << "the totals stay in memory";
}

TEST(Result, TheBadgeComesTheFrameAfterTheScoreReachesTheBest) {
  TempDir dir;
  auto bytes = testkit::DefaultSaveBytes();
  bytes[4 * 16] = 20;  // AT scores exactly 20 on frame 1
  testkit::WriteBytes(dir / "savedata", bytes);
  auto run = ScoreGame(dir, {"A", "T"}, {{"AT", "at"}}, "", {1, 2, 79}, 80);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  auto hit = testkit::Shot(run, ScoringPass(1));
  EXPECT_EQ(ScoreShown(hit), 20) << "the new score on the frame of the word";
  EXPECT_FALSE(Badge(hit)) << "the badge goes by the score the frame started with";
  EXPECT_TRUE(Badge(testkit::Shot(run, ScoringPass(2))));
  EXPECT_TRUE(Badge(testkit::Shot(run, ScoringPass(79))));
  auto save = testkit::ReadBytes(dir / "savedata");
  EXPECT_EQ(testkit::Int32At(save, 64), 20) << "a tie is stored again";
  EXPECT_EQ(testkit::Int32At(save, 24), 1);
}

}  // namespace

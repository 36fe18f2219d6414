// The scoring scan, driven frame by frame as the scoring scene drives it, against small
// dictionaries made by the test. Every lookup is recorded through SQLite's statement trace.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/dictionary.h"
#include "game/main.h"
#include "game/save.h"
#include "game/scoring.h"
#include "tests/core/kit_events.h"
#include "tests/support/game_run.h"

namespace {
namespace fs = std::filesystem;

// Giving effect slot s the id 900 + s lets EffectsPlayed map each logged sound-play line back to
// its slot.
constexpr int kEffectBase = 900;  // effect slot s plays as "sound-play 90s once"

// Narrows each UTF-16 unit to a char, stopping at the first zero unit. Only ASCII text survives
// this unchanged, and that is all these tests compare.
std::string Ascii(const char16_t* text) {
  std::string out;
  for (; *text != 0; ++text) out += static_cast<char>(*text);
  return out;
}

// One lookup as seen by the trace: the word taken from the statement and the test frame it ran in,
// so a test can check when each stretch was looked up, not only which.
struct Lookup {
  std::string word;
  int frame;
  bool operator==(const Lookup&) const = default;
};

class Scan : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx_ = std::make_unique<GameContext>();
    for (int slot = 0; slot < kEffectSlots; ++slot) ctx_->effects[slot] = kEffectBase + slot;
    ctx_->save = DefaultSaveRecord();
    // Every test starts in timed play on a 4 x 4 board with a score of 0, and changes mode and
    // size where it needs to.
    ctx_->status.mode = MODE_TIMED;
    ctx_->status.size = 4;
    ctx_->status.score = 0;
  }
  void TearDown() override {
    // Only tests that called Dictionary hold a handle to close.
    if (ctx_->database != nullptr) sqlite3_close(ctx_->database);
  }

  // The dictionary holds these words (each with a meaning of its own).
  void Dictionary(const std::vector<std::string>& words) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& w : words) rows.push_back({w, "meaning of " + w});
    testkit::MakeDictionary(dir_ / "quorvid.db", rows);
    ctx_->database = OpenDictionary();
    // SQLITE_TRACE_STMT fires as each statement starts on this handle, so every lookup the game
    // makes lands in lookups_ together with frame_ at that moment.
    sqlite3_trace_v2(ctx_->database, SQLITE_TRACE_STMT, &Scan::Trace, this);
  }
  static int Trace(unsigned, void* self, void* statement, void*) {
    auto* test = static_cast<Scan*>(self);
    // The expanded SQL has the bound word written in as a quoted literal, and the text between the
    // first two quotes is taken as the word. A statement without quotes is recorded whole. A null
    // result becomes an empty string, and the buffer goes back through sqlite3_free.
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    std::string text = sql ? sql : "";
    sqlite3_free(sql);
    const size_t open = text.find('\'');
    const size_t close = text.find('\'', open + 1);
    test->lookups_.push_back(
        {open == std::string::npos ? text : text.substr(open + 1, close - open - 1), test->frame_});
    // SQLite asks trace callbacks to return zero.
    return 0;
  }
  std::vector<std::string> LookedUp() const {
    std::vector<std::string> words;
    for (const auto& l : lookups_) words.push_back(l.word);
    return words;
  }

  // Rows of letters, '.' for an empty cell; the board's size is the number of rows.
  void Board(const std::vector<std::string>& rows) {
    // Every cell of the whole kBoardCells grid is cleared first, so letters from a larger board in
    // an earlier case cannot show through a smaller one. Letters are stored as 1 for A up to 26
    // for Z, with 0 meaning empty.
    ctx_->status.size = static_cast<int>(rows.size());
    for (int r = 0; r < kBoardCells; ++r)
      for (int c = 0; c < kBoardCells; ++c) ctx_->board[r][c] = {0, HIGHLIGHT_NONE};
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        if (rows[r][c] != '.') ctx_->board[r][c].letter = rows[r][c] - 'A' + 1;
  }

  // The scene's entry frame: the scan is reset and the frame yields 0.
  void Enter() {
    // ResetScan runs with the counter the scene holds on its entry frame. The counter is then set
    // to 1, which is the entry frame's yield of 0 plus one.
    ctx_->sceneFrame = SCENE_ENTRY_RETURN + 1;
    ResetScan(*ctx_);
    ctx_->sceneFrame = 0 + 1;
    frame_ = 0;
  }
  // One ordinary frame; true when the results view is due in it.
  bool Frame() {
    ++frame_;
    const bool due = ScanStep(*ctx_) == ScanView::kResults;
    // The hold counter runs from 1 to 30. ReleaseWordHold returns it below 30 and returns 0 at 30,
    // so frame f runs with counter (f - 1) % 30 + 1: frame 31 with 1, frame 60 with 30. A found
    // word's meaning stops the scan until the frame whose counter is 30 clears it.
    ctx_->sceneFrame = ReleaseWordHold(*ctx_) + 1;
    return due;
  }
  // Runs ordinary frames until the scan is done; the number of the frame that ended it.
  int RunToEnd() {
    while (ctx_->scan.direction != SCAN_DONE && frame_ < 10000) Frame();
    // frame_ is capped at 10000, so a scan that never reaches SCAN_DONE cannot hang the test.
    return frame_;
  }
  // Runs on until the results view is due; the number of that frame.
  int RunToResults() {
    // Stepping goes on past SCAN_DONE, because the results view can be due only after a hold has
    // ended.
    while (!Frame() && frame_ < 10000) {
    }
    return frame_;
  }

  // Effect plays logged since the mark, as slot numbers.
  std::vector<int> EffectsPlayed(const corekit::EventLog& log) const {
    std::vector<int> slots;
    // Each log line is matched against every slot's exact text, and lines for other sounds or
    // actions are ignored.
    for (const auto& line : log.Since()) {
      for (int slot = 0; slot < kEffectSlots; ++slot)
        if (line == "sound-play " + std::to_string(kEffectBase + slot) + " once")
          slots.push_back(slot);
    }
    return slots;
  }

  static std::vector<int> Highlighted(const FoundWord& record) {
    std::vector<int> cells;
    // Highlights use a fixed 6-wide grid of 36 cells, index row * 6 + column, whatever the board's
    // size. Any value other than word or none, such as a cursor, fails the test.
    for (int i = 0; i < 36; ++i) {
      if (record.highlights[i] == HIGHLIGHT_WORD) {
        cells.push_back(i);
      } else {
        EXPECT_EQ(record.highlights[i], HIGHLIGHT_NONE) << "cell " << i;
      }
    }
    return cells;
  }

  testkit::WorkDir dir_;
  std::unique_ptr<GameContext> ctx_;
  std::vector<Lookup> lookups_;
  int frame_ = 0;
};

TEST_F(Scan, CatsRowLooksUpSixStretchesAndScoresWithTheCombo) {
  Dictionary({"CAT", "CATS", "AT"});
  Board({"CATS", "....", "....", "...."});
  ctx_->save.totalWordsFound = 40;
  ctx_->save.bestCombo = 0;
  ctx_->board[2][1].highlight = HIGHLIGHT_CURSOR;  // as play leaves the cursor cell
  corekit::EventLog log;
  Enter();

  // Score after each frame of a hit: the hold of each ends at the 30-frame boundary.
  Frame();  // CA, a miss
  EXPECT_EQ(ctx_->board[2][1].highlight, HIGHLIGHT_NONE) << "every step clears the board";
  // CAT is hit with counter 2, and its meaning holds the scan until frame 30 clears it, so CATS
  // cannot be examined before frame 31.
  Frame();  // CAT on frame 2, held to frame 30
  // The score is 3 letters x combo 1 x 10.
  EXPECT_EQ(ctx_->status.score, 30);
  EXPECT_EQ(Ascii(ctx_->scan.candidateMeaning), "meaning of CAT");
  const int end = RunToEnd();
  // A row of four has six stretches, so a 4 x 4 board has 24 row and 24 column candidates. Because
  // of the holds, row 0's six candidates took frames 1 to 92.
  EXPECT_EQ(end, 134) << "CATS on 31, AT on 61, then 43 candidates one a frame";

  const std::vector<Lookup> expected = {{"CA", 1},  {"CAT", 2},  {"CATS", 31},
                                        {"AT", 61}, {"ATS", 91}, {"TS", 92}};
  EXPECT_EQ(lookups_, expected) << "the other 42 candidates are passed over";
  // 170 = CAT 3 x 1 x 10 + CATS 4 x 2 x 10 + AT 2 x 3 x 10, with the combo growing at each
  // consecutive hit.
  EXPECT_EQ(ctx_->status.score, 170);
  EXPECT_EQ(ctx_->scan.foundCount, 3);
  EXPECT_EQ(ctx_->scan.combo, 0) << "ATS and TS missed";
  EXPECT_EQ(ctx_->save.totalWordsFound, 43);
  // The totals are added into the save record: 40 + 3 words, and the best combo raised from 0 to
  // the 3 reached.
  EXPECT_EQ(ctx_->save.bestCombo, 3);

  const struct {
    const char* word;
    std::vector<int> cells;
  } found[] = {{"CAT", {0, 1, 2}}, {"CATS", {0, 1, 2, 3}}, {"AT", {1, 2}}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(found[i].word);
    EXPECT_EQ(Ascii(ctx_->foundWords[i].wordText), found[i].word);
    EXPECT_EQ(Ascii(ctx_->foundWords[i].meaningText), std::string("meaning of ") + found[i].word);
    EXPECT_EQ(Highlighted(ctx_->foundWords[i]), found[i].cells);
  }
  EXPECT_EQ(EffectsPlayed(log),
            (std::vector<int>{SE_WORD_FOUND, SE_WORD_FOUND, SE_WORD_FOUND, SE_SCORING_DONE}));
  // The last hold ended long before frame 134, so the results view is due on the very next frame
  // and starts at page 0.
  EXPECT_EQ(RunToResults(), 135);
  EXPECT_EQ(ctx_->resultPage, 0);
}

TEST_F(Scan, AStretchWithAnEmptyCellIsBuiltToTheGapAndPassedOver) {
  Dictionary({});
  Board({"CA.S", "....", "....", "...."});
  Enter();
  const struct {
    std::string candidate;
    std::vector<int> cells;
  } steps[] = {
      {"CA", {0, 1}},  // looked up: a miss
      {"CA", {0, 1}},  // (0, 2) stops at the gap
      {"CA", {0, 1}},  // (0, 3)
      {"A", {1}},      // (1, 2)
      {"A", {1}},      // (1, 3)
      {"", {}},        // (2, 3) starts on the gap
  };
  for (const auto& step : steps) {
    Frame();
    SCOPED_TRACE(frame_);
    EXPECT_EQ(Ascii(ctx_->scan.candidate), step.candidate);
    // While no word has been found, record zero carries the highlights of the stretch being
    // examined, up to the gap.
    EXPECT_EQ(Highlighted(ctx_->foundWords[0]), step.cells);
  }
  EXPECT_EQ(LookedUp(), std::vector<std::string>{"CA"});
  // With no hit there is no hold, so the 48 candidates take exactly 48 frames.
  EXPECT_EQ(RunToEnd(), 48);
  EXPECT_EQ(LookedUp(), std::vector<std::string>{"CA"});
}

TEST_F(Scan, TheComboRunsAcrossRowsAndIntoTheColumnsAndOnlyAMissEndsIt) {
  Dictionary({"CA", "AT"});
  // CA and AT in the rows, and again down columns 0 and 1; every other stretch has a gap.
  Board({"CA.S", "AT..", "....", "...."});
  Enter();
  RunToEnd();
  EXPECT_EQ(LookedUp(), (std::vector<std::string>{"CA", "AT", "CA", "AT"}));
  EXPECT_EQ(ctx_->scan.foundCount, 4);
  EXPECT_EQ(ctx_->scan.combo, 4) << "passed-over stretches never reset the combo";
  // Each hit scores letters x combo x 10, with the combo at 1, 2, 3 and then 4.
  EXPECT_EQ(ctx_->status.score, 2 * 10 + 2 * 20 + 2 * 30 + 2 * 40);
  EXPECT_EQ(ctx_->save.bestCombo, 4);
  // The column hits show the 6-wide indexing: going down column 0 moves from cell 0 to cell 6.
  EXPECT_EQ(Highlighted(ctx_->foundWords[2]), (std::vector<int>{0, 6})) << "CA down column 0";
  EXPECT_EQ(Highlighted(ctx_->foundWords[3]), (std::vector<int>{1, 7})) << "AT down column 1";
}

TEST_F(Scan, TheSameWordTwiceInOneRowIsRecordedSoundedAndScoredEachTime) {
  Dictionary({"AT"});
  Board({"ATAT", "....", "....", "...."});
  corekit::EventLog log;
  Enter();
  RunToEnd();
  // The second AT is the stretch starting at column 2. Each occurrence gets its own record and
  // cells, so a repeated word is not folded into one.
  EXPECT_EQ(LookedUp(), (std::vector<std::string>{"AT", "ATA", "ATAT", "TA", "TAT", "AT"}));
  ASSERT_EQ(ctx_->scan.foundCount, 2);
  EXPECT_EQ(Ascii(ctx_->foundWords[0].wordText), "AT");
  EXPECT_EQ(Ascii(ctx_->foundWords[1].wordText), "AT");
  EXPECT_EQ(Highlighted(ctx_->foundWords[0]), (std::vector<int>{0, 1}));
  EXPECT_EQ(Highlighted(ctx_->foundWords[1]), (std::vector<int>{2, 3}));
  EXPECT_EQ(ctx_->status.score, 20 + 20) << "the misses between them reset the combo";
  EXPECT_EQ(EffectsPlayed(log), (std::vector<int>{SE_WORD_FOUND, SE_WORD_FOUND, SE_SCORING_DONE}));
}

TEST_F(Scan, AnEmptyBoardEndsOnTheLastCandidateFrameWithoutALookup) {
  // An n x n board has n(n-1)/2 stretches per line and 2n lines, which makes n²(n-1) candidates:
  // 48, 100 and 180 frames for sizes 4, 5 and 6 when nothing holds.
  const struct {
    int size, mode, storedBest;
    int endFrame;
    bool written;
  } cases[] = {
      {4, MODE_TIMED, 0, 48, true},    {5, MODE_TIMED, 0, 100, true},
      {6, MODE_UNTIMED, 0, 180, true}, {6, MODE_TIMED, 5, 180, false},
      {4, MODE_UNTIMED, 1, 48, false},
  };
  Dictionary({"AT"});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " mode " << c.mode);
    // The file is removed for each case, so FileExists reflects only this case's write. A score of
    // 0 is written when it ties a stored best of 0, but not when the stored best is higher.
    fs::remove("savedata");
    lookups_.clear();
    Board(std::vector<std::string>(static_cast<size_t>(c.size), std::string(c.size, '.')));
    ctx_->status.mode = c.mode;
    ctx_->status.score = 0;
    ctx_->save.bestScores[c.mode][c.size] = c.storedBest;
    // A leftover page of 7 shows that the results view resets it to 0.
    ctx_->resultPage = 7;
    corekit::EventLog log;
    Enter();
    EXPECT_EQ(RunToEnd(), c.endFrame);
    EXPECT_EQ(RunToResults(), c.endFrame + 1);
    EXPECT_TRUE(lookups_.empty());
    EXPECT_EQ(EffectsPlayed(log), std::vector<int>{SE_SCORING_DONE});
    EXPECT_EQ(ctx_->status.score, 0);
    EXPECT_EQ(ctx_->resultPage, 0);
    EXPECT_EQ(testkit::FileExists("savedata"), c.written);
    if (c.written) {
      // Offset 4 x (12 + 8 x mode + size) is the slot of bestScores[mode][size] in the file.
      EXPECT_EQ(testkit::Int32At(testkit::ReadBytes("savedata"), 4 * (12 + 8 * c.mode + c.size)),
                0);
    }
  }
}

TEST_F(Scan, AHitOnCounter30HoldsNothingAndOneOnCounter1Holds29Frames) {
  Dictionary({"AT"});
  const struct {
    std::vector<std::string> board;
    int hitFrame, endFrame;
  } cases[] = {
      // Candidate 30 is column 0, rows 2 to 3; candidate 31 is column 1, rows 0 to 1.
      {{"....", "....", "A...", "T..."}, 30, 48},
      {{".A..", ".T..", "....", "...."}, 31, 48 + 29},
  };
  // The 24 row candidates come first, so column 0's six stretches are candidates 25 to 30, and
  // column 1's first, rows 0 to 1, is candidate 31.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hitFrame);
    lookups_.clear();
    Board(c.board);
    ctx_->status.score = 0;
    Enter();
    // On frame 30 the counter is 30, so the same frame clears the meaning and nothing is delayed.
    // On frame 31 the counter is 1, and the meaning holds the scan through frame 60, adding 29
    // frames.
    EXPECT_EQ(RunToEnd(), c.endFrame);
    EXPECT_EQ(lookups_, (std::vector<Lookup>{{"AT", c.hitFrame}}));
    EXPECT_EQ(ctx_->status.score, 20);
  }
}

TEST_F(Scan, AHeldWordStopsTheScanUntilTheBoundary) {
  Dictionary({"AT"});
  Board({".A..", ".T..", "....", "...."});
  Enter();
  while (frame_ < 31) Frame();  // the hit, on a frame whose counter is 1
  // A copy of the scan state at the hit, used to show that frames 32 to 60 leave its position
  // alone.
  const ScanState held = ctx_->scan;
  for (int f = 32; f <= 60; ++f) {
    EXPECT_FALSE(Frame());
    EXPECT_EQ(ctx_->scan.end, held.end) << "frame " << f;
    EXPECT_EQ(ctx_->scan.y, held.y) << "frame " << f;
    EXPECT_EQ(Ascii(ctx_->scan.candidate), "AT") << "frame " << f;
    // Frame 60 runs with counter 30, so its ReleaseWordHold clears the meaning at the end of that
    // frame.
    EXPECT_EQ(Ascii(ctx_->scan.candidateMeaning), f < 60 ? "meaning of AT" : "") << "frame " << f;
  }
  Frame();
  EXPECT_NE(ctx_->scan.end, held.end) << "frame 61 examines the next candidate";
}

TEST_F(Scan, AHitOnTheLastRowCandidateTurnsToTheColumnsInTheSameFrame) {
  Dictionary({"AT"});
  // The stretch at columns 2 to 3 of row 3 is the 24th and last row candidate, hit on frame 24
  // with counter 24.
  Board({"....", "....", "....", "..AT"});
  Enter();
  while (frame_ < 24) Frame();
  ASSERT_EQ(ctx_->scan.foundCount, 1);
  EXPECT_EQ(ctx_->scan.direction, SCAN_COLUMNS);
  EXPECT_EQ(ctx_->scan.x, 0);
  EXPECT_EQ(ctx_->scan.y, 0);
  EXPECT_EQ(ctx_->scan.end, 1);
  EXPECT_EQ(Ascii(ctx_->scan.candidateMeaning), "meaning of AT");
  // Frames 25 to 30 are held, and the 24 column candidates then take frames 31 to 54.
  EXPECT_EQ(RunToEnd(), 24 + 6 + 24) << "the columns start after the hold";
  EXPECT_EQ(ctx_->status.score, 20);
}

TEST_F(Scan, AHitOnTheVeryLastCandidateIsScoredAndEndsTheScanInItsFrame) {
  Dictionary({"AT"});
  // Column 3, rows 2 to 3, is the 48th and final candidate. A stored best of 20 equals the score,
  // so the tie makes the scan write the file.
  Board({"....", "....", "...A", "...T"});
  ctx_->save.bestScores[MODE_TIMED][4] = 20;
  corekit::EventLog log;
  Enter();
  EXPECT_EQ(RunToEnd(), 48);
  EXPECT_EQ(lookups_, (std::vector<Lookup>{{"AT", 48}}));
  EXPECT_EQ(ctx_->status.score, 20);
  EXPECT_EQ(ctx_->scan.foundCount, 1);
  EXPECT_EQ(EffectsPlayed(log), (std::vector<int>{SE_WORD_FOUND, SE_SCORING_DONE}));
  EXPECT_TRUE(testkit::FileExists("savedata")) << "20 ties the stored best";
  // Frame 48 counts 18: the meaning stays until frame 60, and the view is due on 61.
  EXPECT_EQ(RunToResults(), 61);
  EXPECT_EQ(Ascii(ctx_->scan.candidateMeaning), "");
}

TEST_F(Scan, NoWordFoundLeavesTheLastCandidatesHighlightsInRecordZero) {
  Dictionary({});
  Board({"....", "....", "...X", "...Y"});
  Enter();
  // With no hit, record zero keeps the highlights set for the last stretch examined, column 3 from
  // row 2 to row 3, but no word or meaning text.
  RunToEnd();
  EXPECT_EQ(Ascii(ctx_->foundWords[0].wordText), "");
  EXPECT_EQ(Ascii(ctx_->foundWords[0].meaningText), "");
  EXPECT_EQ(Highlighted(ctx_->foundWords[0]), (std::vector<int>{2 * 6 + 3, 3 * 6 + 3}));
}

TEST_F(Scan, TheBestIsStoredAndWrittenWhenReachedTiesIncluded) {
  const struct {
    int mode, storedBest;
    bool written;
    int bestAfter;
  } cases[] = {
      {MODE_TIMED, 169, true, 170},      {MODE_TIMED, 170, true, 170},
      {MODE_TIMED, 171, false, 171},     {MODE_UNTIMED, 0, true, 170},
      {MODE_UNTIMED, 5000, false, 5000},
  };
  Dictionary({"CAT", "CATS", "AT"});
  // CATS on row 0 always scores 170. Stored bests at or below it are replaced and written, while
  // higher ones stay and nothing is written.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " best " << c.storedBest);
    // Each case starts from the default record with no file, so the totals written are only this
    // run's 3 words and best combo of 3.
    fs::remove("savedata");
    ctx_->save = DefaultSaveRecord();
    ctx_->save.bestScores[c.mode][4] = c.storedBest;
    ctx_->status.mode = c.mode;
    ctx_->status.score = 0;
    Board({"CATS", "....", "....", "...."});
    Enter();
    RunToEnd();
    EXPECT_EQ(ctx_->status.score, 170);
    EXPECT_EQ(ctx_->save.bestScores[c.mode][4], c.bestAfter);
    EXPECT_EQ(ctx_->save.bestScores[1 - c.mode][4], 0) << "the other mode is untouched";
    ASSERT_EQ(testkit::FileExists("savedata"), c.written);
    if (!c.written) continue;
    auto bytes = testkit::ReadBytes("savedata");
    ASSERT_EQ(bytes.size(), 128u);
    EXPECT_EQ(testkit::Int32At(bytes, 4 * (12 + 8 * c.mode + 4)), 170);
    EXPECT_EQ(testkit::Int32At(bytes, 4 * 6), 3) << "the totals go with it";
    EXPECT_EQ(testkit::Int32At(bytes, 4 * 7), 3);
  }
}

// Without a handle the scan finds nothing and, with no holds, ends on frame 48.
TEST_F(Scan, ADictionaryThatIsNotOpenMissesEverythingAndTheScanRunsToItsEnd) {
  Board({"CATS", "ATOM", "TOME", "SMEW"});
  ctx_->database = nullptr;
  Enter();
  EXPECT_EQ(RunToEnd(), 48);
  EXPECT_EQ(ctx_->scan.foundCount, 0);
  EXPECT_EQ(ctx_->scan.combo, 0);
  EXPECT_EQ(ctx_->status.score, 0);
}

TEST_F(Scan, ResetClearsTheScanAndTheTableButNotTheBoardScoreOrPage) {
  // Each field is set to a value that differs from its reset value, so every check proves that
  // ResetScan wrote it. The whole foundWords table, down to the last record's last cell and the
  // last meaning unit, must become zero bytes.
  ctx_->scan.direction = SCAN_DONE;
  ctx_->scan.foundCount = 9;
  ctx_->scan.combo = 4;
  ctx_->scan.candidate[0] = u'Q';
  ctx_->scan.candidateMeaning[5] = u'q';
  ctx_->foundWords[199].highlights[35] = HIGHLIGHT_WORD;
  ctx_->foundWords[0].meaningText[2047] = u'x';
  ctx_->board[1][1].highlight = HIGHLIGHT_CURSOR;
  ctx_->status.score = 55;
  ctx_->resultPage = 3;
  ResetScan(*ctx_);
  const ScanState& s = ctx_->scan;
  EXPECT_EQ(s.direction, SCAN_ROWS);
  EXPECT_EQ(s.x, 0);
  EXPECT_EQ(s.y, 0);
  EXPECT_EQ(s.end, 1);
  EXPECT_EQ(s.foundCount, 0);
  EXPECT_EQ(s.combo, 0);
  for (char16_t unit : s.candidate) EXPECT_EQ(unit, 0);
  for (char16_t unit : s.candidateMeaning) ASSERT_EQ(unit, 0);
  const auto* bytes = reinterpret_cast<const unsigned char*>(ctx_->foundWords);
  for (size_t i = 0; i < sizeof ctx_->foundWords; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
  EXPECT_EQ(ctx_->board[1][1].highlight, HIGHLIGHT_CURSOR);
  EXPECT_EQ(ctx_->status.score, 55);
  EXPECT_EQ(ctx_->resultPage, 3);
}

TEST_F(Scan, ReleaseWordHoldYieldsTheCounterAndRestartsItAt30) {
  const struct {
    int t, yields;
    bool cleared;
  } cases[] = {{1, 1, false}, {17, 17, false}, {29, 29, false}, {30, 0, true}, {31, 0, true}};
  // Counters below 30 pass through and keep the meaning. Counters of 30 and above yield 0 and
  // clear it, which is what makes the next frame start again at 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    ctx_->scan.candidateMeaning[0] = u'm';
    ctx_->sceneFrame = c.t;
    EXPECT_EQ(ReleaseWordHold(*ctx_), c.yields);
    EXPECT_EQ(ctx_->scan.candidateMeaning[0] == 0, c.cleared);
  }
}

TEST_F(Scan, EveryLetterIsLookedUpAsItsAsciiCapital) {
  Dictionary({});
  // Letters A to Z fill the first 26 cells of a 6 x 6 board. Finding every full row and the column
  // stretches AGMSY and FLRX among the lookups shows that each letter code from 1 to 26 is looked
  // up as its capital.
  Board({"ABCDEF", "GHIJKL", "MNOPQR", "STUVWX", "YZ....", "......"});
  Enter();
  RunToEnd();
  const std::vector<std::string> words = LookedUp();
  for (const char* stretch : {"ABCDEF", "GHIJKL", "MNOPQR", "STUVWX", "YZ", "AGMSY", "FLRX"})
    EXPECT_NE(std::find(words.begin(), words.end(), stretch), words.end()) << stretch;
}

}  // namespace

// The start-up and the frame loop, run as the real program on the headless backend.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/game_run.h"

namespace {
using testkit::EventsWith;
using testkit::FileExists;
using testkit::PassOf;
using testkit::RunGame;
using testkit::RunOptions;

// Adds up, pass by pass from firstPass to lastPass, the milliseconds that the sleep events give as
// their last field. Index i stands for pass firstPass + i, and a pass that never slept stays 0.
// Events outside the range are dropped.
std::vector<int> Sleeps(const testkit::GameRun& run, int firstPass, int lastPass) {
  std::vector<int> sleeps(static_cast<size_t>(lastPass - firstPass + 1), 0);
  for (const auto& line : EventsWith(run, "sleep ")) {
    int pass = PassOf(line);
    if (pass >= firstPass && pass <= lastPass)
      sleeps[static_cast<size_t>(pass - firstPass)] += std::stoi(line.substr(line.rfind(' ') + 1));
  }
  return sleeps;
}

// The due offsets of a block's frames are floor(1000 k / 30): 33, 66, 100, 133, ...
std::vector<int> BlockSchedule() {
  std::vector<int> steps;
  // Each step is the difference between two floor offsets, so the thirty steps sum to exactly
  // 1000: k = 1 gives 33 - 0 = 33, k = 2 gives 66 - 33 = 33, and k = 3 gives 100 - 66 = 34.
  for (int k = 1; k <= 30; ++k) steps.push_back(1000 * k / 30 - 1000 * (k - 1) / 30);
  return steps;
}

// An init the kit fails must end with 255 before the start-up creates the save file or the
// dictionary.
TEST(FrameLoop, AFailedKitInitExitsWith255AndTouchesNoFile) {
  testkit::TempDir dir;
  RunOptions options;
  options.env["KIT_FAIL"] = "init";
  auto run = RunGame(dir.path(), options);
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_FALSE(FileExists(dir / "savedata"));
  EXPECT_FALSE(FileExists(dir / "quorvid.db"));
}

TEST(FrameLoop, AFailingFirstFlipEndsBeforeAnyFrameAfterTheStartUp) {
  testkit::TempDir dir;
  // The open error that is logged proves the start-up got as far as the dictionary before the
  // first flip failed.
  std::filesystem::create_directory(dir / "quorvid.db");  // a dictionary whose open says so
  RunOptions options;
  options.env["KIT_FAIL"] = "flip:1";
  auto run = RunGame(dir.path(), options);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(testkit::ReadBytes(dir / "savedata"), testkit::DefaultSaveBytes());
  EXPECT_EQ(EventsWith(run, "debug SQLITE_OPEN_ERROR").size(), 1u) << "the dictionary was opened";
  // Every event is logged at pass 0, so no pass of the frame loop ran.
  for (const auto& line : run.events) EXPECT_EQ(PassOf(line), 0) << line;
}

TEST(FrameLoop, TheWindowOpensTitledAndWindowedByDefault) {
  testkit::TempDir dir;
  RunOptions options;
  options.closeAtPass = 3;
  auto run = RunGame(dir.path(), options);
  EXPECT_EQ(run.exitCode, 0);
  auto titles = EventsWith(run, "title ");
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0], "0 title ヌルモ -ポルケリ-");
  auto modes = EventsWith(run, "window ");
  ASSERT_EQ(modes.size(), 2u);
  // The mode is logged twice at start, and with no save file both entries are windowed.
  EXPECT_EQ(modes[0], "0 window windowed");
  EXPECT_EQ(modes[1], "0 window windowed");
}

TEST(FrameLoop, OnlyAFullScreenFlagOfOneSwitchesToFullScreen) {
  for (int flag : {0, 1, 2, -1}) {
    SCOPED_TRACE(flag);
    testkit::TempDir dir;
    auto bytes = testkit::DefaultSaveBytes();
    // Stores the flag little-endian in bytes 40 to 43, so -1 gives four 0xFF bytes and 2 gives 02
    // 00 00 00. Only 1 may select full screen.
    for (int i = 0; i < 4; ++i) bytes[40 + i] = static_cast<unsigned char>(flag >> (8 * i));
    testkit::WriteBytes(dir / "savedata", bytes);
    RunOptions options;
    options.closeAtPass = 2;
    auto run = RunGame(dir.path(), options);
    auto modes = EventsWith(run, "window ");
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[1], flag == 1 ? "0 window fullscreen" : "0 window windowed");
    EXPECT_EQ(testkit::ReadBytes(dir / "savedata"), bytes) << "loading writes nothing";
  }
}

TEST(FrameLoop, PacingSleepsToEachFramesDueTimeAndEveryBlockStartsAfresh) {
  testkit::TempDir dir;
  RunOptions options;
  // With zero refresh, block b covers passes 1 + 30b to 30 + 30b, and each block must repeat the
  // schedule from its start.
  options.env["KIT_REFRESH_HZ"] = "0";  // flips take no time: the pacing alone sets the clock
  options.closeAtPass = 91;
  auto run = RunGame(dir.path(), options);
  EXPECT_EQ(run.exitCode, 0);
  auto schedule = BlockSchedule();
  for (int block = 0; block < 3; ++block)
    EXPECT_EQ(Sleeps(run, 1 + 30 * block, 30 + 30 * block), schedule) << "block " << block;
}

TEST(FrameLoop, LateFramesDoNotSleep) {
  testkit::TempDir dir;
  RunOptions options;
  // Each pass takes about 100 ms against a budget of about 33 ms, so nothing is left to wait for.
  options.env["KIT_REFRESH_HZ"] = "20";  // two flips of 50 ms: every frame is late
  options.closeAtPass = 61;
  auto run = RunGame(dir.path(), options);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(EventsWith(run, "sleep ").empty());
}

TEST(FrameLoop, AtSixtyHertzTheFlipsTakeMostOfEachFrame) {
  testkit::TempDir dir;
  RunOptions options;
  options.closeAtPass = 61;
  auto run = RunGame(dir.path(), options);
  auto sleeps = Sleeps(run, 1, 60);
  int total = 0;
  for (int s : sleeps) {
    EXPECT_LT(s, 34);
    total += s;
  }
  // Two 60 Hz flips a pass, 33.3 ms, leave almost nothing for the pacing to wait.
  EXPECT_LT(total, 60 * 17);
}

TEST(FrameLoop, NoWaitExceedsOneBlockWhereTheClockWraps) {
  testkit::TempDir dir;
  RunOptions options;
  options.env["KIT_REFRESH_HZ"] = "0";
  // The clock starts 500 ms before the largest int32 value, so it wraps about fifteen passes into
  // the first block. No sleep may leap to a huge value, and the four blocks must each still follow
  // the schedule.
  options.env["KIT_CLOCK_START"] = std::to_string(2147483647 - 500);
  options.closeAtPass = 121;
  auto run = RunGame(dir.path(), options);
  EXPECT_EQ(run.exitCode, 0);
  auto sleeps = Sleeps(run, 1, 120);
  auto schedule = BlockSchedule();
  for (size_t i = 0; i < sleeps.size(); ++i) {
    EXPECT_LE(sleeps[i], 1000) << "pass " << i + 1;
    EXPECT_EQ(sleeps[i], schedule[i % 30]) << "pass " << i + 1;
  }
}

TEST(FrameLoop, ClosingTheWindowEndsTheLoopAtTheNextPassWithNothingSaved) {
  testkit::TempDir dir;
  auto bytes = testkit::DefaultSaveBytes();
  bytes[24] = 5;  // words found, as a later write would change it
  testkit::WriteBytes(dir / "savedata", bytes);
  RunOptions options;
  options.closeAtPass = 40;
  auto run = RunGame(dir.path(), options);
  EXPECT_EQ(run.exitCode, 0);
  // The close arrives at pass 40, so no event may carry pass 40 or later. The save file must keep
  // the non-default byte that was put there.
  for (const auto& line : run.events) EXPECT_LT(PassOf(line), 40) << line;
  EXPECT_EQ(testkit::ReadBytes(dir / "savedata"), bytes);
}

TEST(FrameLoop, AFailingClearEndsTheLoopWithExitCodeZero) {
  testkit::TempDir dir;
  RunOptions options;
  options.env["KIT_FAIL"] = "clear:5";
  options.env["KIT_REFRESH_HZ"] = "0";  // every pass then sleeps, which marks it
  auto run = RunGame(dir.path(), options);
  EXPECT_EQ(run.exitCode, 0);
  for (const auto& line : run.events) EXPECT_LT(PassOf(line), 5) << line;
  auto sleeps = EventsWith(run, "sleep ");
  ASSERT_FALSE(sleeps.empty());
  // The clear fails at pass 5. Since every full pass sleeps, the last sleep coming at pass 4 shows
  // that pass 5 stopped before its pacing.
  EXPECT_EQ(PassOf(sleeps.back()), 4) << "passes 1 to 4 ran in full";
}

}  // namespace

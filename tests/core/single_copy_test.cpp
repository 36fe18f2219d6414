// One copy of the game per game folder, run as the real program on the headless backend: a
// second start where a copy runs ends at once and touches nothing there; in another folder,
// or once the running copy has been killed, the game starts as always.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/game_run.h"

namespace {
namespace fs = std::filesystem;
using testkit::EventsWith;
using testkit::PassOf;
using testkit::RunOptions;

constexpr int kExitAlreadyRunning = 3;

// Title -> menu -> settings, and LEFT on the music row (9 -> 8 in memory).
const std::string kOneLowerInTheSettings =
    "152 SPACE\n159 DOWN\n161 DOWN\n163 DOWN\n165 SPACE\n168 LEFT\n";
constexpr int kSettingsOpen = 170;

// The settings stay open until ESC saves at kSavePass, long after the second starts.
constexpr int kSavePass = 6000;
const std::string kWaitInTheSettings = kOneLowerInTheSettings + std::to_string(kSavePass) +
                                       " ESC\n" + std::to_string(kSavePass + 5) + " close";

// What a second start would do if it ran: music down twice (9 -> 7), saved with ESC.
const std::string kLowerTwiceAndSave = kOneLowerInTheSettings + "170 LEFT\n172 ESC\n180 close";

// The default record with another music level.
std::vector<unsigned char> SaveWithMusic(unsigned char level) {
  std::vector<unsigned char> bytes = testkit::DefaultSaveBytes();
  bytes[32] = level;
  return bytes;
}

// Everything in a folder as the game could have changed it: each name with its inode,
// size, times of change and bytes (links as their target).
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    struct stat file {};
    lstat(entry.path().c_str(), &file);
    std::string state =
        std::to_string(file.st_ino) + " " + std::to_string(file.st_size) + " " +
        std::to_string(file.st_mtim.tv_sec) + "." + std::to_string(file.st_mtim.tv_nsec) + " " +
        std::to_string(file.st_ctim.tv_sec) + "." + std::to_string(file.st_ctim.tv_nsec);
    if (S_ISREG(file.st_mode)) {
      const auto bytes = testkit::ReadBytes(entry.path().string());
      state += " " + std::string(bytes.begin(), bytes.end());
    } else if (S_ISLNK(file.st_mode)) {
      state += " -> " + fs::read_symlink(entry.path()).string();
    }
    out[entry.path().filename().string()] = state;
  }
  return out;
}

// Waits until a started game has logged a pass at or past `pass`.
void AwaitPass(const testkit::StartedGame& game, int pass) {
  for (int tries = 0; tries < 60000; ++tries) {
    const auto events = testkit::EventsSoFar(game);
    if (!events.empty() && PassOf(events.back()) >= pass) return;
    usleep(1000);
  }
  FAIL() << "the game never reached pass " << pass;
}

// True while the process runs (or stands stopped) and has not ended.
bool StillRuns(int pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == 0;
}

// Ends a started game that a failed check left behind, stopped or not.
struct EndedWithTheTest {
  int pid;
  ~EndedWithTheTest() {
    if (!StillRuns(pid)) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
};

// A run in a folder of its own: what a start logs when no other copy is about.
std::vector<std::string> SoloEvents(const RunOptions& options) {
  testkit::TempDir dir;
  return testkit::RunGame(dir.path(), options).events;
}

TEST(SingleCopy, ASecondStartWhereOneRunsEndsAndLeavesThatCopyAndItsFilesAlone) {
  testkit::TempDir home;
  const std::string folder = home / "game";
  fs::create_directory(folder);
  fs::create_directory_symlink(folder, home / "link to the game");
  fs::create_directory(folder + "/inside");
  testkit::TempDir elsewhere;

  testkit::TempDir firstControl;
  RunOptions first;
  first.script = kWaitInTheSettings;
  first.controlDir = firstControl.path();
  testkit::StartedGame running = testkit::StartGame(folder, first);
  const EndedWithTheTest ended{running.pid};
  ASSERT_NO_FATAL_FAILURE(AwaitPass(running, kSettingsOpen));
  // Stopped, the copy still runs and holds its folder; it only waits while the second
  // starts are tried, however slowly they go.
  ASSERT_EQ(kill(running.pid, SIGSTOP), 0);
  ASSERT_LT(PassOf(testkit::EventsSoFar(running).back()), kSavePass) << "the copy ran ahead";

  // The claim is no file: the folder holds the game's own files only.
  for (const auto& [name, state] : Snapshot(folder))
    EXPECT_TRUE(name == "Assets" || name == "savedata" || name == "quorvid.db" || name == "inside")
        << name;

  RunOptions second;
  second.script = kLowerTwiceAndSave;
  const std::vector<std::string> solo = SoloEvents(second);
  const std::string shown = fs::canonical(folder).string();
  struct Case {
    std::string where;
    bool refused;
  };
  const Case cases[] = {
      {folder, true},
      {home / "link to the game", true},
      {folder + "/inside", false},
      {elsewhere.path(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const auto before = Snapshot(folder);
    testkit::TempDir control;
    second.controlDir = control.path();
    const testkit::GameRun run = testkit::RunGame(c.where, second);
    if (c.refused) {
      EXPECT_EQ(run.exitCode, kExitAlreadyRunning);
      EXPECT_EQ(run.stderrText, "the game is already running in " + shown +
                                    "; close it before starting it again\n");
      const std::vector<std::string> told = {
          "0 window windowed", "0 title ヌルモ -ポルケリ-",
          "0 message-box The game is already running. Close it before starting it again."};
      EXPECT_EQ(run.events, told);
      EXPECT_EQ(Snapshot(folder), before);
    } else {
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.stderrText, "");
      EXPECT_EQ(run.events, solo);
      EXPECT_EQ(testkit::ReadBytes(c.where + "/savedata"), SaveWithMusic(7));
    }
    EXPECT_TRUE(StillRuns(running.pid));
  }

  // The copy that runs goes on to the end of its script, and its save lands.
  ASSERT_EQ(kill(running.pid, SIGCONT), 0);
  const testkit::GameRun run = testkit::FinishGame(running);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.stderrText, "");
  EXPECT_EQ(EventsWith(run, "message-box").size(), 0u);
  EXPECT_EQ(testkit::ReadBytes(folder + "/savedata"), SaveWithMusic(8));
}

// The claim goes with the process: a copy killed without a chance to clean up leaves
// nothing that holds the next start back.
TEST(SingleCopy, AStartAfterTheRunningCopyWasKilledRunsAsAlways) {
  testkit::TempDir dir;
  testkit::TempDir control;
  RunOptions first;
  first.controlDir = control.path();
  testkit::StartedGame running = testkit::StartGame(dir.path(), first);
  const EndedWithTheTest ended{running.pid};
  ASSERT_NO_FATAL_FAILURE(AwaitPass(running, 31));
  ASSERT_EQ(kill(running.pid, SIGKILL), 0);
  EXPECT_EQ(testkit::FinishGame(running).exitCode, 128 + SIGKILL);

  RunOptions next;
  next.script = kLowerTwiceAndSave;
  const testkit::GameRun run = testkit::RunGame(dir.path(), next);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.stderrText, "");
  EXPECT_EQ(run.events, SoloEvents(next));
  EXPECT_EQ(testkit::ReadBytes(dir / "savedata"), SaveWithMusic(7));
}

}  // namespace

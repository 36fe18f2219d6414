// The real game in a folder whose dictionary, pictures and sounds are FIFOs: it starts and
// runs as it would without those files, each load failing at once instead of waiting for a
// writer that never comes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/game_run.h"

namespace {
namespace fs = std::filesystem;
using testkit::EventsWith;
using testkit::HandleLoaded;

// True once the game has ended; it stays there to be waited for.
bool Ended(int pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

TEST(FifoFiles, NoLoadHoldsUpTheGame) {
  testkit::TempDir dir;
  for (const char* folder : {"Assets/Image", "Assets/Music", "Assets/Voice"})
    fs::create_directories(dir / folder);
  // What the logo and the title load, and the dictionary.
  for (const char* name : {"quorvid.db", "Assets/Image/Tolvane.png", "Assets/Image/Title.png",
                           "Assets/Music/0.mp3", "Assets/Music/1.mp3", "Assets/Voice/10_1.wav"})
    ASSERT_EQ(mkfifo((dir / name).c_str(), 0644), 0) << name;
  testkit::RunOptions options;
  options.linkAssets = false;
  options.script = "2 SPACE";  // the logo skipped: the title enters at pass 48
  options.closeAtPass = 60;
  const testkit::StartedGame game = testkit::StartGame(dir.path(), options);
  // A game still waiting after a minute is killed, so that the test fails rather than hangs.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!Ended(game.pid) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (!Ended(game.pid)) kill(game.pid, SIGKILL);
  const testkit::GameRun run = testkit::FinishGame(game);

  ASSERT_EQ(run.exitCode, 0) << "137: held up by a FIFO";
  EXPECT_EQ(HandleLoaded(run, "graph-load", "Tolvane.png"), -1);
  EXPECT_EQ(HandleLoaded(run, "graph-load", "Title.png"), -1);
  for (const char* sound : {"0.mp3", "1.mp3", "10_1.wav"})
    EXPECT_EQ(HandleLoaded(run, "sound-load", sound), -1) << sound;
  EXPECT_EQ(EventsWith(run, "debug SQLITE_OPEN_ERROR").size(), 1u);
  for (const char* name : {"quorvid.db", "Assets/Image/Title.png", "Assets/Music/0.mp3"})
    EXPECT_TRUE(fs::is_fifo(dir / name)) << name << " is left as it was";
}

}  // namespace

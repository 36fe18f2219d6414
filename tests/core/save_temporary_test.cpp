// The writer's temporaries: every write has its own, so writers at once never hand a reader
// anything but a whole record; what a write removes is only a file left by a killed write,
// named as this game names its temporaries, and never one a living writer holds.
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>

#include "tests/core/save_fixture.h"

namespace {
using savetest::BytesOf;
using savetest::InodeOf;
using savetest::Pattern;
using savetest::SaveFileTest;
using testkit::ReadBytes;
using testkit::WriteBytes;
namespace fs = std::filesystem;

SaveRecord Filled(unsigned byte) {
  SaveRecord save;
  for (int slot = 0; slot < kSaveSlots; ++slot)
    SaveSlot(save, slot) = static_cast<std::int32_t>(byte * 0x01010101u);
  return save;
}

// A writer that is still writing: it holds its temporary's lock while it lives.
struct LiveTemporary {
  explicit LiveTemporary(const std::string& path) {
    WriteBytes(path, Pattern(60));
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(flock(fd, LOCK_EX), 0);
  }
  ~LiveTemporary() { close(fd); }
  int fd;
};

TEST_F(SaveFileTest, AWriteRemovesOnlyTemporariesThatKilledWritesLeft) {
  struct Case {
    const char* name;
    bool removed;
  };
  const Case cases[] = {
      {".savedata.4242.0123456789abcdef.tmp", true},   // of a killed write
      {".savedata.7.fedcba9876543210.tmp", true},
      {".savedata.tmp", true},                         // of an earlier build's killed write
      {".records.tmp", false},                         // the player's, beside their record
      {".savedata.4242.0123456789ABCDEF.tmp", false},  // not a name the game gives
      {".savedata.x.0123456789abcdef.tmp", false},
      {".savedata..0123456789abcdef.tmp", false},
      {".savedata.4242.0123456789abcde.tmp", false},
      {".savedata.4242.0123456789abcdef.tmp.old", false},
      {"savedata.4242.0123456789abcdef.tmp", false},
      {".savedata.4242.0123456789abcdef", false},
  };
  WriteBytes("records", Pattern(128));
  fs::create_symlink("records", "savedata");
  for (const Case& c : cases) WriteBytes(c.name, Pattern(40, 0x30));
  // Named as ours, but no plain file, or held by a writer that lives.
  const std::string live = ".savedata.99.00000000000000ff.tmp";
  LiveTemporary holder(live);
  const ino_t liveInode = InodeOf(live);
  fs::create_directory(".savedata.1.0000000000000001.tmp");
  fs::create_symlink("records", ".savedata.2.0000000000000002.tmp");

  WriteSaveFile(Filled(0x21));
  EXPECT_EQ(ReadBytes("records"), BytesOf(Filled(0x21)));
  EXPECT_TRUE(fs::is_symlink("savedata"));
  for (const Case& c : cases) {
    EXPECT_EQ(testkit::FileExists(c.name), !c.removed) << c.name;
    if (!c.removed) {
      EXPECT_EQ(ReadBytes(c.name), Pattern(40, 0x30)) << c.name;
    }
  }
  EXPECT_EQ(InodeOf(live), liveInode);
  EXPECT_EQ(ReadBytes(live), Pattern(60));
  EXPECT_TRUE(fs::is_directory(".savedata.1.0000000000000001.tmp"));
  EXPECT_TRUE(fs::is_symlink(".savedata.2.0000000000000002.tmp"));
}

// Writers in child processes, each writing its own record until the deadline, while this
// process reads the save file throughout as a starting game would.
TEST_F(SaveFileTest, WritersAtOnceNeverShowAReaderLessThanAWholeRecord) {
  constexpr int kWriters = 4;
  constexpr double kSeconds = 1.5;
  WriteBytes("records", BytesOf(Filled(0x01)));
  fs::create_symlink("records", "savedata");
  WriteBytes(".records.tmp", Pattern(90));
  const std::string live = ".savedata.99.00000000000000ff.tmp";
  LiveTemporary holder(live);

  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  auto elapsed = [&start] {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec - start.tv_sec) + (now.tv_nsec - start.tv_nsec) * 1e-9;
  };
  std::vector<pid_t> writers;
  for (int k = 1; k <= kWriters; ++k) {
    const pid_t pid = fork();
    if (pid == 0) {
      alarm(30);
      const SaveRecord mine = Filled(0x11u * static_cast<unsigned>(k));
      while (elapsed() < kSeconds) WriteSaveFile(mine);
      _exit(0);
    }
    ASSERT_GT(pid, 0);
    writers.push_back(pid);
  }

  std::vector<std::vector<unsigned char>> whole = {BytesOf(Filled(0x01))};
  for (int k = 1; k <= kWriters; ++k) whole.push_back(BytesOf(Filled(0x11u * k)));
  long reads = 0, notWhole = 0;
  std::vector<unsigned char> seen;
  while (elapsed() < kSeconds) {
    const auto bytes = ReadBytes("savedata");
    ++reads;
    if (std::find(whole.begin(), whole.end(), bytes) == whole.end()) ++notWhole, seen = bytes;
  }
  for (pid_t pid : writers) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_GT(reads, 100);
  EXPECT_EQ(notWhole, 0) << "of " << reads << " reads; one held " << seen.size() << " bytes";
  EXPECT_TRUE(fs::is_symlink("savedata"));
  EXPECT_NE(std::find(whole.begin() + 1, whole.end(), ReadBytes("records")), whole.end());
  EXPECT_EQ(ReadBytes(".records.tmp"), Pattern(90));
  EXPECT_EQ(ReadBytes(live), Pattern(60));
  EXPECT_EQ(Entries(), (std::vector<std::string>{".records.tmp", live, "records", "savedata"}));
}

}  // namespace

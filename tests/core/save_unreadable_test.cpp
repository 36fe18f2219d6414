// A savedata that is there but cannot be read is never replaced by the defaults: through a
// whole game that saves twice (the settings left with ESC, a new best) the file stays as it
// was, and one line on stderr says why. Errors at the open and at the read come from a
// library preloaded into the game (savedata_fault.c); only a missing file gets the defaults.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scenes/scene_util.h"
#include "tests/support/game_run.h"

namespace {
using namespace scenes;
using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

// The quick road into the settings (DOWN three times, SPACE): music one level down and ESC,
// the first save. Then UP twice to untimed play, a 4 x 4 board, CAT on its top row and the
// finish confirmed: its 30 points beat the stored best, the second save.
std::string SavingGame() {
  ScriptBuilder s;
  s.Keys(2, "SPACE").Keys(kQuickTitleEntry, "SPACE");
  s.Keys(kQuickMenuKeys, "DOWN").Keys(kQuickMenuKeys + 2, "DOWN").Keys(kQuickMenuKeys + 4, "DOWN");
  s.Keys(kQuickMenuKeys + 6, "SPACE").Keys(kQuickMenuKeys + 7, "LEFT").Keys(kQuickMenuKeys + 9, "ESC");
  s.Keys(kQuickMenuKeys + 11, "UP").Keys(kQuickMenuKeys + 13, "UP").Keys(kQuickMenuKeys + 15, "SPACE");
  const int play = kQuickMenuKeys + 18;  // the size selection's SPACE, one pass before
  s.Keys(play - 1, "SPACE");
  s.Keys(play + 91, "C").Keys(play + 93, "RIGHT A").Keys(play + 95, "RIGHT T");
  s.Keys(play + 99, "SPACE").Keys(play + 101, "RETURN");
  return s.str();
}
constexpr int kCloseAt = 400;  // well after the scan's end
constexpr int kScore = 30;     // CAT: 3 x 1 x 10

// A player's records: every meaningful slot and some without a meaning set.
Bytes PlayerRecords() {
  return SaveFixture()
      .Set(0, 7)
      .Set(kSlotWords, 55)
      .Set(kSlotCombo, 3)
      .Set(kSlotMusic, 5)
      .Set(kSlotEffects, 2)
      .Set(kSlotUnused, 0x1234)
      .Set(BestSlot(0, 5), 400)
      .Set(BestSlot(1, 4), 20)
      .Set(31, -1)
      .bytes;
}

// What the game above leaves in the file when it starts from the record start.
Bytes Played(Bytes start) {
  SaveFixture after{start};
  after.Set(kSlotWords, SlotOf(start, kSlotWords) + 1);
  after.Set(kSlotCombo, std::max(SlotOf(start, kSlotCombo), 1));
  after.Set(kSlotMusic, std::max(SlotOf(start, kSlotMusic) - 1, 0));
  if (SlotOf(start, BestSlot(1, 4)) <= kScore) after.Set(BestSlot(1, 4), kScore);
  return after.bytes;
}

std::vector<std::string> SavedataLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find("savedata") != std::string::npos) lines.push_back(line);
  return lines;
}

enum class Start { kRecords, kNoFile, kShortFile, kFifo };

struct Case {
  const char* name;
  Start start;
  std::map<std::string, std::string> faults;
  const char* reason;  // the reason the stderr line gives; nullptr: the file is read
};

TEST(UnreadableSave, OnlyAMissingFileGetsTheDefaultsAndAnUnreadableOneIsNeverWritten) {
  const std::string eio = std::to_string(EIO);
  const std::string eintr = std::to_string(EINTR);
  const Case cases[] = {
      {"a readable file", Start::kRecords, {}, nullptr},
      {"no file", Start::kNoFile, {}, nullptr},
      {"a short file", Start::kShortFile, {}, nullptr},
      {"an interrupted open and read", Start::kRecords,
       {{"SAVEDATA_OPEN_ERRNO", eintr}, {"SAVEDATA_READ_ERRNO", eintr}, {"SAVEDATA_FAULTS", "1"}},
       nullptr},
      {"reads of 7 bytes at a time", Start::kRecords, {{"SAVEDATA_READ_CHUNK", "7"}}, nullptr},
      {"EACCES at the open", Start::kRecords, {{"SAVEDATA_OPEN_ERRNO", std::to_string(EACCES)}},
       std::strerror(EACCES)},
      {"EIO at the open", Start::kRecords, {{"SAVEDATA_OPEN_ERRNO", eio}}, std::strerror(EIO)},
      {"EMFILE at the open", Start::kRecords, {{"SAVEDATA_OPEN_ERRNO", std::to_string(EMFILE)}},
       std::strerror(EMFILE)},
      {"ENOMEM at the open", Start::kRecords, {{"SAVEDATA_OPEN_ERRNO", std::to_string(ENOMEM)}},
       std::strerror(ENOMEM)},
      {"EIO at the read", Start::kRecords, {{"SAVEDATA_READ_ERRNO", eio}}, std::strerror(EIO)},
      {"a FIFO", Start::kFifo, {}, "not a regular file"},
  };
  const Bytes records = PlayerRecords();
  const char* asan = std::getenv("ASAN_OPTIONS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::TempDir dir;
    testkit::MakeDictionary(dir / "quorvid.db", {{"CAT", "a small animal"}});
    const std::string file = dir / "savedata";
    Bytes start = testkit::DefaultSaveBytes();
    if (c.start == Start::kRecords) start = records;
    if (c.start == Start::kShortFile) {
      // 40 bytes: slots 0-9 from the file, the rest stays at the defaults.
      std::copy(records.begin(), records.begin() + 40, start.begin());
      testkit::WriteBytes(file, Bytes(records.begin(), records.begin() + 40));
    }
    if (c.start == Start::kRecords) testkit::WriteBytes(file, records);
    if (c.start == Start::kFifo) {
      ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    }

    testkit::RunOptions options;
    options.script = SavingGame();
    options.closeAtPass = kCloseAt;
    options.env = c.faults;
    options.env["LD_PRELOAD"] = SAVEDATA_FAULT_LIBRARY;
    // The sanitizers' runtime wants to come first; the preloaded library does not mind.
    options.env["ASAN_OPTIONS"] = (asan != nullptr ? std::string(asan) + ":" : "") +
                                  "verify_asan_link_order=0";
    const testkit::GameRun run = testkit::RunGame(dir.path(), options);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;

    const auto lines = SavedataLines(run.stderrText);
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(dir.path())) entries.push_back(e.path().filename());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{".kit", "Assets", "quorvid.db", "savedata"}))
        << "no temporary, no other file";
    if (c.reason == nullptr) {
      EXPECT_EQ(testkit::ReadBytes(file), Played(start));
      EXPECT_TRUE(lines.empty()) << run.stderrText;
      continue;
    }
    if (c.start == Start::kFifo) {
      struct stat st {};
      EXPECT_EQ(lstat(file.c_str(), &st), 0);
      EXPECT_TRUE(S_ISFIFO(st.st_mode));
    } else {
      EXPECT_EQ(testkit::ReadBytes(file), records) << "the player's records stay, byte for byte";
    }
    ASSERT_EQ(lines.size(), 1u) << run.stderrText;
    EXPECT_NE(lines[0].find(std::string("(") + c.reason + ")"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("saves nothing"), std::string::npos) << lines[0];
  }
}

}  // namespace

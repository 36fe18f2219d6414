// The save file: its byte layout, the first start, short and long files, and writes that
// never lose the old record.
#include "tests/core/save_fixture.h"

namespace {
using savetest::BytesOf;
using savetest::InChild;
using savetest::Pattern;
using savetest::SaveFileTest;
using testkit::ReadBytes;
using testkit::WriteBytes;
namespace fs = std::filesystem;

// With no file present, LoadSaveFile fills the record and also writes the defaults to disk.
// Afterwards the folder lists savedata alone, so nothing the write used along the way outlives the
// call.
TEST_F(SaveFileTest, FirstStartWritesExactlyTheDefaultBytes) {
  SaveRecord save;
  LoadSaveFile(save);
  EXPECT_EQ(ReadBytes("savedata"), testkit::DefaultSaveBytes());
  EXPECT_EQ(save.header, 1);
  EXPECT_EQ(save.musicLevel, 9);
  EXPECT_EQ(save.effectsLevel, 7);
  EXPECT_EQ(save.fullScreen, 0);
  EXPECT_EQ(save.totalWordsFound, 0);
  EXPECT_EQ(Entries(), std::vector<std::string>{"savedata"});  // no temporary file left
}

TEST_F(SaveFileTest, FileBytesReplaceTheDefaultsFromTheFirstByteOn) {
  // Size 0 is an empty file and 200 an overlong one. 41 ends one byte into slot 10, so that value
  // takes byte 40 from the file and bytes 41 to 43 from the defaults, which shows the merge goes
  // byte by byte, not slot by slot.
  for (size_t size : {0u, 40u, 41u, 200u}) {
    SCOPED_TRACE(size);
    const auto file = Pattern(size);
    WriteBytes("savedata", file);
    SaveRecord save;
    LoadSaveFile(save);
    // Encoding the loaded record back gives its byte image, so the check compares bytes rather
    // than fields.
    unsigned char image[kSaveBytes];
    EncodeSaveRecord(save, image);
    auto defaults = testkit::DefaultSaveBytes();
    for (size_t i = 0; i < kSaveBytes; ++i)
      ASSERT_EQ(image[i], i < size ? file[i] : defaults[i]) << "byte " << i;
    EXPECT_EQ(ReadBytes("savedata"), file) << "loading never rewrites an existing file";
  }
}

TEST_F(SaveFileTest, ValuesOutsideTheirRangesAreTakenAsTheyAre) {
  SaveRecord written = DefaultSaveRecord();
  written.musicLevel = 42;
  written.effectsLevel = -3;
  written.fullScreen = 2;
  // -2147483647 - 1 spells the smallest int32, because the literal 2147483648 does not fit in int
  // before it is negated.
  written.bestScores[0][4] = -2147483647 - 1;
  unsigned char bytes[kSaveBytes];
  EncodeSaveRecord(written, bytes);
  WriteBytes("savedata", std::vector<unsigned char>(bytes, bytes + kSaveBytes));
  SaveRecord save;
  LoadSaveFile(save);
  EXPECT_EQ(save.musicLevel, 42);
  EXPECT_EQ(save.effectsLevel, -3);
  EXPECT_EQ(save.fullScreen, 2);
  EXPECT_EQ(save.bestScores[0][4], -2147483647 - 1);
}

// The file is the default image with bytes changed only in slots that carry no field the game
// uses. A load followed by a write must copy them back as they are. Slots 3 and 31 get their first
// and last bytes, so each slot is kept whole, not just its low byte.
TEST_F(SaveFileTest, SlotsWithoutMeaningSurviveEveryWrite) {
  auto file = testkit::DefaultSaveBytes();
  file[0] = 0x55;                                  // slot 0
  file[12] = 0x78;                                 // slot 3
  file[15] = 0x12;
  file[44] = 0xFF;                                 // slot 11
  file[52] = 0x07;                                 // slot 13: a best score of no board size
  file[124] = 0x80, file[127] = 0x80;              // slot 31
  WriteBytes("savedata", file);
  SaveRecord save;
  LoadSaveFile(save);
  save.musicLevel = 3;
  WriteSaveFile(save);
  auto expected = file;
  // Music sits in slot 8, starting at byte 32. Going from the default 9 to 3 changes only that
  // first byte, so it is the single byte the write may alter.
  expected[32] = 3;
  EXPECT_EQ(ReadBytes("savedata"), expected);
}

TEST_F(SaveFileTest, BestScoresLieAtTheirByteOffsets) {
  SaveRecord save;
  LoadSaveFile(save);
  // bestScores[m][s] lies in slot 12 + 8m + s, at four times that in bytes. For example, [1][5]
  // gives slot 25, byte 100, and [0][4] gives slot 16, byte 64.
  save.bestScores[1][5] = 777;    // untimed 5 x 5
  save.bestScores[0][4] = 12345;  // timed 4 x 4
  save.bestScores[1][6] = 66;     // untimed 6 x 6
  WriteSaveFile(save);
  const auto bytes = ReadBytes("savedata");
  ASSERT_EQ(bytes.size(), 128u);
  EXPECT_EQ(testkit::Int32At(bytes, 100), 777);
  EXPECT_EQ(testkit::Int32At(bytes, 64), 12345);
  EXPECT_EQ(testkit::Int32At(bytes, 104), 66);
  EXPECT_EQ(SaveSlot(save, 25), 777);
  EXPECT_EQ(SaveSlot(save, 16), 12345);
}

TEST_F(SaveFileTest, ALongFileBecomes128BytesAtTheNextWrite) {
  // Loading leaves the 200-byte file as it is. The write after it stores only the first 128 bytes,
  // which the load merged into the record.
  WriteBytes("savedata", Pattern(200));
  SaveRecord save;
  LoadSaveFile(save);
  WriteSaveFile(save);
  auto expected = Pattern(128);
  EXPECT_EQ(ReadBytes("savedata"), expected);
}

TEST_F(SaveFileTest, AFailingWriteLeavesTheOldFileAndNoTemporaryFile) {
  const auto old = Pattern(128);
  WriteBytes("savedata", old);
  // Every write past 16 bytes fails, as on a full disk.
  int code = InChild(
      [] {
        SaveRecord save = DefaultSaveRecord();
        WriteSaveFile(save);
      },
      false, 16);
  // A code of 0 means the child exited normally from its body even though the write kept failing.
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadBytes("savedata"), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"savedata"});
}

TEST_F(SaveFileTest, AReadOnlySaveFileIsNotReplaced) {
  const auto old = Pattern(128);
  WriteBytes("savedata", old);
  // The file is read-only while the folder lets anyone create and rename, so only replacing the
  // file could change the record. The write must not do that.
  chmod("savedata", 0444);
  chmod(dir_.path().c_str(), 0777);
  int code = InChild([] { WriteSaveFile(DefaultSaveRecord()); }, true);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadBytes("savedata"), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"savedata"});
}

TEST_F(SaveFileTest, AWritableSaveFileInAReadOnlyFolderIsStillWritten) {
  WriteBytes("savedata", Pattern(128));
  chmod("savedata", 0666);
  // This is the reverse case: the folder cannot take a new entry, but the file itself is writable,
  // and the new bytes still land in it.
  chmod(dir_.path().c_str(), 0555);
  int code = InChild([] { WriteSaveFile(DefaultSaveRecord()); }, true);
  // The folder's permission is restored right after the child returns, before any check runs.
  chmod(dir_.path().c_str(), 0755);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadBytes("savedata"), testkit::DefaultSaveBytes());
}

TEST_F(SaveFileTest, NoFileCanBeMadeInAReadOnlyFolder) {
  // There is nothing to read and no way to create the file, yet the load must still hand back the
  // defaults. Exit code 4 flags a record that did not get them.
  chmod(dir_.path().c_str(), 0555);
  int code = InChild(
      [] {
        SaveRecord save;
        LoadSaveFile(save);
        // The game runs on with the defaults.
        if (save.musicLevel != 9 || save.effectsLevel != 7) _exit(4);
      },
      true);
  chmod(dir_.path().c_str(), 0755);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(Entries().empty());
}

TEST_F(SaveFileTest, AWriteThroughASymbolicLinkKeepsTheLink) {
  fs::create_directory("real");
  WriteBytes("real/record", Pattern(128));
  // Replacing savedata with a new file would turn the link into a plain file. Instead the link
  // must stay and its target's bytes must change.
  fs::create_symlink("real/record", "savedata");
  WriteSaveFile(DefaultSaveRecord());
  EXPECT_TRUE(fs::is_symlink("savedata"));
  EXPECT_EQ(ReadBytes("real/record"), testkit::DefaultSaveBytes());
  EXPECT_EQ(fs::directory_iterator("real")->path().filename(), "record");
}

TEST_F(SaveFileTest, AFileThePlayerMayNotReadIsNeverReplacedByTheDefaults) {
  WriteBytes("savedata", Pattern(128));
  // Mode 0222 lets the owner write but not read, so the file exists yet cannot be loaded. The
  // folder is opened wide so that only the load's result stands in the way of a replace.
  chmod("savedata", 0222);
  chmod(dir_.path().c_str(), 0777);
  int code = InChild(
      [] {
        SaveRecord save;
        // False: the run must not write the file, and it runs on with the defaults.
        if (LoadSaveFile(save)) _exit(4);
        if (BytesOf(save) != testkit::DefaultSaveBytes()) _exit(5);
      },
      true);
  EXPECT_EQ(code, 0);
  // Read permission is given back only so the test itself can read the file.
  chmod("savedata", 0644);
  EXPECT_EQ(ReadBytes("savedata"), Pattern(128));
  EXPECT_EQ(Entries(), std::vector<std::string>{"savedata"});
}

TEST_F(SaveFileTest, OnlyAFileThatIsThereButUnreadableForbidsTheRunsWrites) {
  SaveRecord save;
  // True lets the run write the file. It stays true for a missing file, a freshly written one, an
  // empty one and a dangling link; only a folder in savedata's place makes it false.
  EXPECT_TRUE(LoadSaveFile(save)) << "no file";
  EXPECT_TRUE(LoadSaveFile(save)) << "the file just written";
  WriteBytes("savedata", {});
  EXPECT_TRUE(LoadSaveFile(save)) << "an empty file";
  fs::remove("savedata");
  fs::create_symlink("nowhere", "savedata");
  EXPECT_TRUE(LoadSaveFile(save)) << "a link to no file";
  // Loading through the dangling link created its target, filled with the default bytes.
  EXPECT_EQ(ReadBytes("nowhere"), testkit::DefaultSaveBytes());
  fs::remove("savedata");
  fs::create_directory("savedata");
  EXPECT_FALSE(LoadSaveFile(save)) << "a folder";
}

}  // namespace

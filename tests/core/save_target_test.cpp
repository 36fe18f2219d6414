// Where the save file's bytes go: through links to a regular file only, never into a device,
// FIFO, socket or folder; the player's file keeps its inode, owner and links; a write in
// place never empties the file; and a killed write leaves at most one temporary, which the
// next write removes.
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include "tests/core/save_fixture.h"

namespace {
using savetest::BytesOf;
using savetest::InChild;
using savetest::InodeOf;
using savetest::kOtherGroup;
using savetest::kOtherUser;
using savetest::Pattern;
using savetest::SaveFileTest;
using testkit::ReadBytes;
using testkit::WriteBytes;
namespace fs = std::filesystem;

// This is the default record with only the music level changed, so each level gives a different
// byte image to compare against.
SaveRecord RecordWithMusic(int level) {
  SaveRecord save = DefaultSaveRecord();
  save.musicLevel = level;
  return save;
}

mode_t TypeOf(const std::string& path) {
  struct stat st {};
  // Uses lstat, so a link reports its own type. A missing path gives 0, which no file type equals.
  return lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  // If lstat fails, the struct stays zero-filled.
  lstat(path.c_str(), &st);
  return st;
}

void MakeSocket(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Binding is what creates the socket node at the path. It stays there after the descriptor is
  // closed.
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
}

// A write in a child: one that opened a FIFO for writing would wait there for a reader.
int WriteInChild() {
  // Runs as the current user with no size limit. A write that blocks on the node is ended by the
  // child's alarm and gives 99.
  return InChild([] { WriteSaveFile(RecordWithMusic(4)); }, false);
}

TEST_F(SaveFileTest, ACharacterDeviceBehindTheNameIsNeverReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "making a device node (mknod) needs root";
  // The node's type and device numbers are checked again afterwards, so a node replaced by a
  // regular file or by another node would show.
  ASSERT_EQ(mknod("mynull", S_IFCHR | 0666, makedev(1, 3)), 0);
  fs::create_symlink("mynull", "savedata");
  SaveRecord save;
  LoadSaveFile(save);  // reads nothing from it, so the defaults stay
  EXPECT_EQ(BytesOf(save), BytesOf(DefaultSaveRecord()));
  EXPECT_EQ(WriteInChild(), 0);
  EXPECT_EQ(TypeOf("mynull"), static_cast<mode_t>(S_IFCHR));
  EXPECT_EQ(StatOf("mynull").st_rdev, makedev(1, 3));
  EXPECT_EQ(fs::read_symlink("savedata"), "mynull");
  // Exactly these two entries means no temporary was left beside them.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"mynull", "savedata"}));
}

TEST_F(SaveFileTest, AFifoSocketOrFolderIsLeftAloneByNameOrThroughALink) {
  struct Case {
    const char* kind;
    mode_t type;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"fifo", S_IFIFO, [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); }},
      {"socket", S_IFSOCK, [](const std::string& p) { MakeSocket(p); }},
      {"folder", S_IFDIR, [](const std::string& p) { fs::create_directory(p); }},
  };
  // Each kind is tried twice: as savedata itself, and behind a savedata link that points to node.
  // After each try the node keeps its type, the link keeps its target, a folder stays empty and no
  // temporary appears. Both names are then removed for the next case.
  for (const Case& c : cases) {
    for (bool viaLink : {false, true}) {
      SCOPED_TRACE(std::string(c.kind) + (viaLink ? " through a link" : " as savedata"));
      const std::string node = viaLink ? "node" : "savedata";
      c.make(node);
      if (viaLink) fs::create_symlink("node", "savedata");
      EXPECT_EQ(WriteInChild(), 0);
      EXPECT_EQ(TypeOf(node), c.type);
      if (viaLink) {
        EXPECT_EQ(fs::read_symlink("savedata"), "node");
      }
      if (c.type == S_IFDIR) {
        EXPECT_TRUE(fs::is_empty(node));
      }
      EXPECT_EQ(Entries().size(), viaLink ? 2u : 1u);
      fs::remove("savedata");
      fs::remove(node);
    }
  }
}

TEST_F(SaveFileTest, AFifoNamedSavedataDoesNotHoldUpTheStart) {
  for (bool viaLink : {false, true}) {
    SCOPED_TRACE(viaLink ? "through a link" : "as savedata");
    const std::string node = viaLink ? "node" : "savedata";
    ASSERT_EQ(mkfifo(node.c_str(), 0666), 0);
    if (viaLink) fs::create_symlink("node", "savedata");
    // A load that waited for a writer would be ended by the child's alarm (exit 99).
    const int loaded = InChild(
        [] {
          SaveRecord save;
          LoadSaveFile(save);
          _exit(BytesOf(save) == BytesOf(DefaultSaveRecord()) ? 0 : 1);
        },
        false);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(TypeOf(node), static_cast<mode_t>(S_IFIFO));
    fs::remove("savedata");
    fs::remove(node);
  }
}

// A chain of links: savedata -> l1 -> ... -> l(n-1) -> (the record, or a name in "real").
TEST_F(SaveFileTest, ChainsOfLinksAreFollowedAsTheSystemFollowsThem) {
  struct Case {
    int links;
    bool recordExists;
    bool written;  // false: the system itself cannot follow the chain
  };
  const Case cases[] = {{1, true, true},   {20, true, true}, {39, true, true},
                        {45, true, false}, {1, false, true}, {3, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.links) + (c.recordExists ? " links to a file" : " dangling"));
    fs::create_directory("real");
    fs::create_directory("chain");
    const auto old = Pattern(128);
    if (c.recordExists) WriteBytes("real/record", old);
    std::vector<std::string> links = {"savedata"};
    for (int i = 1; i < c.links; ++i) links.push_back("chain/l" + std::to_string(i));
    for (size_t i = 0; i < links.size(); ++i) {
      // Relative links, each relative to the folder it lies in.
      const bool last = i + 1 == links.size();
      // With three links: savedata points to chain/l1, chain/l1 points to l2, and chain/l2 points
      // to ../real/record. The case with 45 links is past the 40 links Linux follows in one path,
      // so the old record must survive.
      const std::string next = i == 0 ? (last ? "real/record" : links[1])
                                      : (last ? "../real/record" : "l" + std::to_string(i + 1));
      fs::create_symlink(next, links[i]);
    }
    WriteSaveFile(RecordWithMusic(5));
    for (const std::string& link : links) EXPECT_TRUE(fs::is_symlink(link)) << link;
    if (c.written) {
      EXPECT_EQ(ReadBytes("real/record"), BytesOf(RecordWithMusic(5)));
    } else {
      EXPECT_EQ(ReadBytes("real/record"), old);
    }
    // A dangling chain the system can follow creates real/record. A chain it cannot follow must
    // create nothing there.
    EXPECT_EQ(Entries("real"), c.recordExists || c.written ? std::vector<std::string>{"record"}
                                                           : std::vector<std::string>{});
    fs::remove_all("real");
    fs::remove_all("chain");
    fs::remove("savedata");
  }
}

TEST_F(SaveFileTest, AHardLinkedSaveIsWrittenInPlaceSoEveryNameSeesIt) {
  WriteBytes("savedata", Pattern(128));
  fs::create_hard_link("savedata", "backup");
  const ino_t inode = InodeOf("savedata");
  WriteSaveFile(RecordWithMusic(2));
  // Replacing the file by rename would give savedata a new inode and leave backup with the old
  // bytes. Keeping the inode and both links means the bytes were written in place.
  EXPECT_EQ(InodeOf("savedata"), inode);
  EXPECT_EQ(InodeOf("backup"), inode);
  EXPECT_EQ(ReadBytes("backup"), BytesOf(RecordWithMusic(2)));
  EXPECT_EQ(StatOf("savedata").st_nlink, 2u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"backup", "savedata"}));
}

TEST_F(SaveFileTest, ARunAsRootLeavesThePlayerTheirFile) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user (chown) needs root";
  WriteBytes("savedata", Pattern(128));
  ASSERT_EQ(chown("savedata", kOtherUser, kOtherGroup), 0);
  ASSERT_EQ(chmod("savedata", 0640), 0);
  // The folder is made writable by all so that the other user's child can create a temporary in
  // it.
  ASSERT_EQ(chmod(dir_.path().c_str(), 0777), 0);
  WriteSaveFile(RecordWithMusic(3));
  const struct stat after = StatOf("savedata");
  EXPECT_EQ(after.st_uid, kOtherUser);
  EXPECT_EQ(after.st_gid, kOtherGroup);
  // A root write keeps the player's owner, group and mode on the file.
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadBytes("savedata"), BytesOf(RecordWithMusic(3)));
  // The player's own next save still lands.
  EXPECT_EQ(InChild([] { WriteSaveFile(RecordWithMusic(6)); }, true), 0);
  EXPECT_EQ(ReadBytes("savedata"), BytesOf(RecordWithMusic(6)));
  EXPECT_EQ(Entries(), std::vector<std::string>{"savedata"});
}

TEST_F(SaveFileTest, AGroupTheWriterCannotGiveMeansAWriteInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "a file of a group its user is not in needs root to make";
  WriteBytes("savedata", Pattern(128));
  ASSERT_EQ(chown("savedata", kOtherUser, 0), 0);
  ASSERT_EQ(chmod("savedata", 0664), 0);
  // The folder lets anyone add a file, so only the group, which the writer cannot give away,
  // forces the write in place. The kept inode and group 0 show it.
  ASSERT_EQ(chmod(dir_.path().c_str(), 0777), 0);
  const ino_t inode = InodeOf("savedata");
  EXPECT_EQ(InChild([] { WriteSaveFile(RecordWithMusic(1)); }, true), 0);
  EXPECT_EQ(InodeOf("savedata"), inode);
  EXPECT_EQ(StatOf("savedata").st_gid, 0u);
  EXPECT_EQ(ReadBytes("savedata"), BytesOf(RecordWithMusic(1)));
  EXPECT_EQ(Entries(), std::vector<std::string>{"savedata"});
}

TEST_F(SaveFileTest, AWriteInPlaceCutsALongFileAndNeverEmptiesIt) {
  WriteBytes("savedata", Pattern(200));
  chmod("savedata", 0666);
  // The folder allows no new entry while the file allows writing, so the write can only be in
  // place. The 200 bytes must be cut down to one record.
  chmod(dir_.path().c_str(), 0555);
  const ino_t inode = InodeOf("savedata");
  EXPECT_EQ(InChild([] { WriteSaveFile(RecordWithMusic(8)); }, true), 0);
  EXPECT_EQ(InodeOf("savedata"), inode);
  EXPECT_EQ(ReadBytes("savedata"), BytesOf(RecordWithMusic(8)));
  // A write that cannot store a byte (no room at all) leaves the old record whole.
  EXPECT_EQ(InChild([] { WriteSaveFile(RecordWithMusic(0)); }, true, 0), 0);
  // Makes the folder writable again, which is needed before its entries can be removed.
  chmod(dir_.path().c_str(), 0755);
  EXPECT_EQ(ReadBytes("savedata"), BytesOf(RecordWithMusic(8)));
  EXPECT_EQ(Entries(), std::vector<std::string>{"savedata"});
}

TEST_F(SaveFileTest, TheTemporaryOfAKilledWriteIsRemovedByTheNextOne) {
  WriteBytes("savedata", Pattern(128));
  // These 77 bytes stand for a temporary left by a killed write under the old name.
  WriteBytes(".savedata.tmp", Pattern(77));
  WriteSaveFile(RecordWithMusic(7));
  EXPECT_EQ(ReadBytes("savedata"), BytesOf(RecordWithMusic(7)));
  EXPECT_EQ(Entries(), std::vector<std::string>{"savedata"});
}

TEST_F(SaveFileTest, ALinkInTheTemporarysPlaceIsNeitherFollowedNorRemoved) {
  WriteBytes("savedata", Pattern(128));
  WriteBytes("victim", Pattern(50, 0x10));
  // The old-style temporary name here is a link to victim, so following it would overwrite victim.
  fs::create_symlink("victim", ".savedata.tmp");
  WriteSaveFile(RecordWithMusic(7));
  EXPECT_EQ(ReadBytes("savedata"), BytesOf(RecordWithMusic(7)));
  EXPECT_EQ(ReadBytes("victim"), Pattern(50, 0x10));
  EXPECT_EQ(fs::read_symlink(".savedata.tmp"), "victim");
}

}  // namespace

// Dictionary lookups against small databases made by the test, and the debug texts that
// failures put on the screen; the dictionary is only read, never created or waited on.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/dictionary.h"
#include "tests/core/kit_events.h"
#include "tests/support/game_run.h"

namespace {
namespace fs = std::filesystem;

std::u16string Text(const Meaning& meaning) { return std::u16string(meaning.text); }

std::u16string Units(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Everything below a folder, each entry with its kind and size or where it links to. Links
// are never followed: one may lead nowhere, or round in a loop.
void List(const fs::path& folder, const std::string& prefix, std::vector<std::string>& entries) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const fs::file_status status = entry.symlink_status();
    const std::string name = prefix + entry.path().filename().string();
    std::string line = name + " " + std::to_string(static_cast<int>(status.type()));
    if (fs::is_symlink(status)) line += " -> " + fs::read_symlink(entry.path()).string();
    if (fs::is_regular_file(status)) line += " " + std::to_string(fs::file_size(entry.path()));
    entries.push_back(line);
    if (fs::is_directory(status)) List(entry.path(), name + "/", entries);
  }
}

std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> entries;
  List(folder, "", entries);
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Ends the test program when what it guards waits for ever, so that a hang fails at once
// rather than at ctest's own limit.
class HangGuard {
 public:
  HangGuard() { alarm(60); }
  ~HangGuard() { alarm(0); }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
};

void MakeSocket(const char* name) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, name, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
}

// Each test in a folder of its own; the kit, headless, records the debug texts.
class DictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.Mark();
  }

  // Debug texts logged since the test began.
  std::vector<std::string> NewDebugTexts() const { return log_.DebugTextsSince(); }

  testkit::WorkDir dir_;
  corekit::EventLog log_;
};

TEST_F(DictionaryTest, FindsTheWordWhateverCaseItIsStoredIn) {
  for (const char* stored : {"cat", "Cat", "CAT", "cAt"}) {
    SCOPED_TRACE(stored);
    fs::remove("quorvid.db");
    testkit::MakeDictionary("quorvid.db", {{"dog", "(n.) a dog"},
                                           {stored, "(n.) feline mammal: whole text kept"},
                                           {"cats", "(n.) plural of cat"}});
    sqlite3* db = OpenDictionary();
    EXPECT_EQ(Text(LookupMeaning(db, u"CAT")), u"(n.) feline mammal: whole text kept");
    EXPECT_EQ(Text(LookupMeaning(db, u"CA")), u"") << "nothing shorter or longer matches";
    sqlite3_close(db);
  }
  EXPECT_TRUE(NewDebugTexts().empty());
}

TEST_F(DictionaryTest, MissesGiveTheEmptyTextWithoutDebugText) {
  std::string long2047(2047, 'x'), long3000(3000, 'y');
  testkit::MakeDictionary("quorvid.db", {{"EMPTY", ""},
                                         {"EXACT", long2047},
                                         {"LONG", long3000},
                                         {"TWICE", "first"},
                                         {"twice", "second"}});
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open("quorvid.db", &writer), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(writer, "INSERT INTO list VALUES('NULLED', NULL);", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(writer);
  sqlite3* db = OpenDictionary();
  struct Case {
    const char16_t* word;
    std::u16string expected;
  } cases[] = {
      {u"ZEBRA", u""},
      {u"EMPTY", u""},
      {u"NULLED", u""},
      {u"EXACT", Units(long2047)},
      {u"LONG", Units(long3000.substr(0, 2047))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.word, c.word + std::char_traits<char16_t>::length(c.word)));
    EXPECT_EQ(Text(LookupMeaning(db, c.word)), c.expected);
  }
  auto twice = Text(LookupMeaning(db, u"TWICE"));
  EXPECT_TRUE(twice == u"first" || twice == u"second") << "one row, never two joined";
  EXPECT_TRUE(NewDebugTexts().empty());
  sqlite3_close(db);
}

TEST_F(DictionaryTest, AMissingOrUnusableDictionaryShowsItsTextsAndCreatesNothing) {
  const std::vector<std::string> lookups = {"SQLITE_PREPARE_ERROR", "SQLITE_PREPARE_ERROR"};
  const std::vector<std::string> openFails = {"SQLITE_OPEN_ERROR", "SQLITE_PREPARE_ERROR",
                                              "SQLITE_PREPARE_ERROR"};
  struct Case {
    const char* shape;
    std::function<void()> make;
    std::vector<std::string> texts;  // the open's, then two lookups'
  };
  // A missing file used to be created empty by the open, and a dangling link's target with
  // it; the texts stay what they were then.
  const Case cases[] = {
      {"missing", [] {}, lookups},
      {"an empty file", [] { std::ofstream("quorvid.db"); }, lookups},
      {"no database", [] { std::ofstream("quorvid.db") << std::string(8192, 'Z'); }, lookups},
      {"a dangling link",
       [] {
         fs::create_directory("data");
         fs::create_symlink("data/quorvid.db", "quorvid.db");
       },
       lookups},
      {"a device", [] { fs::create_symlink("/dev/zero", "quorvid.db"); }, lookups},
      {"a folder", [] { fs::create_directory("quorvid.db"); }, openFails},
      {"a FIFO", [] { ASSERT_EQ(mkfifo("quorvid.db", 0644), 0); }, openFails},
      {"a socket", [] { MakeSocket("quorvid.db"); }, openFails},
      {"a loop of links",
       [] {
         fs::create_symlink("loop", "quorvid.db");
         fs::create_symlink("quorvid.db", "loop");
       },
       openFails},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    testkit::WorkDir folder;
    c.make();
    const std::vector<std::string> before = Listing(".");
    log_.Mark();
    {
      HangGuard guard;
      sqlite3* db = OpenDictionary();
      EXPECT_EQ(Text(LookupMeaning(db, u"CAT")), u"");
      EXPECT_EQ(Text(LookupMeaning(db, u"DOG")), u"");
      sqlite3_close(db);
    }
    EXPECT_EQ(NewDebugTexts(), c.texts);
    EXPECT_EQ(Listing("."), before) << "nothing created, every link as it was";
  }
}

TEST_F(DictionaryTest, AFifoInTheJournalsPlaceHoldsUpNoLookup) {
  testkit::MakeDictionary("quorvid.db", {{"CAT", "(n.) cat"}});
  ASSERT_EQ(mkfifo("quorvid.db-journal", 0644), 0);
  const std::vector<std::string> before = Listing(".");
  HangGuard guard;
  sqlite3* db = OpenDictionary();
  // SQLite takes any journal beside the database for one to read before the first lookup.
  EXPECT_EQ(Text(LookupMeaning(db, u"CAT")), u"");
  sqlite3_close(db);
  EXPECT_EQ(NewDebugTexts(), std::vector<std::string>{"SQLITE_PREPARE_ERROR"});
  EXPECT_EQ(Listing("."), before);
}

TEST_F(DictionaryTest, ADictionaryThatCannotOpenShowsOpenErrorOnceThenPrepareErrors) {
  fs::create_directory("quorvid.db");  // a folder can be neither opened nor created as a file
  sqlite3* db = OpenDictionary();
  EXPECT_EQ(NewDebugTexts(), std::vector<std::string>{"SQLITE_OPEN_ERROR"});
  EXPECT_EQ(Text(LookupMeaning(db, u"CAT")), u"");
  EXPECT_EQ(NewDebugTexts(), (std::vector<std::string>{"SQLITE_OPEN_ERROR", "SQLITE_PREPARE_ERROR"}));
  EXPECT_EQ(Text(LookupMeaning(nullptr, u"CAT")), u"") << "a connection SQLite never made";
  sqlite3_close(db);
}

TEST_F(DictionaryTest, AFailingStepShowsDoneError) {
  testkit::MakeDictionary("quorvid.db", {{"CAT", "(n.) cat"}});
  sqlite3* db = OpenDictionary();
  ASSERT_EQ(Text(LookupMeaning(db, u"CAT")), u"(n.) cat");
  // Another connection's exclusive transaction locks the reader out of the table.
  sqlite3* other = nullptr;
  sqlite3_open("quorvid.db", &other);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(Text(LookupMeaning(db, u"CAT")), u"");
  sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(NewDebugTexts(), std::vector<std::string>{"SQLITE_DONE_ERROR"});
  EXPECT_EQ(Text(LookupMeaning(db, u"CAT")), u"(n.) cat") << "later lookups work again";
  sqlite3_close(db);
}

TEST_F(DictionaryTest, ADamagedFileFailsWithoutCrashing) {
  std::ofstream("quorvid.db") << std::string(8192, '\x5a');
  sqlite3* db = OpenDictionary();
  EXPECT_EQ(Text(LookupMeaning(db, u"CAT")), u"");
  auto texts = NewDebugTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_TRUE(texts.back() == "SQLITE_PREPARE_ERROR" || texts.back() == "SQLITE_DONE_ERROR");
  sqlite3_close(db);
}

}  // namespace

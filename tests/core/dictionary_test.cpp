// Dictionary lookups against small databases made by the test, and the debug texts that
// failures put on the screen.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/dictionary.h"
#include "tests/core/kit_events.h"
#include "tests/support/game_run.h"

namespace {
namespace fs = std::filesystem;

std::u16string Text(const Meaning& meaning) { return std::u16string(meaning.text); }

std::u16string Units(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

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
  sqlite3* db = OpenDictionary();
  sqlite3_exec(db, "INSERT INTO list VALUES('NULLED', NULL);", nullptr, nullptr, nullptr);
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

TEST_F(DictionaryTest, AMissingDictionaryIsCreatedEmptyAndEveryLookupFailsAtPrepare) {
  sqlite3* db = OpenDictionary();
  EXPECT_TRUE(fs::exists("quorvid.db"));
  EXPECT_TRUE(NewDebugTexts().empty()) << "the open itself succeeds";
  EXPECT_EQ(Text(LookupMeaning(db, u"CAT")), u"");
  EXPECT_EQ(Text(LookupMeaning(db, u"DOG")), u"");
  EXPECT_EQ(NewDebugTexts(), (std::vector<std::string>{"SQLITE_PREPARE_ERROR", "SQLITE_PREPARE_ERROR"}));
  sqlite3_close(db);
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

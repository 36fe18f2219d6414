// The built dictionary quorvid.db: its schema, its words and meanings, and that the game's
// lookup (a bound LIKE parameter through sqlite3_prepare16_v2) is served by the index.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

// The statement the game prepares for every candidate word.
constexpr char16_t kLookup[] = u"SELECT meaning FROM list WHERE word LIKE ?1 LIMIT 1;";
constexpr int kMeaningUnits = 2048;  // the game's meaning buffer, terminating zero included

std::u16string Utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::string Ascii(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

class SuppliedDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read-only, so a missing file fails here instead of being created empty.
    const std::string path = std::string(NURUMO_DATA_DIR) + "/quorvid.db";
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK)
        << path << ": " << sqlite3_errmsg(db_);
  }
  void TearDown() override { sqlite3_close(db_); }

  // Runs the game's lookup for one word: the meanings of every row it yields.
  std::vector<std::u16string> Lookup(const std::string& word) {
    std::vector<std::u16string> rows;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare16_v2(db_, kLookup, -1, &statement, nullptr), SQLITE_OK);
    const std::u16string bound = Utf16(word);
    EXPECT_EQ(sqlite3_bind_text16(statement, 1, bound.c_str(), -1, SQLITE_TRANSIENT), SQLITE_OK);
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
      const void* text = sqlite3_column_text16(statement, 0);
      rows.emplace_back(text ? static_cast<const char16_t*>(text) : u"");
    }
    EXPECT_EQ(result, SQLITE_DONE) << sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    return rows;
  }

  std::string Meaning(const std::string& word) {
    std::vector<std::u16string> rows = Lookup(word);
    return rows.empty() ? "" : Ascii(rows[0]);
  }

  // The rows of a plain UTF-8 query, each column as text.
  std::vector<std::vector<std::string>> Query(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db_);
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const unsigned char* text = sqlite3_column_text(statement, i);
        row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
      }
      rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
  }

  sqlite3* db_ = nullptr;
};

TEST_F(SuppliedDictionary, TableListHasWordAndMeaningWithCaseBlindUniqueWords) {
  std::vector<std::string> columns;
  for (const auto& row : Query("PRAGMA table_info(list)")) columns.push_back(row[1]);
  EXPECT_EQ(columns, (std::vector<std::string>{"word", "meaning"}));

  // One row per word whatever its case: the unique key compares without case.
  bool nocaseKey = false;
  for (const auto& index : Query("PRAGMA index_list(list)")) {
    if (index[2] != "1") continue;
    auto keys = Query("PRAGMA index_xinfo(\"" + index[1] + "\")");
    if (!keys.empty() && keys[0][2] == "word" && keys[0][4] == "NOCASE") nocaseKey = true;
  }
  EXPECT_TRUE(nocaseKey) << "word needs a unique NOCASE index or primary key";
}

TEST_F(SuppliedDictionary, KnownWordsHaveFittingMeanings) {
  struct Case {
    const char* word;
    const char* starts;  // the meaning begins with this
    const char* holds;   // and contains this
  };
  const Case cases[] = {
      {"CAT", "(n.) ", "feline mammal"},
      {"CATS", "(n.) plural of cat: ", "feline mammal"},
      {"TREES", "(n.) plural of tree: ", "woody plant"},
      {"GEESE", "(n.) plural of goose: ", "birds"},
      {"RUN", "(v.) ", "move fast"},
      {"RUNS", "(v.) ", "of run: "},
      {"RAN", "(v.) past form of run: ", "move fast"},
      {"HOPPED", "(v.) past form of hop: ", "jump"},
      {"HOPING", "(v.) -ing form of hope: ", "wish"},
      {"WENT", "(v.) past form of go: ", "move"},
      {"BIGGER", "(adj.) comparative of big: ", "size"},
      {"BEST", "(adj.) superlative of good: ", "desirable"},
      {"BED", "(n.) ", "furniture"},  // not a past form of "be"
      {"SEED", "(n.) ", "fruit"},     // nor of "see"
      {"MIX", "(v.) ", "mix"},        // spelled like a Roman numeral, but a word
      {"AT", "(prep.) ", "place or time"},
      {"THE", "(art.) ", "particular"},
      {"AN", "(art.) ", "vowel"},
      {"AND", "(conj.) ", "join"},
      {"IF", "(conj.) ", "condition"},
      {"IT", "(pron.) ", "thing"},
      {"OF", "(prep.) ", "belonging"},
      {"OR", "(conj.) ", "choices"},
      {"TO", "(prep.) ", "direction"},
      {"YOU", "(pron.) ", "spoken to"},
      {"HE", "(pron.) ", "male"},
      {"ARE", "(v.) ", "be"},
      {"BY", "(prep.) ", "beside"},
      {"ON", "(prep.) ", "upon"},
      {"BUT", "(conj.) ", "differ"},
      {"WHY", "(adv.) ", "reason"},
  };
  for (const Case& c : cases) {
    const std::string meaning = Meaning(c.word);
    EXPECT_EQ(meaning.rfind(c.starts, 0), 0u) << c.word << ": " << meaning;
    EXPECT_NE(meaning.find(c.holds), std::string::npos) << c.word << ": " << meaning;
  }
}

TEST_F(SuppliedDictionary, ProperNounsRomanNumeralsAndOtherLengthsAreMissing) {
  const char* absent[] = {
      // names: WordNet writes them only with a capital
      "PARIS", "TEXAS", "OHIO", "EGYPT", "KENYA", "LONDON", "ROME", "MARY", "DAVID", "ISRAEL",
      // abbreviations
      "NASA", "FBI", "USA", "TV",
      // Roman numerals, including the loose forms beside 99 and 49
      "II", "III", "IV", "VI", "VII", "VIII", "XII", "XIV", "XIX", "XXI", "LXIV", "XCVII", "IC",
      "IL",
      // without a vowel
      "CD", "MM", "HMM", "SHH",
      // one letter and seven
      "A", "I", "KITCHEN", "RUNNING",
      // not words at all
      "CATX", "RUNNED", "GOED", "GOODER"};
  for (const char* word : absent) EXPECT_EQ(Meaning(word), "") << word;
}

TEST_F(SuppliedDictionary, EveryRowIsAnUpperCaseWordOfTwoToSixLettersWithAReadableMeaning) {
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db_, "SELECT word, meaning FROM list", -1, &statement, nullptr),
            SQLITE_OK);
  int rows = 0;
  std::vector<std::string> bad;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    ++rows;
    const char* w = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const std::string word = w ? w : "";
    const void* m = sqlite3_column_text16(statement, 1);
    const int units = sqlite3_column_bytes16(statement, 1) / 2;
    const std::u16string meaning = m ? static_cast<const char16_t*>(m) : u"";

    bool letters = word.size() >= 2 && word.size() <= 6;
    for (char c : word) letters = letters && c >= 'A' && c <= 'Z';
    const bool vowel = word.find_first_of("AEIOUY") != std::string::npos;
    // A part-of-speech label such as "(n.) " or "(interj.) " and then some text.
    const size_t label = meaning.find(u".) ");
    const bool labelled = !meaning.empty() && meaning[0] == u'(' && label != std::u16string::npos &&
                          label <= 7 && meaning.size() > label + 3;
    if (!letters || !vowel || !labelled || units >= kMeaningUnits ||
        units != static_cast<int>(meaning.size()))
      bad.push_back(word + " | " + Ascii(meaning).substr(0, 60));
  }
  sqlite3_finalize(statement);
  EXPECT_GT(rows, 13000);
  EXPECT_TRUE(bad.empty()) << bad.size() << " bad rows, first: " << (bad.empty() ? "" : bad[0]);
}

TEST_F(SuppliedDictionary, MatchIgnoresLetterCaseButNotLength) {
  const std::string upper = Meaning("TREE");
  ASSERT_NE(upper, "");
  EXPECT_EQ(Meaning("tree"), upper);
  EXPECT_EQ(Meaning("Tree"), upper);
  EXPECT_EQ(Meaning("tReE"), upper);
  EXPECT_NE(Meaning("TREES"), upper);
  EXPECT_EQ(Meaning("TRE"), "");
  EXPECT_EQ(Lookup("cats").size(), 1u);
}

TEST_F(SuppliedDictionary, BoundLikeLookupSearchesTheIndex) {
  const std::u16string plan = std::u16string(u"EXPLAIN QUERY PLAN ") + kLookup;
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare16_v2(db_, plan.c_str(), -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_bind_text16(statement, 1, u"CAT", -1, SQLITE_STATIC), SQLITE_OK);
  std::string details;
  while (sqlite3_step(statement) == SQLITE_ROW)
    details += reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)) + std::string("\n");
  sqlite3_finalize(statement);
  EXPECT_NE(details.find("SEARCH"), std::string::npos) << details;
  EXPECT_EQ(details.find("SCAN"), std::string::npos) << details;
}

}  // namespace

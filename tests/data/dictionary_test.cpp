// The built dictionary quorvid.db: its schema, its words and meanings (Japanese, written for
// the meaning grid), and that the game's lookup (a bound LIKE parameter through
// sqlite3_prepare16_v2) is served by the index.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "kit/internal.h"

namespace {

// The statement the game prepares for every candidate word.
constexpr char16_t kLookup[] = u"SELECT meaning FROM list WHERE word LIKE ?1 LIMIT 1;";
constexpr int kMeaningUnits = 2048;  // the game's meaning buffer, terminating zero included
constexpr size_t kResultsUnits = 108;  // what the results view shows: 9 lines of 12
constexpr size_t kScanUnits = 60;      // what the scan display shows: 5 lines of 12

std::u16string Utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::string Utf8(const std::u16string& text) {
  return kit::Utf8(text.c_str(), static_cast<int>(text.size()));
}

// A half-width letter, digit, space or mark (ASCII or half-width katakana): it would take a
// full place of the grid and look letter-spaced.
bool HalfWidth(char16_t c) { return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F); }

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
    return rows.empty() ? "" : Utf8(rows[0]);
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

TEST_F(SuppliedDictionary, KnownWordsHaveFittingJapaneseMeanings) {
  struct Case {
    const char* word;
    const char* starts;  // the meaning begins with this: the part of speech, the base word
    const char* holds;   // and holds this Japanese equivalent
  };
  const Case cases[] = {
      {"CAT", "【名】", "猫（ねこ）"},
      {"DOG", "【名】", "犬（いぬ）"},
      {"WATER", "【名】", "水（みず）"},
      {"BANK", "【名】", "銀行（ぎんこう）"},
      {"BED", "【名】", "寝台（しんだい）"},  // not a past form of "be"
      {"SEED", "【名】", "種（たね）"},       // nor of "see"
      {"CATS", "【名】ｃａｔの複数形：", "猫（ねこ）"},
      {"TREES", "【名】ｔｒｅｅの複数形：", "木（き）"},
      {"GEESE", "【名】ｇｏｏｓｅの複数形：", "がちょう"},
      {"RUN", "【動】", "走る（はしる）"},
      {"EAT", "【動】", "食べる（たべる）"},
      {"MIX", "【動】", "混ぜる（まぜる）"},  // spelled like a Roman numeral, but a word
      {"RUNS", "【動】ｒｕｎの三単現：", "走る（はしる）"},
      {"RAN", "【動】ｒｕｎの過去形：", "走った（はしった）"},
      {"HOPPED", "【動】ｈｏｐの過去形：", "跳ねた（はねた）"},
      {"HOPING", "【動】ｈｏｐｅのｉｎｇ形：", "希望している（きぼうしている）"},
      {"WENT", "【動】ｇｏの過去形：", "行った（いった）"},
      {"CAME", "【動】ｃｏｍｅの過去形：", "来た（きた）"},
      {"TOOK", "【動】ｔａｋｅの過去形：", "取った（とった）"},
      {"BEGAN", "【動】ｂｅｇｉｎの過去形：", "始まった（はじまった）"},
      // Irregular participles: -n or -en on the base or its past, u beside a, -n beside -ew.
      {"TAKEN", "【動】ｔａｋｅの過去分詞：", "取った（とった）"},
      {"FROZEN", "【動】ｆｒｅｅｚｅの過去分詞：", "凍った（こおった）"},
      {"DONE", "【動】ｄｏの過去分詞：", "した"},
      {"BEGUN", "【動】ｂｅｇｉｎの過去分詞：", "始まった（はじまった）"},
      {"FLOWN", "【動】ｆｌｙの過去分詞：", "飛んだ（とんだ）"},
      {"BORN", "【形】", "生まれた（うまれた）"},  // its own adjective, not a form of bear
      {"BIG", "【形】", "大きい（おおきい）"},
      {"QUIET", "【形】", "静かな（しずかな）"},
      {"ASLEEP", "【形】", "寝ている（ねている）"},
      {"BIGGER", "【形】ｂｉｇの比較級：", "より大きい（よりおおきい）"},
      {"BEST", "【形】ｇｏｏｄの最上級：", "最も良い（もっともよい）"},
      {"NOW", "【副】", "今（いま）"},
      {"THE", "【冠】", "その"},
      {"AN", "【冠】", "一つの"},
      {"AT", "【前】", "〜で"},
      {"TO", "【前】", "〜へ"},
      {"AND", "【接】", "そして"},
      {"IF", "【接】", "もし"},
      {"IT", "【代】", "それ"},
      {"YOU", "【代】", "あなた"},
      {"HE", "【代】", "彼（かれ）"},
      {"ARE", "【動】ｂｅの現在形", "である"},
      {"CAN", "【助】", "できる"},
      {"WHY", "【副】", "なぜ"},
      {"OH", "【間】", "ああ"},
      // No Japanese equivalent: WordNet's gloss, full-width.
      {"IRRUPT", "【動】", "ｅｎｔｅｒ　ｕｎｉｎｖｉｔｅｄ"},
  };
  for (const Case& c : cases) {
    const std::string meaning = Meaning(c.word);
    EXPECT_EQ(meaning.rfind(c.starts, 0), 0u) << c.word << ": " << meaning;
    EXPECT_NE(meaning.find(c.holds), std::string::npos) << c.word << ": " << meaning;
  }
}

TEST_F(SuppliedDictionary, MeaningsGiveThePlainWordInTheSenseShown) {
  struct Case {
    const char* word;
    const char* lacks;  // an equivalent of another register, an odd spelling or another sense
  };
  const Case cases[] = {
      {"GO", "いらっしゃる"},   {"GO", "まいる"},         {"COME", "いらっしゃる"},
      {"WENT", "まいった"},     {"DID", "なさった"},      {"DONE", "いたした"},
      {"SEE", "ご覧になる"},    {"SAW", "ご覧になった"},  {"GIVEN", "くださった"},
      {"DOG", "わん公"},        {"BEEN", "おった"},       {"OPTED", "択った"},
      {"FROZEN", "凝らした"},   {"RUN", "にじむ"},        {"DREW", "画した"},
      {"BORN", "耐えた"},
  };
  for (const Case& c : cases) {
    const std::string meaning = Meaning(c.word);
    EXPECT_NE(meaning, "") << c.word;
    EXPECT_EQ(meaning.find(c.lacks), std::string::npos) << c.word << ": " << meaning;
  }
}

TEST_F(SuppliedDictionary, SlurOnlyWordsAreMissingAndOthersKeepTheirOtherSenses) {
  const char* slurs[] = {"NIGGER", "NIGGAS", "KIKE",  "WOP",  "DAGO",  "DARKY", "COOLIE",
                         "HONKY",  "WHITEY", "WOG",   "YID",  "GINZO", "HYMIE", "POOF",
                         "NANCE",  "POMMY",  "KAFIR", "SPIK", "SHIKSA"};
  for (const char* word : slurs) EXPECT_EQ(Meaning(word), "") << word;

  struct Kept {
    const char* word;
    const char* holds;
  };
  const Kept kept[] = {{"QUEEN", "女王"}, {"FAIRY", "妖精"}, {"SPADE", "スペード"},
                       {"QUEER", "奇妙"}, {"DIKE", "堤"}};
  for (const Kept& c : kept) {
    const std::string meaning = Meaning(c.word);
    EXPECT_NE(meaning.find(c.holds), std::string::npos) << c.word << ": " << meaning;
    for (const char* slur : {"ｈｏｍｏｓｅｘｕａｌ", "ｌｅｓｂｉａｎ", "ｏｆｆｅｎｓｉｖｅ", "同性愛"})
      EXPECT_EQ(meaning.find(slur), std::string::npos) << c.word << ": " << meaning;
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

TEST_F(SuppliedDictionary, EveryRowIsAnUpperCaseWordOfTwoToSixLettersWithAMeaningForTheGrid) {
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
    // A part-of-speech mark such as 【名】 and then some text.
    const bool marked = meaning.size() > 3 && meaning[0] == u'【' && meaning[2] == u'】';
    bool fullWidth = true;
    for (char16_t c : meaning) fullWidth = fullWidth && !HalfWidth(c);
    // Every place of the results view is filled by one unit; the scan display's 60 places
    // hold the mark and the first equivalent, which ends at the first 、 where there are more.
    const size_t firstItemEnd = meaning.find(u'、');
    const bool firstFits = firstItemEnd == std::u16string::npos || firstItemEnd < kScanUnits;
    // A cut never leaves a dangling separator or space at the end.
    const char16_t last = meaning.empty() ? u' ' : meaning.back();
    const bool cleanEnd = last != u'\u3000' && last != u'、' && last != u'；';
    if (!letters || !vowel || !marked || !fullWidth || !firstFits || !cleanEnd ||
        meaning.size() > kResultsUnits || units >= kMeaningUnits ||
        units != static_cast<int>(meaning.size()))
      bad.push_back(word + " | " + Utf8(meaning));
  }
  sqlite3_finalize(statement);
  EXPECT_GT(rows, 13000);
  EXPECT_TRUE(bad.empty()) << bad.size() << " bad rows, first: " << (bad.empty() ? "" : bad[0]);
}

TEST_F(SuppliedDictionary, MostMeaningsAreJapanese) {
  // A meaning in English is WordNet's gloss: a run of full-width Latin letters after the base
  // word's inflection label, if any.
  int rows = 0, english = 0;
  for (const auto& row : Query("SELECT meaning FROM list")) {
    ++rows;
    const std::string& m = row[0];
    const size_t colon = m.find("：");
    const std::string text = colon == std::string::npos ? m : m.substr(colon);
    // ａ..ｚ are EF BD 81..9A in UTF-8; three in a row make an English word.
    int run = 0;
    bool latinWord = false;
    for (size_t i = 0; i + 2 < text.size(); i += 1) {
      const auto b = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
      if (b(0) == 0xEF && b(1) == 0xBD && b(2) >= 0x81 && b(2) <= 0x9A) {
        latinWord = latinWord || ++run >= 3;
        i += 2;
      } else if ((b(0) & 0xC0) != 0x80) {
        run = 0;
      }
    }
    english += latinWord;
  }
  ASSERT_GT(rows, 0);
  EXPECT_GE(rows - english, rows * 70 / 100) << english << " of " << rows << " rows are English";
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

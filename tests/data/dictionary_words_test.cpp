// Common English words are words of the built dictionary quorvid.db: the function words,
// interjections and forms that WordNet lacks come from our own list or from the regular forms
// beside irregular ones, and those forms take no row that another word already had.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/dictionary.h"
#include "kit/internal.h"

namespace {

// ASCII as the meanings write it: full-width (U+FF01 ... U+FF5E).
std::string FullWidth(const std::string& ascii) {
  std::u16string units;
  for (char c : ascii) units += static_cast<char16_t>(c + 0xFEE0);
  return kit::Utf8(units.c_str());
}

std::string Upper(std::string word) {
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return word;
}

class DictionaryWords : public ::testing::Test {
 protected:
  // One read-only connection for the suite: a missing file fails instead of being created.
  static void SetUpTestSuite() {
    const std::string path = std::string(NURUMO_DATA_DIR) + "/quorvid.db";
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      opened_ = path + ": " + sqlite3_errmsg(db_);
  }
  static void TearDownTestSuite() { sqlite3_close(db_); }
  void SetUp() override { ASSERT_EQ(opened_, "") << "the dictionary did not open"; }

  // What the game's own lookup finds for a word of capitals, in UTF-8; empty for no word.
  static std::string MeaningOf(const std::string& word) {
    const std::u16string units(word.begin(), word.end());
    const Meaning meaning = LookupMeaning(db_, units.c_str());
    return kit::Utf8(meaning.text);
  }

  static inline sqlite3* db_ = nullptr;
  static inline std::string opened_;
};

TEST_F(DictionaryWords, RegularFormsBesideIrregularOnesAreFormsOfTheirBase) {
  struct Form {
    const char* word;
    const char* base;   // in lower case, as the label writes it full-width
    const char* label;  // 複数形 or 過去形
    const char* holds;  // for a past: the base's equivalent in the past
  };
  const Form forms[] = {
      {"WOMEN", "woman", "複数形", nullptr},  // -men by rule, as morphy makes it
      {"SEAMEN", "seaman", "複数形", nullptr},
      {"LAYMEN", "layman", "複数形", nullptr},
      {"SHOWED", "show", "過去形", "見せた"},  // beside the participle shown
      {"SOWED", "sow", "過去形", "蒔いた"},    // beside sown
      {"MOWED", "mow", "過去形", "刈った"},    // beside mown
      {"LEANED", "lean", "過去形", "傾けた"},  // beside leant, which the word list lacks
  };
  for (const Form& f : forms) {
    const std::string mark = f.label == std::string("複数形") ? "【名】" : "【動】";
    const std::string head = mark + FullWidth(f.base) + "の" + f.label + "：";
    const std::string meaning = MeaningOf(f.word);
    if (meaning.rfind(head, 0) != 0) {
      ADD_FAILURE() << f.word << " is no " << f.label << " of " << f.base << ": " << meaning;
      continue;
    }
    // A plural reads as its base word, as far as its room goes; a past holds the base's
    // equivalent in the past.
    const std::string items = meaning.substr(head.size());
    if (f.holds == nullptr)
      EXPECT_EQ(MeaningOf(Upper(f.base)).rfind(mark + items, 0), 0u) << f.word << ": " << meaning;
    else
      EXPECT_NE(items.find(f.holds), std::string::npos) << f.word << ": " << meaning;
  }
}

TEST_F(DictionaryWords, WordsOfOurOwnListBeginWithTheirMarkAndFirstEquivalent) {
  const std::pair<const char*, const char*> words[] = {
      // forms that a listed irregular form hides, and forms the word list lacks
      {"WORKED", "【動】ｗｏｒｋの過去形：働いた（はたらいた）、"},
      {"HANGED", "【動】ｈａｎｇの過去形：絞首刑にした（こうしゅけいにした）、"},
      {"DREAMT", "【動】ｄｒｅａｍの過去形：夢を見た（ゆめをみた）、"},
      {"PEAS", "【名】ｐｅａの複数形：エンドウ豆（エンドウまめ）、"},
      {"OTHERS", "【代】ｏｔｈｅｒの複数形：他の人たち（ほかのひとたち）、"},
      {"FELLAS", "【名】ｆｅｌｌａの複数形：男たち（おとこたち）、"},
      // words that WordNet lacks
      {"ANYONE", "【代】誰か（だれか）、"},
      {"DURING", "【前】〜の間ずっと（あいだずっと）、"},
      {"TOWARD", "【前】〜の方へ（ほうへ）、"},
      {"BESIDE", "【前】〜のそばに、"},
      {"VERSUS", "【前】〜対（たい）、"},
      {"AMIDST", "【前】〜の真ん中に（まんなかに）、"},
      {"CANNOT", "【助】〜できない、"},
      {"OUGHT", "【助】（ｏｕｇｈｔ　ｔｏで）〜すべきである、"},
      {"SHALT", "【助】ｓｈａｌｌの古い形（ｔｈｏｕに使う）：〜するであろう、"},
      {"LEST", "【接】〜しないように、"},
      {"ALBEIT", "【接】〜ではあるが、"},
      {"MISTER", "【名】〜さん、"},
      {"REHAB", "【名】リハビリ、"},
      {"SWEATY", "【形】汗をかいた（あせをかいた）、"},
      {"NAH", "【副】いや、"},
      {"WHOA", "【間】おっと、"},
      {"OOPS", "【間】おっと、しまった"},
      {"OUCH", "【間】痛い（いたい）、"},
      {"UM", "【間】ええと、"},
      {"AMEN", "【間】アーメン（"},
  };
  for (const auto& [word, begins] : words) {
    const std::string meaning = MeaningOf(word);
    EXPECT_EQ(meaning.rfind(begins, 0), 0u) << word << ": " << meaning;
  }
}

TEST_F(DictionaryWords, RegularFormsBesideIrregularOnesTakeNoRowOfAnotherWord) {
  // Spelled like a regular form of a base with irregular ones, each keeps what it was.
  struct Kept {
    const char* word;
    const char* starts;
  };
  const Kept kept[] = {
      {"SINGED", "【動】ｓｉｎｇｅの過去形："},  // not sing's past
      {"MANS", "【動】ｍａｎの三単現："},       // not a plural of man: men
      {"FOOTS", "【動】ｆｏｏｔの三単現："},
      {"GOOSES", "【動】ｇｏｏｓｅの三単現："},
      {"KNIFES", "【動】ｋｎｉｆｅの三単現："},
  };
  for (const Kept& c : kept) {
    const std::string meaning = MeaningOf(c.word);
    EXPECT_EQ(meaning.rfind(c.starts, 0), 0u) << c.word << ": " << meaning;
  }
  // A regular form beside a real irregular one of the same kind would show the irregular
  // verb's or noun's sense (HIDED as 隠した): it stays out.
  for (const char* word : {"HIDED", "TEARED", "PAYED", "FLIED", "CALFS", "LOUSES"})
    EXPECT_EQ(MeaningOf(word), "") << word;
}

TEST_F(DictionaryWords, EveryCommonWordIsAWord) {
  const std::string path = std::string(NURUMO_SOURCE_DIR) + "/tests/data/common_words.txt";
  std::ifstream file(path);
  ASSERT_TRUE(file) << path;
  std::vector<std::string> missing;
  int words = 0;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
      ++words;
      if (MeaningOf(Upper(word)).empty()) missing.push_back(word);
    }
  }
  EXPECT_GT(words, 4000) << path;
  std::string list;
  for (const std::string& word : missing) list += " " + word;
  EXPECT_TRUE(missing.empty()) << missing.size() << " common words are no word:" << list;
}

TEST_F(DictionaryWords, CommonStringsThatAreNoEnglishWordStayOut) {
  const char* absent[] = {
      // what is left of a contraction once its apostrophe is gone
      "DIDN", "DOESN", "ISN", "WOULDN", "LL", "NEEDN",
      // contractions written without one
      "DONT", "THATS", "GONNA", "WANNA", "GOTTA", "OUTTA", "DUNNO", "GIMME", "GOTCHA",
      // foreign words of the subtitles
      "HERR", "OUI", "MERCI", "SENOR",
      // slurs
      "NIGGA", "NIGGAS", "JAP"};
  for (const char* word : absent) EXPECT_EQ(MeaningOf(word), "") << word;
}

}  // namespace

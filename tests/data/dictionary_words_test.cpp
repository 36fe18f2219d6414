// Common English words are words of the built dictionary quorvid.db: the function words,
// interjections and forms that WordNet lacks come from our own list or from the regular forms
// beside irregular ones, and those forms take no row that another word already had.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/dictionary.h"
#include "kit/internal.h"

namespace {

class DictionaryWords : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = std::string(NURUMO_DATA_DIR) + "/quorvid.db";
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK)
        << path << ": " << sqlite3_errmsg(db_);
  }
  void TearDown() override { sqlite3_close(db_); }

  // What the game's own lookup finds for a word of capitals, in UTF-8; empty for no word.
  std::string MeaningOf(const std::string& word) {
    const std::u16string units(word.begin(), word.end());
    const Meaning meaning = LookupMeaning(db_, units.c_str());
    return kit::Utf8(meaning.text);
  }

  sqlite3* db_ = nullptr;
};

TEST_F(DictionaryWords, CommonWordsThatWordNetLacksAreWordsWithTheirLabelAndMeaning) {
  struct Case {
    const char* word;
    const char* starts;  // the part of speech, and the base word with its form where there is one
    const char* holds;   // a Japanese equivalent
  };
  const Case cases[] = {
      // Regular forms beside irregular ones that replace no form of theirs.
      {"WOMEN", "【名】ｗｏｍａｎの複数形：", "女性"},    // -men by rule, as morphy makes it
      {"SHOWED", "【動】ｓｈｏｗの過去形：", "見せた"},   // beside the participle shown
      {"SOWED", "【動】ｓｏｗの過去形：", "蒔いた"},      // beside sown
      {"MOWED", "【動】ｍｏｗの過去形：", "刈った"},      // beside mown
      {"LEANED", "【動】ｌｅａｎの過去形：", "傾けた"},   // beside leant, no word of the list
      {"DIALED", "【動】ｄｉａｌの過去形：", "ダイヤルした"},
      // Our own list: forms whose listed irregular form hides them, and the words WordNet lacks.
      {"WORKED", "【動】ｗｏｒｋの過去形：", "働いた（はたらいた）"},
      {"HANGED", "【動】ｈａｎｇの過去形：", "絞首刑にした"},
      {"DREAMT", "【動】ｄｒｅａｍの過去形：", "夢を見た"},
      {"PEAS", "【名】ｐｅａの複数形：", "エンドウ豆"},
      {"OTHERS", "【代】ｏｔｈｅｒの複数形：", "他の人たち（ほかのひとたち）"},
      {"ANYONE", "【代】", "誰か（だれか）"},
      {"DURING", "【前】", "〜の間に（あいだに）"},
      {"TOWARD", "【前】", "〜に向かって（むかって）"},
      {"BESIDE", "【前】", "〜のそばに"},
      {"VERSUS", "【前】", "〜対（たい）"},
      {"AMIDST", "【前】", "〜の中で"},
      {"CANNOT", "【助】", "〜できない"},
      {"OUGHT", "【助】", "〜すべきである"},
      {"SHALT", "【助】ｓｈａｌｌの古い形", "〜するであろう"},
      {"LEST", "【接】", "〜しないように"},
      {"ALBEIT", "【接】", "〜ではあるが"},
      {"MISTER", "【名】", "〜さん"},
      {"FELLAS", "【名】ｆｅｌｌａの複数形：", "仲間たち"},
      {"REHAB", "【名】", "リハビリ"},
      {"SWEATY", "【形】", "汗をかいた（あせをかいた）"},
      {"NAH", "【副】", "いや"},
      {"WHOA", "【間】", "おっと"},
      {"OOPS", "【間】", "しまった"},
      {"OUCH", "【間】", "痛い（いたい）"},
      {"UM", "【間】", "ええと"},
      {"AMEN", "【間】", "アーメン"},
  };
  for (const Case& c : cases) {
    const std::string meaning = MeaningOf(c.word);
    EXPECT_EQ(meaning.rfind(c.starts, 0), 0u) << c.word << ": " << meaning;
    EXPECT_NE(meaning.find(c.holds), std::string::npos) << c.word << ": " << meaning;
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
      {"BED", "【名】"},   // not a past of be
      {"SEED", "【名】"},  // nor of see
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
      for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (MeaningOf(word).empty()) missing.push_back(word);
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

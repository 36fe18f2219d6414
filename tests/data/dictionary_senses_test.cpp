// The built dictionary's choice of sense: each word's first equivalent translates its usual
// sense, no meaning shows a word that a Japanese reader finds offensive, common words have
// Japanese meanings, and words made from the name of a people are no words at all.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Every row of quorvid.db, read once for the whole suite: upper-case word -> meaning (UTF-8).
class DictionarySenses : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sqlite3* db = nullptr;
    const std::string path = std::string(NURUMO_DATA_DIR) + "/quorvid.db";
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK)
        << path;
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT word, meaning FROM list", -1, &statement, nullptr),
              SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW)
      rows_[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
          reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    sqlite3_finalize(statement);
    sqlite3_close(db);
  }

  static std::string Meaning(const std::string& word) {
    auto it = rows_.find(word);
    return it == rows_.end() ? "" : it->second;
  }

  // The Japanese items of a meaning: after the part-of-speech mark and the base word's
  // label ("ｒｉｓｅの過去形："), split at 、. A meaning in English has one item.
  static std::vector<std::string> Items(const std::string& meaning) {
    std::string text = meaning.substr(std::min(meaning.size(), meaning.find("】") + 3));
    const size_t colon = text.find("：");
    if (colon != std::string::npos && colon < text.find("、")) text = text.substr(colon + 3);
    std::vector<std::string> items;
    for (size_t start = 0;;) {
      const size_t end = text.find("、", start);
      items.push_back(text.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 3;
    }
    return items;
  }

  // The written form of an item: 団結した（だんけつした） -> 団結した.
  static std::string Surface(const std::string& item) { return item.substr(0, item.find("（")); }

  // ａ..ｚ (EF BD 81..9A) three times in a row: a word of an English gloss.
  static bool HasEnglish(const std::string& text) {
    int run = 0;
    for (size_t i = 0; i + 2 < text.size(); ++i) {
      const auto b = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
      if (b(0) == 0xEF && b(1) == 0xBD && b(2) >= 0x81 && b(2) <= 0x9A) {
        if (++run >= 3) return true;
        i += 2;
      } else if ((b(0) & 0xC0) != 0x80) {
        run = 0;
      }
    }
    return false;
  }

  static std::map<std::string, std::string> rows_;
};

std::map<std::string, std::string> DictionarySenses::rows_;

TEST_F(DictionarySenses, FirstEquivalentIsTheUsualSense) {
  struct Case {
    const char* word;
    const char* first;  // the first equivalent, as shown
  };
  const Case cases[] = {
      // A word's own noun before another word's form: not colon's plural, dive's past or
      // dry's comparative.
      {"COLA", "コーラ"},
      {"DOVE", "鳩（はと）"},
      {"DRYER", "乾燥機（かんそうき）"},
      {"ROSE", "上がった（あがった）"},
      // The noun where the adverb and the adjective have no Japanese.
      {"NORTH", "北（きた）"},
      {"EAST", "東（ひがし）"},
      // A later sense of an EDICT word, or a gloss word it holds in passing, gives no first
      // equivalent: 殺す is glossed "to hamper" in its second sense only.
      {"HAMPER", "かご"},
      {"PAWNED", "質に入れた（しちにいれた）"},
      {"UNITED", "団結した（だんけつした）"},
      {"BASED", "基づいた（もとづいた）"},
      {"MAIL", "郵便（ゆうびん）"},
      {"FIRM", "会社（かいしゃ）"},
      {"INSIDE", "内部（ないぶ）"},
      {"FALSE", "誤った（あやまった）"},
      {"RESORT", "リゾート"},
      {"HOLY", "神聖な（しんせいな）"},
      {"FULLY", "十分に（じゅうぶんに）"},
      {"WIDELY", "広く（ひろく）"},
      {"FAIRLY", "相当（そうとう）"},
      {"EITHER", "〜もまた"},
      {"ALIGN", "揃える（そろえる）"},
      {"PITCH", "投げる（なげる）"},
      {"BIAS", "偏見（へんけん）"},
      {"NEARBY", "近く（ちかく）"},
      {"GOODS", "商品（しょうひん）"},
      {"TUMMY", "お腹（おなか）"},
      // The plain word for a man, not 野郎 or やつ.
      {"GUY", "男（おとこ）"},
      {"GUYS", "男（おとこ）"},
      {"FELLOW", "男（おとこ）"},
      {"CHAP", "男（おとこ）"},
      {"CHAPS", "男（おとこ）"},
  };
  for (const Case& c : cases) {
    const std::string meaning = Meaning(c.word);
    EXPECT_EQ(Items(meaning)[0], c.first) << c.word << ": " << meaning;
  }
}

TEST_F(DictionarySenses, CommonWordsWithPlainJapaneseHaveJapaneseMeanings) {
  const char* words[] = {"YES",    "NORTH",  "EAST",   "MODIFY", "LARGER", "FEWER", "LYRICS",
                         "NAVAL",  "SOLAR",  "ABROAD", "POORLY", "PROVED", "FUNDED", "SIXTH",
                         "EIGHTH", "NINTH",  "FIFTH",  "QUENCH", "RABID",  "ROACH", "SEWED",
                         "ESPY"};
  for (const char* word : words) {
    const std::string meaning = Meaning(word);
    EXPECT_NE(meaning, "") << word;
    for (const std::string& item : Items(meaning))
      EXPECT_FALSE(HasEnglish(item)) << word << ": " << meaning;
  }
  // Ordinals read as the Japanese ordinal.
  const std::pair<const char*, const char*> ordinals[] = {
      {"FIFTH", "第五の（だいごの）"}, {"SIXTH", "第六の（だいろくの）"},
      {"EIGHTH", "第八の（だいはちの）"}, {"NINTH", "第九の（だいくの）"}};
  for (const auto& [word, first] : ordinals) EXPECT_EQ(Items(Meaning(word))[0], first) << word;
}

// The words of data/dictionary/ja_never.tsv.
std::vector<std::string> NeverShown() {
  std::ifstream file(std::string(NURUMO_SOURCE_DIR) + "/data/dictionary/ja_never.tsv");
  std::vector<std::string> words;
  for (std::string line; std::getline(file, line);)
    if (!line.empty() && line[0] != '#') words.push_back(line);
  return words;
}

TEST_F(DictionarySenses, NoMeaningShowsAWordNeverShown) {
  std::vector<std::string> never = NeverShown();
  ASSERT_GT(never.size(), 50u);
  // Words that EDICT marks derogatory, sensitive or vulgar in their main sense, for every
  // sense: 気違い "madness" (sens) is no equivalent of enthusiast either, nor 移民 (sens) of
  // emigre; 食らう (vulg) of gobble; 奴 read やつ (derog) of guy.
  for (const char* tagged : {"きちがい", "移民", "食らう", "ちび", "くたばる", "すべた",
                             "くろんぼう", "クロンボ", "あいの子", "ジャップ", "ニガー"})
    never.push_back(tagged);
  // An item is the word itself or the word with an ending the converter adds to it.
  const std::vector<std::string> endings = {"", "な", "の", "する", "した", "している", "を引く",
                                            "を引いた", "を引いている"};
  // What is shown is matched, not its reading: お釜（おかま）, a pot, is no おかま.
  std::vector<std::string> found;
  for (const auto& [word, meaning] : rows_)
    for (const std::string& item : Items(meaning))
      for (const std::string& bad : never)
        for (const std::string& ending : endings)
          if (Surface(item) == bad + ending) found.push_back(word + ": " + item);
  EXPECT_TRUE(found.empty()) << found.size() << " offensive items, first: "
                              << (found.empty() ? "" : found[0]);

  // Words that these were once shown for.
  const std::pair<const char*, const char*> seen[] = {
      {"LIMP", "びっこ"},     {"GUY", "野郎"},       {"GUYS", "野郎"},   {"FELLOW", "野郎"},
      {"CHAP", "野郎"},       {"CHAPS", "野郎"},     {"MADCAP", "精神病者"},
      {"MADMAN", "きちがい"}, {"BEGGAR", "河原者"},  {"RUNT", "禿び"},   {"HOMO", "ホモ"},
      {"FREAK", "きちがい"},  {"JUNKIE", "きちがい"}};
  for (const auto& [word, bad] : seen) {
    const std::string meaning = Meaning(word);
    EXPECT_EQ(meaning.find(bad), std::string::npos) << word << ": " << meaning;
  }
  // A slang word bars only itself: ヌードル, a nude personality, is no ヌードル, noodles.
  EXPECT_NE(Meaning("NOODLE").find("ヌードル"), std::string::npos) << Meaning("NOODLE");
}

TEST_F(DictionarySenses, WordsFromTheNameOfAPeopleAreNoWords) {
  // Their only plain sense casts a people as cheats (welsh, gyp) or names its people in a way
  // they find offensive; their forms go with them.
  for (const char* word : {"WELSH", "WELSHED", "WELCH", "GYP", "GYPS", "GYPPED", "GIP", "GYPSY",
                           "GYPSIES", "GIPSY", "POLACK", "SQUAW", "SQUAWS", "LIMEY"})
    EXPECT_EQ(Meaning(word), "") << word;
  // Words of other peoples' names that mean plain things stay.
  for (const char* word : {"VANDAL", "PADDY", "SCOTCH", "TARTAR"})
    EXPECT_NE(Meaning(word), "") << word;
}

}  // namespace

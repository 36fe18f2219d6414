// The Japanese of the built dictionary quorvid.db, read as a Japanese reader would: each word of
// a meaning said once, no fragment for an item, readings that fit their written forms, forms
// that inflect as their labels say, and the usual reading and form of words that have several.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

#include "kit/internal.h"

namespace {

struct Item {
  std::u16string surface;  // as written, e.g. 走った
  std::u16string reading;  // its kana reading, or the surface where it is kana or explained
  bool readingGiven = false;
};

// One part of speech of a meaning; our own meanings may give more after ；, each with its mark.
struct Part {
  std::u16string label;  // e.g. 過去形 for an inflection, empty for a word's own sense
  std::vector<Item> items;
};

struct Row {
  std::string word;
  std::u16string base;  // the base word of an inflection, full-width
  std::vector<Part> parts;
};

std::string Utf8(const std::u16string& text) {
  return kit::Utf8(text.c_str(), static_cast<int>(text.size()));
}

bool Hiragana(char16_t c) {
  return c >= u'ぁ' && c <= u'ゖ';
}
bool Katakana(char16_t c) {
  return c >= u'ァ' && c <= u'ヶ';
}
bool Kana(char16_t c) {
  return Hiragana(c) || Katakana(c) || c == u'ー';
}
bool FullWidthLatin(char16_t c) {
  return (c >= u'ａ' && c <= u'ｚ') || (c >= u'Ａ' && c <= u'Ｚ');
}

// As said: katakana as hiragana, without the middle dot that parts a loanword's words.
std::u16string Spoken(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c == u'・') continue;
    out += Katakana(c) ? static_cast<char16_t>(c - 0x60) : c;
  }
  return out;
}

std::vector<std::u16string> Split(const std::u16string& text, const std::u16string& marks) {
  std::vector<std::u16string> parts(1);
  for (char16_t c : text) {
    if (marks.find(c) != std::u16string::npos)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

Item ParseItem(const std::u16string& text) {
  Item item{text, text};
  const size_t open = text.find(u'（');
  if (open == std::u16string::npos || text.back() != u'）') return item;
  const std::u16string inside = text.substr(open + 1, text.size() - open - 2);
  bool kana = !inside.empty();
  for (char16_t c : inside) kana = kana && (Kana(c) || c == u'・' || c == u'〜');
  item.surface = text.substr(0, open);
  if (kana) {  // else it explains the word (エース（トランプの１の札）)
    item.reading = inside;
    item.readingGiven = true;
  } else {
    item.reading = item.surface;
  }
  return item;
}

// The rows whose meaning is Japanese, split into items. An English meaning (WordNet's gloss)
// has a run of three full-width Latin letters after its label.
std::vector<Row> JapaneseRows() {
  sqlite3* db = nullptr;
  const std::string path = std::string(NURUMO_DATA_DIR) + "/quorvid.db";
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << path;
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT word, meaning FROM list", -1, &statement, nullptr),
            SQLITE_OK);
  std::vector<Row> rows;
  while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
    Row row;
    row.word = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    std::u16string meaning = static_cast<const char16_t*>(sqlite3_column_text16(statement, 1));
    meaning = meaning.substr(3);  // the part-of-speech mark 【名】
    std::u16string label;
    const size_t colon = meaning.find(u'：');
    if (colon != std::u16string::npos) {
      const std::u16string head = meaning.substr(0, colon);
      const size_t of = head.find(u'の');
      row.base = head.substr(0, of);
      label = of == std::u16string::npos ? u"" : head.substr(of + 1);
      meaning = meaning.substr(colon + 1);
    }
    int latin = 0;
    bool english = false;
    for (char16_t c : meaning) {
      latin = FullWidthLatin(c) ? latin + 1 : 0;
      english = english || latin >= 3;
    }
    if (english) continue;
    for (std::u16string text : Split(meaning, u"；")) {
      Part part;
      if (text.size() > 3 && text[0] == u'【')
        text = text.substr(3);  // a part of speech of its own
      else
        part.label = label;
      for (const std::u16string& item : Split(text, u"、")) part.items.push_back(ParseItem(item));
      row.parts.push_back(part);
    }
    rows.push_back(row);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = JapaneseRows();
  return rows;
}

// Whether a reading fits its written form: the form's kana appear in the reading in their
// places, each run of kanji (or other signs) standing for one kana or more. Our own meanings
// may read only the form's last word (ゆっくり走る（はしる）).
bool Fits(const std::u16string& form, size_t i, const std::u16string& reading, size_t j) {
  if (i == form.size()) return j == reading.size();
  const char16_t c = form[i];
  if (Kana(c)) {
    return j < reading.size() && Spoken(form.substr(i, 1)) == Spoken(reading.substr(j, 1)) &&
           Fits(form, i + 1, reading, j + 1);
  }
  size_t end = i;
  while (end < form.size() && !Kana(form[end])) ++end;
  for (size_t k = j + 1; k <= reading.size(); ++k)
    if (Fits(form, end, reading, k)) return true;
  return false;
}

bool FitsSomeEnd(const std::u16string& form, const std::u16string& reading) {
  for (size_t start = 0; start < form.size(); ++start)
    if (Fits(form, start, reading, 0)) return true;
  return false;
}

bool IsDo(const Row& row) {
  return row.word == "DO" || row.base == u"ｄｏ" || row.base == u"ｄｏｅｓ";
}

TEST(DictionaryForms, EachMeaningSaysEveryWordOnce) {
  std::vector<std::string> repeats;
  for (const Row& row : Rows()) {
    for (const Part& part : row.parts) {
      std::set<std::u16string> said;
      for (const Item& item : part.items)
        if (!item.reading.empty() && !said.insert(Spoken(item.reading)).second)
          repeats.push_back(row.word + ": " + Utf8(item.surface));
    }
  }
  ASSERT_GT(Rows().size(), 13000u);
  EXPECT_TRUE(repeats.empty()) << repeats.size() << " repeats, first " << repeats[0];
}

TEST(DictionaryForms, NoItemIsEmptyOrAFragment) {
  // Okurigana, an auxiliary, or an expression that hangs on a word before it.
  std::set<std::u16string> fragments;
  for (const std::u16string& text :
       Split(u"な の い た て ている ていた とする とした としている ことができる ことができた "
             u"ことができている がかる がかった がかっている ような",
             u" "))
    fragments.insert(text);
  // The bare light verb is do, and only do.
  const std::set<std::u16string> light = {u"する", u"した", u"している"};
  std::vector<std::string> bad;
  for (const Row& row : Rows())
    for (const Part& part : row.parts)
      for (const Item& item : part.items)
        if (item.surface.empty() || fragments.count(item.surface) ||
            (light.count(item.surface) && !IsDo(row)))
          bad.push_back(row.word + ": '" + Utf8(item.surface) + "'");
  EXPECT_TRUE(bad.empty()) << bad.size() << " fragments, first " << bad[0];
}

TEST(DictionaryForms, ReadingsFitTheirWrittenForms) {
  std::vector<std::string> bad;
  size_t read = 0;
  for (const Row& row : Rows()) {
    for (const Part& part : row.parts) {
      for (const Item& item : part.items) {
        // A form that hangs on a word before it (〜まで（ずっと）) comes with a note.
        if (!item.readingGiven || (!item.surface.empty() && item.surface[0] == u'〜')) continue;
        ++read;
        if (!FitsSomeEnd(item.surface, item.reading))
          bad.push_back(row.word + ": " + Utf8(item.surface) + " " + Utf8(item.reading));
      }
    }
  }
  EXPECT_GT(read, 10000u);
  EXPECT_TRUE(bad.empty()) << bad.size() << " misfits, first " << bad[0];
}

TEST(DictionaryForms, InflectedItemsEndAsTheirLabelSays) {
  struct Rule {
    std::u16string label;
    std::vector<std::u16string> ends;  // the item ends in one of these
    std::u16string starts;             // and begins with this
  };
  const Rule rules[] = {{u"過去形", {u"た", u"だ"}, u""},
                        {u"過去分詞", {u"た", u"だ"}, u""},
                        {u"ｉｎｇ形", {u"ている", u"でいる"}, u""},
                        {u"比較級", {}, u"より"},
                        {u"最上級", {}, u"最も"}};
  std::vector<std::string> bad;
  for (const Row& row : Rows()) {
    for (const Rule& rule : rules) {
      if (row.parts[0].label != rule.label) continue;
      for (const Item& item : row.parts[0].items) {
        if (!item.surface.empty() && item.surface[0] == u'〜') continue;  // a modal: 〜だろう
        bool ends = rule.ends.empty();
        for (const std::u16string& end : rule.ends)
          ends = ends ||
                 (item.surface.size() > end.size() &&
                  item.surface.compare(item.surface.size() - end.size(), end.size(), end) == 0);
        if (!ends || item.surface.rfind(rule.starts, 0) != 0)
          bad.push_back(row.word + ": " + Utf8(item.surface));
      }
    }
  }
  EXPECT_TRUE(bad.empty()) << bad.size() << " misformed, first " << bad[0];
}

TEST(DictionaryForms, WrittenFormsShowTheirUsualReading) {
  // A written form with several readings, wherever it is shown.
  struct Case {
    std::u16string surface, reading;
  };
  const Case cases[] = {{u"腹筋", u"ふっきん"},     {u"雑魚", u"ざこ"},
                        {u"教皇", u"きょうこう"},   {u"放免する", u"ほうめんする"},
                        {u"聖者", u"せいじゃ"},     {u"他の", u"ほかの"},
                        {u"戯け者", u"たわけもの"}, {u"持ってきた", u"もってきた"},
                        {u"問うた", u"とうた"},     {u"来た", u"きた"}};
  for (const Case& c : cases) {
    int shown = 0;
    for (const Row& row : Rows()) {
      for (const Part& part : row.parts) {
        for (const Item& item : part.items) {
          if (item.surface != c.surface) continue;
          ++shown;
          EXPECT_EQ(Utf8(item.reading), Utf8(c.reading)) << row.word;
        }
      }
    }
    EXPECT_GT(shown, 0) << Utf8(c.surface) << " is shown nowhere";
  }
}

TEST(DictionaryForms, ASpellingOfTwoWordsShowsTheReadingOfTheWordMeant) {
  // 汗 is あせ (sweat) and かん (khan): a row for khan never reads it as sweat.
  struct Case {
    std::string word;
    std::u16string surface, otherWordsReading;
  };
  const Case cases[] = {{"KHAN", u"汗", u"あせ"},         {"CHORD", u"弦", u"つる"},
                        {"POLE", u"極", u"ごく"},         {"PRINCE", u"公", u"おおやけ"},
                        {"YUAN", u"元", u"もと"},         {"FASTEN", u"留める", u"とどめる"},
                        {"KARMA", u"業", u"ぎょう"}};
  for (const Case& c : cases) {
    bool found = false;
    for (const Row& row : Rows()) {
      if (row.word != c.word) continue;
      found = true;
      for (const Part& part : row.parts)
        for (const Item& item : part.items)
          EXPECT_FALSE(item.surface == c.surface && item.reading == c.otherWordsReading)
              << c.word << " shows " << Utf8(c.surface) << "（" << Utf8(c.otherWordsReading) << "）";
    }
    EXPECT_TRUE(found) << c.word << " is no row";
  }
}

TEST(DictionaryForms, NounsStandAsAdjectivesAsJapaneseSaysAndNoBrokenFormIsLeft) {
  const std::set<std::u16string> broken = {u"聖な",           u"黄色な",       u"未使用な",
                                           u"持ってくた",     u"落ちゆった",   u"あっている",
                                           u"ついていている", u"押していいた", u"異なり"};
  std::set<std::u16string> found;
  for (const Row& row : Rows()) {
    for (const Part& part : row.parts) {
      for (const Item& item : part.items) {
        found.insert(item.surface);
        EXPECT_EQ(broken.count(item.surface), 0u) << row.word << ": " << Utf8(item.surface);
      }
    }
  }
  const std::u16string said[] = {u"神聖な", u"黄色い", u"未使用の", u"最低の"};
  for (const std::u16string& form : said)
    EXPECT_EQ(found.count(form), 1u) << Utf8(form) << " is shown nowhere";
}

}  // namespace

// The dictionary: the connection opened once, and each candidate looked up by a bound
// parameter; failures show as debug texts on the screen, as the player would report them.
#include "game/dictionary.h"

#include <sqlite3.h>

#include "kit/kit.h"

namespace {

// The word is bound, never pasted into the SQL text. LIKE finds it whatever case the
// dictionary stores it in; the _v2 form keeps SQLite's LIKE index optimisation with a
// bound parameter.
constexpr char16_t kQuery[] = u"SELECT meaning FROM list WHERE word LIKE ?1 LIMIT 1;";

void CopyMeaning(Meaning& meaning, const char16_t* text) {
  int i = 0;
  if (text != nullptr) {
    for (; i < kMeaningUnits - 1 && text[i] != 0; ++i) meaning.text[i] = text[i];
  }
  meaning.text[i] = 0;
}

}  // namespace

sqlite3* OpenDictionary() {
  sqlite3* database = nullptr;
  if (sqlite3_open16(u"quorvid.db", &database) != SQLITE_OK) printfDx(u"SQLITE_OPEN_ERROR");
  return database;
}

Meaning LookupMeaning(sqlite3* database, const char16_t* word) {
  Meaning meaning;
  meaning.text[0] = 0;
  sqlite3_stmt* statement = nullptr;
  // SQLite may fail to allocate a connection at all; a null one would crash the prepare.
  int result = SQLITE_MISUSE;
  if (database != nullptr)
    result = sqlite3_prepare16_v2(database, kQuery, -1, &statement, nullptr);
  if (result == SQLITE_OK) result = sqlite3_bind_text16(statement, 1, word, -1, SQLITE_STATIC);
  if (result != SQLITE_OK) {
    printfDx(u"SQLITE_PREPARE_ERROR");
  } else {
    while ((result = sqlite3_step(statement)) == SQLITE_ROW)
      CopyMeaning(meaning, static_cast<const char16_t*>(sqlite3_column_text16(statement, 0)));
    if (result != SQLITE_DONE) printfDx(u"SQLITE_DONE_ERROR");
  }
  sqlite3_finalize(statement);
  return meaning;
}

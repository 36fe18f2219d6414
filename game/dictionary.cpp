// The dictionary: the connection opened once, and each candidate looked up by a bound
// parameter; failures show as debug texts on the screen, as the player would report them.
#include "game/dictionary.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>

#include "kit/kit.h"

namespace {

constexpr char kDictionaryFile[] = "quorvid.db";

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

// SQLite's own opens (the dictionary, and a journal it finds beside it) never wait: a
// FIFO opened to read would wait for a writer for good.
int OpenWithoutWaiting(const char* path, int flags, int mode) {
  return open(path, flags | O_NONBLOCK, static_cast<mode_t>(mode));
}

void NeverWaitInOpen() {
  static const bool done = [] {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    return vfs != nullptr && vfs->iVersion >= 3 && vfs->xSetSystemCall != nullptr &&
           vfs->xSetSystemCall(vfs, "open",
                               reinterpret_cast<sqlite3_syscall_ptr>(&OpenWithoutWaiting)) ==
               SQLITE_OK;
  }();
  (void)done;
}

}  // namespace

sqlite3* OpenDictionary() {
  // Read only: nothing is ever created, neither a missing file nor a dangling link's
  // target. A missing dictionary shows what it always has, no text now and a prepare
  // error at each lookup, as does a device, which reads as an empty database. What can
  // be no database file at all shows the open error.
  struct stat file;
  if (stat(kDictionaryFile, &file) != 0) {
    if (errno != ENOENT) printfDx(u"SQLITE_OPEN_ERROR");
    return nullptr;
  }
  if (S_ISCHR(file.st_mode) || S_ISBLK(file.st_mode)) return nullptr;
  if (!S_ISREG(file.st_mode)) {
    printfDx(u"SQLITE_OPEN_ERROR");
    return nullptr;
  }
  NeverWaitInOpen();
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(kDictionaryFile, &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    printfDx(u"SQLITE_OPEN_ERROR");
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

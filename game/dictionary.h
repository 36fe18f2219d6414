// The dictionary: one SQLite connection to "quorvid.db" and one lookup per candidate.
#pragma once

struct sqlite3;

constexpr int kMeaningUnits = 2048;  // 2047 units and the terminating zero

struct Meaning {
  char16_t text[kMeaningUnits];
};

// Opens "quorvid.db" in the working directory to read, creating nothing. Shows
// SQLITE_OPEN_ERROR when it cannot be opened (nothing for a missing file) and returns
// whatever handle SQLite left, or null, so that later lookups fail at their prepare.
sqlite3* OpenDictionary();
// The meaning of word (ASCII capitals), or the empty text when it is not found.
Meaning LookupMeaning(sqlite3* database, const char16_t* word);

// The cost of one dictionary lookup (prepare, step, finalize) as the game makes it, on the
// game's own dictionary, beside the pasted query on a copy of the table without an index.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/dictionary.h"

namespace {

const std::string kDictionary = std::string(NURUMO_DATA_DIR) + "/quorvid.db";

std::vector<std::u16string> SampleWords(sqlite3* db) {
  std::vector<std::u16string> words;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT upper(word) FROM list ORDER BY word LIMIT 2000;", -1, &st, nullptr);
  int i = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const char* w = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (i++ % 20 == 0) words.emplace_back(w, w + std::char_traits<char>::length(w));
  }
  sqlite3_finalize(st);
  // Misses cost as much as hits: the scan looks up far more of them.
  for (auto w : {u"QZQ", u"CATSX", u"ZZZZZZ", u"AEIOU"}) words.emplace_back(w);
  return words;
}

void BM_LookupMeaning(benchmark::State& state) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(kDictionary.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    state.SkipWithError("no dictionary built");
    return;
  }
  auto words = SampleWords(db);
  size_t i = 0;
  for (auto _ : state) {
    Meaning m = LookupMeaning(db, words[i++ % words.size()].c_str());
    benchmark::DoNotOptimize(m.text[0]);
  }
  sqlite3_close(db);
}
BENCHMARK(BM_LookupMeaning);

// The query text with the word pasted in, on a table with no index on word.
void BM_PastedQueryWithoutIndex(benchmark::State& state) {
  const std::string copy = "/tmp/nurumo-bench-noindex.db";
  std::remove(copy.c_str());
  sqlite3* db = nullptr;
  sqlite3_open(copy.c_str(), &db);
  std::string attach = "ATTACH '" + kDictionary + "' AS src;";
  if (sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "CREATE TABLE list AS SELECT word, meaning FROM src.list; DETACH src;",
                   nullptr, nullptr, nullptr) != SQLITE_OK) {
    state.SkipWithError("no dictionary built");
    sqlite3_close(db);
    return;
  }
  auto words = SampleWords(db);
  size_t i = 0;
  for (auto _ : state) {
    std::u16string query =
        u"SELECT meaning FROM list WHERE word LIKE '" + words[i++ % words.size()] + u"' LIMIT 1;";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare16(db, query.c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text16(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  std::remove(copy.c_str());
}
BENCHMARK(BM_PastedQueryWithoutIndex);

}  // namespace

BENCHMARK_MAIN();

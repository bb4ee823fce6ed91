// GameLocalDB's GetValue/SetValue against hand-written sqlite3 prepared statements doing the
// same work (look-up; look-up then update) on the same file of 100,000 rows, the two sides in
// turns. The raw connection takes the journal settings GameLocalDB gives its own.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "services/database/game_local_db.h"
#include "support/alternating.h"

namespace {

constexpr int kRows = 100'000;

std::string KeyOf(int i) { return "key_" + std::to_string(i); }

// One database file shared by every benchmark: the engine with its GameLocalDB and a raw
// connection of its own.
class Fixture {
 public:
  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }
  qv::GameLocalDB& db() { return *qv::GameLocalDB::INSTANCE(); }
  sqlite3* raw() { return raw_; }
  const std::string& RandomKey() { return keys_[pick_(random_)]; }

  ~Fixture() {
    sqlite3_close(raw_);
    engine_.reset();
    std::filesystem::remove_all(root_);
  }

 private:
  Fixture() : root_(std::filesystem::temp_directory_path() / ("bench_database_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(root_);
    engine::EngineOptions options;
    options.app.persistentDataPath = root_.string();
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    sqlite3_open((root_ / "gamedata.db").c_str(), &raw_);
    sqlite3_exec(raw_, "CREATE TABLE common(userId int, key char(32), value text); BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(raw_, "INSERT INTO common VALUES (0, ?1, ?2)", -1, &insert, nullptr);
    for (int i = 0; i < kRows; ++i) {
      keys_.push_back(KeyOf(i));
      sqlite3_bind_text(insert, 1, keys_.back().c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 2, "a value of some forty characters length.", -1, SQLITE_STATIC);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(raw_, "COMMIT", nullptr, nullptr, nullptr);
    db().GetValue("warm-up");  // opens the file and adds the (userId, key) index
    sqlite3_exec(raw_, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);  // sees the journal mode
    MirrorSync();
  }

  // Normal sync with a write-ahead log (as GameLocalDB has it when the file uses one), full sync
  // with a rollback journal (SQLite's default).
  void MirrorSync() {
    sqlite3_stmt* mode = nullptr;
    sqlite3_prepare_v2(raw_, "PRAGMA journal_mode", -1, &mode, nullptr);
    const bool wal = sqlite3_step(mode) == SQLITE_ROW &&
                     std::string(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0))) == "wal";
    sqlite3_finalize(mode);
    sqlite3_exec(raw_, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    std::printf("journal mode of gamedata.db: %s\n", wal ? "wal, normal sync" : "rollback journal, full sync");
  }

  std::filesystem::path root_;
  std::unique_ptr<engine::Engine> engine_;
  sqlite3* raw_ = nullptr;
  std::vector<std::string> keys_;
  std::mt19937 random_{42};
  std::uniform_int_distribution<int> pick_{0, kRows - 1};
};

// The raw statements of both comparisons, prepared once as GameLocalDB keeps its own.
struct RawStatements {
  explicit RawStatements(sqlite3* db) {
    sqlite3_prepare_v2(db, "SELECT value FROM common WHERE userId = ?1 AND key = ?2", -1, &select, nullptr);
    sqlite3_prepare_v2(db, "UPDATE common SET value = ?3 WHERE userId = ?1 AND key = ?2", -1, &update, nullptr);
  }
  ~RawStatements() {
    sqlite3_finalize(select);
    sqlite3_finalize(update);
  }
  bool Find(const std::string& key, std::string* value) {
    sqlite3_bind_int64(select, 1, 0);
    sqlite3_bind_text(select, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const bool found = sqlite3_step(select) == SQLITE_ROW;
    if (found && value != nullptr)
      value->assign(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)), sqlite3_column_bytes(select, 0));
    sqlite3_reset(select);
    return found;
  }
  void Update(const std::string& key, const std::string& value) {
    sqlite3_bind_int64(update, 1, 0);
    sqlite3_bind_text(update, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(update, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    sqlite3_step(update);
    sqlite3_reset(update);
  }
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* update = nullptr;
};

// A look-up: GameLocalDB.GetValue against the raw select.
void BM_GetValue(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  RawStatements raw(f.raw());
  qvbench::Alternate(state,
                     {{"GameLocalDB",
                       [&](int64_t n) {
                         for (int64_t i = 0; i < n; ++i) benchmark::DoNotOptimize(f.db().GetValue(f.RandomKey()));
                       }},
                      {"raw",
                       [&](int64_t n) {
                         for (int64_t i = 0; i < n; ++i) {
                           std::string value;
                           raw.Find(f.RandomKey(), &value);
                           benchmark::DoNotOptimize(value);
                         }
                       }}},
                     200);
}
BENCHMARK(BM_GetValue);

// A write as a player's settings see it: SetValue (look-up, then update, one commit) against
// the raw select and update on a connection with the same journal settings. What a write costs
// the main thread is the GameLocalDB_ns figure.
void BM_SetValue(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  RawStatements raw(f.raw());
  int n = 0;
  qvbench::Alternate(state,
                     {{"GameLocalDB",
                       [&](int64_t count) {
                         for (int64_t i = 0; i < count; ++i) f.db().SetValue(f.RandomKey(), ++n);
                       }},
                      {"raw",
                       [&](int64_t count) {
                         for (int64_t i = 0; i < count; ++i) {
                           const std::string& key = f.RandomKey();
                           if (raw.Find(key, nullptr)) raw.Update(key, std::to_string(++n));
                         }
                       }}},
                     10);
}
BENCHMARK(BM_SetValue)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();

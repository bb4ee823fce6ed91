// GameLocalDB's GetValue/SetValue against hand-written sqlite3 prepared statements doing the
// same work (look-up; look-up then update) on the same file of 100,000 rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "services/database/game_local_db.h"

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
  }

  std::filesystem::path root_;
  std::unique_ptr<engine::Engine> engine_;
  sqlite3* raw_ = nullptr;
  std::vector<std::string> keys_;
  std::mt19937 random_{42};
  std::uniform_int_distribution<int> pick_{0, kRows - 1};
};

void BM_GetValue_GameLocalDB(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  for (auto _ : state) benchmark::DoNotOptimize(f.db().GetValue(f.RandomKey()));
}
BENCHMARK(BM_GetValue_GameLocalDB);

void BM_GetValue_RawSqlite(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(f.raw(), "SELECT value FROM common WHERE userId = ?1 AND key = ?2", -1, &select, nullptr);
  for (auto _ : state) {
    const std::string& key = f.RandomKey();
    sqlite3_bind_int64(select, 1, 0);
    sqlite3_bind_text(select, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::string value;
    if (sqlite3_step(select) == SQLITE_ROW)
      value.assign(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)), sqlite3_column_bytes(select, 0));
    sqlite3_reset(select);
    benchmark::DoNotOptimize(value);
  }
  sqlite3_finalize(select);
}
BENCHMARK(BM_GetValue_RawSqlite);

void BM_SetValue_GameLocalDB(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  int n = 0;
  for (auto _ : state) f.db().SetValue(f.RandomKey(), ++n);
}
BENCHMARK(BM_SetValue_GameLocalDB);

void BM_SetValue_RawSqlite(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(f.raw(), "SELECT value FROM common WHERE userId = ?1 AND key = ?2", -1, &select, nullptr);
  sqlite3_prepare_v2(f.raw(), "UPDATE common SET value = ?3 WHERE userId = ?1 AND key = ?2", -1, &update, nullptr);
  int n = 0;
  for (auto _ : state) {
    const std::string& key = f.RandomKey();
    const std::string value = std::to_string(++n);
    sqlite3_bind_int64(select, 1, 0);
    sqlite3_bind_text(select, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const bool found = sqlite3_step(select) == SQLITE_ROW;
    sqlite3_reset(select);
    benchmark::DoNotOptimize(found);
    sqlite3_bind_int64(update, 1, 0);
    sqlite3_bind_text(update, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(update, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    sqlite3_step(update);
    sqlite3_reset(update);
  }
  sqlite3_finalize(select);
  sqlite3_finalize(update);
}
BENCHMARK(BM_SetValue_RawSqlite);

}  // namespace

BENCHMARK_MAIN();

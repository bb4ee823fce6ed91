/*
 * Keeps small text settings in SQLite rows found by user id and key, and passes raw SQL through to
 * the same connection. Awake opens the database and OnDestroy closes it; between them the short
 * overloads fill in the default table or user and end in the one that takes every argument. That
 * one takes the table's statements from a cache, makes sure of the index, binds its arguments and
 * runs the statement through the helper. The cache is emptied whenever the connection is closed
 * here.
 */
#include "services/database/game_local_db.h"

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/core/log.h"
#include "engine/core/scene_singleton.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {
using Param = SQliteHelper::Param;
constexpr std::string_view kValueColumn = "value";

std::string Text(std::string_view view) { return std::string(view); }
}  // namespace

GameLocalDB* GameLocalDB::INSTANCE() { return engine::SceneSingleton<GameLocalDB>::Get("GameLocalDB"); }

void GameLocalDB::Destroy() {
  if (GameLocalDB* live = engine::SceneSingleton<GameLocalDB>::Live()) engine::Destroy(live->gameObject());
  engine::SceneSingleton<GameLocalDB>::Set(nullptr);
}

void GameLocalDB::Awake() {
  engine::SceneSingleton<GameLocalDB>::Set(this);
  engine::DontDestroyOnLoad(gameObject());
  // TryOpen does nothing while a connection is open, so an earlier one is closed first. The cache
  // goes with it, because its index flags hold for one connection only.
  helper_.TryClose();
  tables_.clear();
  std::filesystem::path file = std::filesystem::path(engine::Application::persistentDataPath()) / DatabaseFileName;
  helper_.TryOpen(file.string());
}

void GameLocalDB::OnDestroy() {
  helper_.TryClose();
  tables_.clear();
  engine::SceneSingleton<GameLocalDB>::Release(this);
}

// The returned reference stays valid while other tables are added, since map nodes do not move,
// but not past the clear in Awake or OnDestroy.
GameLocalDB::TableStatements& GameLocalDB::StatementsOf(std::string_view tableName) {
  auto it = tables_.find(tableName);
  if (it != tables_.end()) return it->second;
  const std::string table = SQliteHelper::QuoteIdentifier(tableName);
  // Column names stay bare: a double-quoted name that a table lacks would silently read as a
  // text literal in SQLite instead of failing.
  const std::string byKey = " WHERE userId = ?1 AND key = ?2";
  TableStatements s;
  s.select = "SELECT value FROM " + table + byKey;
  s.selectAll = "SELECT value FROM " + table + " WHERE userId = ?1";
  s.selectAllLimited = s.selectAll + " LIMIT ?2";
  // The value is ?3 here and in the insert, so SetValue can bind one array for both and pass only
  // its first two entries to the look-up.
  s.update = "UPDATE " + table + " SET value = ?3" + byKey;
  // Fills columns by position, so it relies on the order userId, key, value in UserTableDefCol.
  s.insert = "INSERT INTO " + table + " VALUES (?1, ?2, ?3)";
  s.remove = "DELETE FROM " + table + byKey;
  return tables_.emplace(std::string(tableName), std::move(s)).first->second;
}

void GameLocalDB::EnsureIndex(std::string_view tableName, TableStatements& statements) {
  // An unknown table leaves the flag unset, so the index is tried again once the table exists.
  if (statements.indexChecked || !helper_.TryCheckTable(tableName)) return;
  // Without it every look-up scans the table; files written before it existed get it here.
  // Tried once per connection: a table without these columns logs its error only once.
  statements.indexChecked = true;
  // SQLite index names are unique per database, not per table, so the table name is part of it:
  // "common" gives gamelocaldb_userId_key:common.
  const std::string index = SQliteHelper::QuoteIdentifier("gamelocaldb_userId_key:" + Text(tableName));
  helper_.ExecNonQuery(
      tableName, "",
      "CREATE INDEX IF NOT EXISTS " + index + " ON " + SQliteHelper::QuoteIdentifier(tableName) + " (userId, key)");
}

// ---- reads ---------------------------------------------------------------------------------

std::string GameLocalDB::GetValue(const DbText& key) { return GetValue(UserTableDefName, UserTableDefId, key, ""); }

std::string GameLocalDB::GetValue(const DbText& key, std::string_view defValue) {
  return GetValue(UserTableDefName, UserTableDefId, key, defValue);
}

std::string GameLocalDB::GetValue(int userId, const DbText& key, std::string_view defValue) {
  return GetValue(UserTableDefName, userId, key, defValue);
}

std::string GameLocalDB::GetValue(std::string_view tableName, int userId, const DbText& key,
                                  std::string_view defValue) {
  if (!helper_.TryCheckTable(tableName)) return Text(defValue);
  TableStatements& statements = StatementsOf(tableName);
  EnsureIndex(tableName, statements);
  const Param params[] = {int64_t{userId}, key.view()};
  std::optional<std::string> value;
  // A negative count is a failure, and no value means no row. A stored empty text counts as
  // missing too.
  if (helper_.ExecQuery(tableName, statements.select, kValueColumn, 1, value, params) < 0 || !value || value->empty())
    return Text(defValue);
  return std::move(*value);
}

std::optional<std::string> GameLocalDB::GetAllValues(int userId) { return GetAllValues(UserTableDefName, userId, 0); }

std::optional<std::string> GameLocalDB::GetAllValues(int userId, int limit) {
  return GetAllValues(UserTableDefName, userId, limit);
}

std::optional<std::string> GameLocalDB::GetAllValues(std::string_view tableName, int userId) {
  return GetAllValues(tableName, userId, 0);
}

std::optional<std::string> GameLocalDB::GetAllValues(std::string_view tableName, int userId, int limit) {
  std::optional<std::string> value;
  if (helper_.TryCheckTable(tableName)) {
    TableStatements& statements = StatementsOf(tableName);
    EnsureIndex(tableName, statements);
    const Param params[] = {int64_t{userId}, int64_t{limit}};
    const bool limited = limit > 0;
    // Binding a parameter that a statement lacks fails in SQLite, and only the limited statement
    // has ?2. So limit 5 binds two values, limit 0 just the user id.
    helper_.ExecQuery(tableName, limited ? statements.selectAllLimited : statements.selectAll, kValueColumn, limit,
                      value, std::span<const Param>(params, limited ? 2 : 1));
  } else {
    value.emplace();  // what the query runner gives for a table it does not know
  }
  // A failed read or an unknown table leaves an empty text, which becomes an empty array here.
  // With limit 1 it stays an empty text, while a query that finds no row gives none.
  if (value && value->empty() && limit != 1) return "[]";
  return value;
}

// ---- writes --------------------------------------------------------------------------------

void GameLocalDB::SetValue(const DbText& key, const DbText& value) {
  SetValue(UserTableDefName, UserTableDefId, key, value);
}

void GameLocalDB::SetValue(int userId, const DbText& key, const DbText& value) {
  SetValue(UserTableDefName, userId, key, value);
}

void GameLocalDB::SetValue(std::string_view tableName, int userId, const DbText& key, const DbText& value) {
  helper_.TryCreateTable(tableName, UserTableDefCol);
  TableStatements& statements = StatementsOf(tableName);
  EnsureIndex(tableName, statements);
  const Param params[] = {int64_t{userId}, key.view(), value.view()};
  std::optional<std::string> found;
  // The column definition has no unique constraint, so this look-up is what keeps one row per user
  // and key: setting "volume" to 3 and then to 5 inserts first, then finds the row and updates it.
  const int rows =
      helper_.ExecQuery(tableName, statements.select, kValueColumn, 1, found, std::span<const Param>(params, 2));
  // Inserting after a failed look-up could add a second row for a key that already has one.
  if (rows < 0) {
    QVDebug::LogError(engine::FormatIndexed("Try query tableName[{0}] userId[{1}] key[{2}] failed",
                                            {Text(tableName), std::to_string(userId), Text(key.view())}));
    return;
  }
  helper_.ExecNonQuery(tableName, UserTableDefCol, rows > 0 ? statements.update : statements.insert, false, params);
}

void GameLocalDB::DeleteValue(const DbText& key) { DeleteValue(UserTableDefName, UserTableDefId, key); }

void GameLocalDB::DeleteValue(int userId, const DbText& key) { DeleteValue(UserTableDefName, userId, key); }

void GameLocalDB::DeleteValue(std::string_view tableName, int userId, const DbText& key) {
  if (!helper_.TryCreateTable(tableName, UserTableDefCol)) return;  // closed, or logged by the helper
  TableStatements& statements = StatementsOf(tableName);
  EnsureIndex(tableName, statements);
  const Param params[] = {int64_t{userId}, key.view()};
  helper_.ExecNonQuery(tableName, UserTableDefCol, statements.remove, false, params);
}

// ---- raw pass-throughs -----------------------------------------------------------------------

std::optional<std::string> GameLocalDB::TryExecQuery(std::string_view tableName, std::string_view sql,
                                                     std::string_view name, int maxCount) {
  std::optional<std::string> value;
  // For a table the helper does not know, the SQL does not run and the result is an empty text.
  helper_.ExecQuery(tableName, sql, name, maxCount, value);
  return value;
}

int GameLocalDB::TryExecNonQuery(std::string_view tableName, std::string_view colDefine, std::string_view sql,
                                 bool inputJSON) {
  return helper_.ExecNonQuery(tableName, colDefine, sql, inputJSON);
}

int GameLocalDB::TryAddOrUpdate(std::string_view tableName, std::string_view colDefine, std::string_view query,
                                std::string_view name, std::string_view addSQL, std::string_view updateSQL) {
  if (!helper_.TryCheckTable(tableName)) return helper_.ExecNonQuery(tableName, colDefine, addSQL);
  std::optional<std::string> found;
  const int rows = helper_.ExecQuery(tableName, query, name, 1, found);
  // The query reports failure as -1; -2 matches what ExecNonQuery returns, so callers see one
  // failure value.
  if (rows < 0) return -2;
  return helper_.ExecNonQuery(tableName, colDefine, rows > 0 ? updateSQL : addSQL);
}

}  // namespace qv

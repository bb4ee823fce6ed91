#include "services/database/sqlite_helper.h"

#include <sqlite3.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "services/logging/qv_debug.h"

namespace qv {

namespace {

// Gives a statement back when its use ends: cached ones are reset (releasing their read lock)
// and unbound, the others finalised.
class StatementUse {
 public:
  StatementUse(sqlite3_stmt* statement, bool cached) : statement_(statement), cached_(cached) {}
  ~StatementUse() {
    if (statement_ == nullptr) return;
    if (cached_) {
      sqlite3_reset(statement_);
      sqlite3_clear_bindings(statement_);
    } else {
      sqlite3_finalize(statement_);
    }
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
  bool cached_;
};

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (text == nullptr) return {};  // SQL NULL reads as the empty text
  return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

int ColumnIndex(sqlite3_stmt* statement, std::string_view name) {
  for (int i = 0, n = sqlite3_column_count(statement); i < n; ++i)
    if (const char* column = sqlite3_column_name(statement, i); column != nullptr && name == column) return i;
  return -1;
}

// The strings of the JSON array `sql`; anything else is the caller's error.
std::vector<std::string> StatementList(std::string_view sql) {
  nlohmann::json list = nlohmann::json::parse(sql.begin(), sql.end(), nullptr, /*allow_exceptions=*/false);
  if (!list.is_array()) throw std::invalid_argument("statement list is not a JSON array");
  std::vector<std::string> statements;
  statements.reserve(list.size());
  for (const auto& entry : list) {
    if (!entry.is_string()) throw std::invalid_argument("statement list holds a value that is not a string");
    statements.push_back(entry.get<std::string>());
  }
  return statements;
}

}  // namespace

void SQliteHelper::TryOpen(const std::string& databaseFile) {
  if (db_ != nullptr) return;
  int rc = sqlite3_open_v2(databaseFile.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    // Reading the schema is also what finds a damaged or locked file: opening alone reads nothing.
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master", -1, &statement, nullptr);
    StatementUse use(statement, false);
    tableNames_.insert("sqlite_master");
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(statement)) == SQLITE_ROW) tableNames_.emplace(ColumnText(statement, 0));
    }
    if (rc == SQLITE_DONE) {
      UseWriteAheadLog();
      return;
    }
  }
  QVDebug::LogError(db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  TryClose();
}

void SQliteHelper::UseWriteAheadLog() {
  // With a write-ahead log a commit is one append to the log, synced only when the log is
  // checkpointed into the file: a killed process loses no committed write (the log is in the
  // system's cache), a power cut may lose the last commits but never damages the file. Normal
  // sync is only that safe with the log, so it is set only when the log took effect.
  sqlite3_stmt* statement = nullptr;
  std::string mode;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW)
    mode = ColumnText(statement, 0);
  sqlite3_finalize(statement);
  if (mode != "wal") {
    QVDebug::LogWarning("gamedata: no write-ahead log (" + (mode.empty() ? std::string(sqlite3_errmsg(db_)) : mode) +
                        "), every commit syncs the file");
    return;
  }
  sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
}

void SQliteHelper::TryClose() {
  for (auto& [sql, statement] : cached_) sqlite3_finalize(statement);
  cached_.clear();
  tableNames_.clear();
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
}

bool SQliteHelper::TryCheckTable(std::string_view tableName) const {
  return tableNames_.find(tableName) != tableNames_.end();
}

bool SQliteHelper::TryCheckSQL(const std::vector<std::string>& sqls) {
  return std::none_of(sqls.begin(), sqls.end(), [](const std::string& s) { return s.empty(); });
}

std::string SQliteHelper::QuoteIdentifier(std::string_view name) {
  std::string quoted;
  quoted.reserve(name.size() + 2);
  quoted += '"';
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

bool SQliteHelper::TryCreateTable(std::string_view tableName, std::string_view colDefine) {
  if (db_ == nullptr) return false;
  if (TryCheckTable(tableName) || colDefine.empty()) return true;
  // IF NOT EXISTS: a table made by a raw statement is not in the known set yet.
  if (!RunAll("CREATE TABLE IF NOT EXISTS " + QuoteIdentifier(tableName) + std::string(colDefine), {})) return false;
  tableNames_.emplace(tableName);
  return true;
}

int SQliteHelper::Prepare(std::string_view sql, bool cached, sqlite3_stmt*& statement, std::string_view* tail) {
  statement = nullptr;
  if (cached) {
    if (auto it = cached_.find(sql); it != cached_.end()) {
      statement = it->second;
      return SQLITE_OK;
    }
  }
  const char* rest = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), cached ? SQLITE_PREPARE_PERSISTENT : 0,
                              &statement, &rest);
  if (tail != nullptr) *tail = rc == SQLITE_OK ? sql.substr(static_cast<size_t>(rest - sql.data())) : sql.substr(0, 0);
  if (rc == SQLITE_OK && cached && statement != nullptr) cached_.emplace(std::string(sql), statement);
  return rc;
}

bool SQliteHelper::Bind(sqlite3_stmt* statement, std::span<const Param> params) {
  for (size_t i = 0; i < params.size(); ++i) {
    const int slot = static_cast<int>(i) + 1;
    int rc;
    if (const auto* number = std::get_if<int64_t>(&params[i])) {
      rc = sqlite3_bind_int64(statement, slot, *number);
    } else {
      std::string_view text = std::get<std::string_view>(params[i]);
      // A null pointer would bind SQL NULL; an empty text must stay an empty text. The bytes
      // outlive the statement's use: bindings are cleared when it is given back.
      rc = sqlite3_bind_text(statement, slot, text.data() != nullptr ? text.data() : "", static_cast<int>(text.size()),
                             SQLITE_STATIC);
    }
    if (rc != SQLITE_OK) return false;
  }
  return true;
}

void SQliteHelper::LogLastError() { QVDebug::LogError(sqlite3_errmsg(db_)); }

int SQliteHelper::ExecQuery(std::string_view tableName, std::string_view sql, std::string_view name, int maxCount,
                            std::optional<std::string>& value, std::span<const Param> params) {
  value.emplace();
  if (db_ == nullptr || !TryCheckSQL(sql) || !TryCheckTable(tableName)) return -1;
  const bool cached = !params.empty();
  sqlite3_stmt* statement = nullptr;
  const int prepared = Prepare(sql, cached, statement, nullptr);
  StatementUse use(statement, cached);
  const bool single = maxCount == 1 || maxCount < 0;
  const auto fail = [&] {
    LogLastError();
    value.emplace();
    return -1;
  };
  if (prepared != SQLITE_OK) return fail();
  if (statement != nullptr && !Bind(statement, params)) return fail();

  nlohmann::json all;  // null until a value comes: single-value reads allocate no array
  int rows = 0, column = -1;
  while (statement != nullptr && (maxCount <= 0 || rows < maxCount)) {
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) return fail();
    if (column < 0 && (column = ColumnIndex(statement, name)) < 0) {
      QVDebug::LogError("no column named " + std::string(name) + " in the result");
      value.emplace();
      return -1;
    }
    std::string_view text = ColumnText(statement, column);
    if (single) {
      if (rows == 0) value.emplace(text);
    } else {
      all.push_back(std::string(text));
    }
    ++rows;
  }
  if (single) {
    if (rows == 0) value.reset();
  } else {
    // Values are the scripts' own bytes: never fail on text that is not UTF-8.
    value = all.is_null() ? "[]" : all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return rows;
}

bool SQliteHelper::RunAll(std::string_view sql, std::span<const Param> params) {
  if (!params.empty()) {
    sqlite3_stmt* statement = nullptr;
    const int prepared = Prepare(sql, true, statement, nullptr);
    StatementUse use(statement, true);
    if (prepared != SQLITE_OK || statement == nullptr || !Bind(statement, params)) {
      LogLastError();
      return false;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
      LogLastError();
      return false;
    }
    return true;
  }
  // A raw text may hold several statements; they run in order, as written.
  while (!sql.empty()) {
    std::string_view tail;
    sqlite3_stmt* statement = nullptr;
    const int prepared = Prepare(sql, false, statement, &tail);
    StatementUse use(statement, false);
    if (prepared != SQLITE_OK) {
      LogLastError();
      return false;
    }
    if (statement == nullptr) break;  // only blanks or comments were left
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
      LogLastError();
      return false;
    }
    sql = tail;
  }
  return true;
}

int SQliteHelper::ExecNonQuery(std::string_view tableName, std::string_view colDefine, std::string_view sql,
                               bool inputJSON, std::span<const Param> params) {
  if (db_ == nullptr || !TryCheckSQL(sql)) return -2;
  if (!inputJSON) {
    if (!TryCreateTable(tableName, colDefine)) return -2;
    return RunAll(sql, params) ? sqlite3_changes(db_) : -2;
  }
  const std::vector<std::string> statements = StatementList(sql);
  if (!TryCreateTable(tableName, colDefine)) return -2;
  if (statements.empty() || !TryCheckSQL(statements)) return -2;

  const bool transaction = statements.size() >= 2;
  if (transaction && !RunAll("BEGIN", {})) return -2;
  for (const std::string& statement : statements) {
    if (!RunAll(statement, {})) {
      if (transaction) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return -2;
    }
  }
  const int changed = sqlite3_changes(db_);
  if (transaction && !RunAll("COMMIT", {})) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return -2;
  }
  return changed;
}

}  // namespace qv

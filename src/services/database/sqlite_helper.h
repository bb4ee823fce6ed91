// The thin access object beneath the local database: one SQLite connection, the set of table
// names known to exist, a query runner that gives one column of the result rows as text and a
// statement runner with transactions. Failures are logged through QVDebug and reported as -1
// (queries) or -2 (statements). Owned by GameLocalDB; main thread only, no locking.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

class SQliteHelper {
 public:
  // A value bound to a statement parameter (?1, ?2, ...), never spliced into the text.
  using Param = std::variant<int64_t, std::string_view>;

  SQliteHelper() = default;
  ~SQliteHelper() { TryClose(); }
  SQliteHelper(const SQliteHelper&) = delete;
  SQliteHelper& operator=(const SQliteHelper&) = delete;

  // Opens the database file (created when missing) and reads its table names; nothing when
  // already open. On failure logs, closes again and leaves the helper closed.
  void TryOpen(const std::string& databaseFile);
  void TryClose();

  bool TryCheckConnection() const { return db_ != nullptr; }
  // The name is in the known set (false while closed).
  bool TryCheckTable(std::string_view tableName) const;
  static bool TryCheckSQL(std::string_view sql) { return !sql.empty(); }
  static bool TryCheckSQL(const std::vector<std::string>& sqls);

  // Creates the table with `colDefine` unless it is known (or colDefine is empty) and adds it
  // to the known set. False without a connection or on an error (logged).
  bool TryCreateTable(std::string_view tableName, std::string_view colDefine);

  // Query runner: runs the first statement of `sql` on a known table and reads column `name`
  // of at most maxCount rows (all when maxCount <= 0). `value` becomes the first value read
  // (none without rows) when maxCount is 1 or below 0, else a JSON array of every value read.
  // Returns the number of rows read, or -1 (value "") when closed, on an empty statement or an
  // unknown table, or on an error (logged). Statements with parameters are prepared once and
  // kept for the life of the connection.
  int ExecQuery(std::string_view tableName, std::string_view sql, std::string_view name, int maxCount,
                std::optional<std::string>& value, std::span<const Param> params = {});

  // Statement runner: makes sure the table exists (TryCreateTable), then runs `sql`, or, with
  // inputJSON, every string of the JSON array `sql` holds, inside one transaction when there
  // are two or more. Returns the rows changed by the last statement, or -2 when closed, on an
  // empty statement, when the table cannot be made, or on an error (logged; the transaction
  // is rolled back). Throws std::invalid_argument, before anything runs, when inputJSON is set
  // and `sql` is not a JSON array of strings. `params` bind to a single statement without
  // inputJSON.
  int ExecNonQuery(std::string_view tableName, std::string_view colDefine, std::string_view sql, bool inputJSON = false,
                   std::span<const Param> params = {});

  // `name` as an SQL identifier in double quotes (inner quotes doubled).
  static std::string QuoteIdentifier(std::string_view name);

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using NameSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

  // Prepares the first statement of `sql` into `statement`: from the cache for parameterised
  // texts (reset, bindings cleared), else freshly, for the caller to finalise. `statement` is
  // null when `sql` holds nothing to run; `tail` gets the unread rest. Returns SQLite's code.
  int Prepare(std::string_view sql, bool cached, sqlite3_stmt*& statement, std::string_view* tail);
  bool Bind(sqlite3_stmt* statement, std::span<const Param> params);
  // Runs `sql` statement by statement; false on an error (logged).
  bool RunAll(std::string_view sql, std::span<const Param> params);
  void LogLastError();
  // Switches the open file to write-ahead logging with normal sync (logged when it cannot).
  void UseWriteAheadLog();

  sqlite3* db_ = nullptr;
  NameSet tableNames_;
  std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> cached_;
};

}  // namespace qv

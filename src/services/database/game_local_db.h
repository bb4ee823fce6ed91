// The device-local store of small text settings: the SQLite file "gamedata.db" in the
// persistent-data folder, holding (userId, key, value) rows in named tables ("common" and user
// 0 by default). The boot driver, the error reporter and the utilities keep their keys here;
// the scripts use the key/value operations and the raw SQL pass-throughs. Keys, values and user
// ids are always bound as parameters and table names quoted as identifiers; only the raw
// pass-throughs run the scripts' own SQL. The connection lives exactly as long as the
// component. Main thread only.
#pragma once

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/component.h"
#include "services/database/sqlite_helper.h"

namespace qv {

// Numbers that are stored as their decimal text (truth values and characters are not).
template <class T>
concept DecimalNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>;

// A key or value in the text form it is stored in: text unchanged, numbers as decimal text.
// Refers to the caller's text, so it only lives as an argument.
class DbText {
 public:
  DbText(std::string_view text) : text_(text) {}                    // NOLINT: implicit on purpose
  DbText(const std::string& text) : text_(text) {}                  // NOLINT
  DbText(const char* text) : text_(text != nullptr ? text : "") {}  // NOLINT
  DbText(DecimalNumber auto number) {                               // NOLINT
    auto [end, ec] = std::to_chars(buffer_, buffer_ + sizeof buffer_, number);
    text_ = ec == std::errc{} ? std::string_view(buffer_, static_cast<size_t>(end - buffer_)) : std::string_view{};
  }
  DbText(bool) = delete;  // no text form is agreed for truth values
  DbText(const DbText&) = delete;
  DbText& operator=(const DbText&) = delete;

  std::string_view view() const { return text_; }

 private:
  char buffer_[32] = {};
  std::string_view text_;
};

class GameLocalDB : public engine::Behaviour {
 public:
  static constexpr std::string_view UserTableDefName = "common";
  static constexpr int UserTableDefId = 0;
  // Column definition of every key/value table this class creates.
  static constexpr std::string_view UserTableDefCol = "(userId int, key char(32), value text)";
  // File name of the database in the persistent-data folder.
  static constexpr std::string_view DatabaseFileName = "gamedata.db";

  // The live instance, else one found in the loaded scenes, else a new object "GameLocalDB".
  static GameLocalDB* INSTANCE();
  // Destroys the instance's object at the end of the frame and forgets the instance at once.
  static void Destroy();

  // Reads: the value of the first row with the user id and key, or defValue when there is no
  // row, the value is empty, or the read fails. Defaults: table "common", user 0, "".
  std::string GetValue(const DbText& key);
  std::string GetValue(const DbText& key, std::string_view defValue);
  std::string GetValue(int userId, const DbText& key, std::string_view defValue);
  std::string GetValue(std::string_view tableName, int userId, const DbText& key, std::string_view defValue);

  // The values of the user's rows as a JSON array (at most `limit` rows when limit > 0); with
  // limit 1 the single value, none without rows; "[]" for an empty result otherwise.
  std::optional<std::string> GetAllValues(int userId);
  std::optional<std::string> GetAllValues(int userId, int limit);
  std::optional<std::string> GetAllValues(std::string_view tableName, int userId);
  std::optional<std::string> GetAllValues(std::string_view tableName, int userId, int limit);

  // Writes: keeps one row per (userId, key), creating the table when missing. Failures are
  // logged and change nothing.
  void SetValue(const DbText& key, const DbText& value);
  void SetValue(int userId, const DbText& key, const DbText& value);
  void SetValue(std::string_view tableName, int userId, const DbText& key, const DbText& value);

  // Deletes every row with the user id and key (the table is created, empty, when missing).
  void DeleteValue(const DbText& key);
  void DeleteValue(int userId, const DbText& key);
  void DeleteValue(std::string_view tableName, int userId, const DbText& key);

  // Raw pass-throughs for scripts: their SQL runs as written (see SQliteHelper for results).
  std::optional<std::string> TryExecQuery(std::string_view tableName, std::string_view sql, std::string_view name,
                                          int maxCount);
  // Throws std::invalid_argument when inputJSON is set and `sql` is not a JSON array of strings.
  int TryExecNonQuery(std::string_view tableName, std::string_view colDefine, std::string_view sql,
                      bool inputJSON = false);
  // Runs `query` (first row, column `name`; -2 when it fails) on a known table, then updateSQL
  // when it found a row and addSQL otherwise; on an unknown table runs addSQL, creating the
  // table with colDefine first. Returns the statement runner's result.
  int TryAddOrUpdate(std::string_view tableName, std::string_view colDefine, std::string_view query,
                     std::string_view name, std::string_view addSQL, std::string_view updateSQL);

  // The access object beneath (tests and tools).
  SQliteHelper& helper() { return helper_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  // The key/value statements of one table, built once per connection.
  struct TableStatements {
    std::string select, selectAll, selectAllLimited, update, insert, remove;
    bool indexChecked = false;
  };
  TableStatements& StatementsOf(std::string_view tableName);
  // Makes sure a known key/value table has its (userId, key) index, once per connection.
  void EnsureIndex(std::string_view tableName, TableStatements& statements);

  SQliteHelper helper_;
  std::map<std::string, TableStatements, std::less<>> tables_;
};

}  // namespace qv

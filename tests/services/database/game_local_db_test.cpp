/*
 * Exercises GameLocalDB on a real SQLite file in a temporary directory, through its key/value
 * calls and its raw statement calls. The fixture gives every test access to the component, the
 * file path and a way to reopen, while RawDb looks at or prepares the same file over its own
 * connection. Tests that need a prepared, damaged or locked file destroy the component first, set
 * up the file, and let the next Db() call open it. Failures show up as defaults, negative results
 * and log lines, so such tests clear the log just before the calls they measure.
 */
#include "services/database/game_local_db.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "support/engine_test.h"

namespace {

using qv::GameLocalDB;

// A second, independent connection to the same file, to look at what GameLocalDB wrote.
class RawDb {
 public:
  // sqlite3_open creates a missing file, which the tests that build their own database depend on.
  explicit RawDb(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + file.string());
  }
  ~RawDb() { sqlite3_close(db_); }
  // The handle has one owner; a copy would close it a second time.
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::string message = error != nullptr ? error : "?";
      // SQLite allocated the message, so it is copied into a string and freed before the throw.
      sqlite3_free(error);
      throw std::runtime_error(message + " in " + sql);
    }
  }
  // Column `column` of every row.
  std::vector<std::string> Column(const std::string& sql, int column = 0) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
    std::vector<std::string> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      // The byte count keeps text with embedded NULs whole, and SQL NULL is shown as <null> to
      // tell it from empty text. The text is fetched first because that conversion can change the
      // count.
      rows.emplace_back(text != nullptr ? std::string(text, sqlite3_column_bytes(statement, column)) : "<null>");
    }
    sqlite3_finalize(statement);
    return rows;
  }
  // The plan SQLite picks for `sql`, all detail lines joined.
  std::string Plan(const std::string& sql) {
    std::string plan;
    // Column 3 of EXPLAIN QUERY PLAN holds the readable detail, such as a SCAN or a search USING
    // INDEX.
    for (const auto& line : Column("EXPLAIN QUERY PLAN " + sql, 3)) plan += line + "\n";
    return plan;
  }

 private:
  sqlite3* db_ = nullptr;
};

class GameLocalDBTest : public qvtest::EngineTest {
 protected:
  std::filesystem::path File() const { return temp_.path() / "persistent" / "gamedata.db"; }
  // Asks for the instance on each call, so it stays usable after a test destroys the component; a
  // reference kept from before would dangle.
  GameLocalDB& Db() { return *GameLocalDB::INSTANCE(); }
  // Destroys the component and makes a new one, which opens the file again.
  void Reopen() {
    engine::DestroyImmediate(GameLocalDB::INSTANCE()->gameObject());
    GameLocalDB::INSTANCE();
  }
  // Counts this process's descriptors that point at the database, using the links in Linux's
  // /proc/self/fd. Only an exact path match counts, so the -wal and -shm files are left out, and
  // File() must be the resolved path the kernel reports. A link that cannot be read is skipped.
  int OpenHandlesOnFile() const {
    int count = 0;
    std::error_code ec;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
      std::error_code linkError;
      auto target = std::filesystem::read_symlink(fd.path(), linkError);
      if (!linkError && target == File()) ++count;
    }
    return count;
  }
};

TEST_F(GameLocalDBTest, TheInstanceIsOneKeptObjectWhoseFileOpensAtOnce) {
  GameLocalDB* db = GameLocalDB::INSTANCE();
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->gameObject()->name(), "GameLocalDB");
  EXPECT_EQ(GameLocalDB::INSTANCE(), db);
  // No value has been read or written yet, so the connection must come from creating the instance.
  EXPECT_TRUE(db->helper().TryCheckConnection());
  EXPECT_TRUE(std::filesystem::exists(File()));
  EXPECT_EQ(db->gameObject()->scene().name(), "DontDestroyOnLoad");
}

TEST_F(GameLocalDBTest, DestroyForgetsTheInstanceAtOnceAndClosesTheFileAtTheEndOfTheFrame) {
  Db().SetValue("k", "v");
  // The Ref turns false once the object is destroyed, which lets the test see the moment it goes
  // without touching a dead pointer.
  engine::Ref<GameLocalDB> old = GameLocalDB::INSTANCE();
  EXPECT_EQ(OpenHandlesOnFile(), 1);
  GameLocalDB::Destroy();
  EXPECT_TRUE(old) << "the object goes at the end of the frame";
  Frames(1);
  EXPECT_FALSE(old);
  EXPECT_EQ(OpenHandlesOnFile(), 0);
  EXPECT_EQ(Db().GetValue("k"), "v") << "a new instance opens the same file";
}

TEST_F(GameLocalDBTest, TheConnectionClosesWithItsEngine) {
  Db().SetValue("k", "v");
  EXPECT_EQ(OpenHandlesOnFile(), 1);
  // Nothing destroys the component by hand here: ending the engine alone has to close the file.
  // The second engine uses the same directory and so finds the same data.
  engine_.reset();
  EXPECT_EQ(OpenHandlesOnFile(), 0);
  engine_ = std::make_unique<engine::Engine>(qvtest::OptionsIn(temp_.path()));
  EXPECT_EQ(Db().GetValue("k"), "v");
}

TEST_F(GameLocalDBTest, MissingEmptyAndUnknownTableValuesReadAsTheDefault) {
  EXPECT_EQ(Db().GetValue("never"), "");
  EXPECT_EQ(Db().GetValue("never", "fallback"), "fallback");
  // A stored empty text cannot be told from a missing key through GetValue, as both give the
  // default.
  Db().SetValue("empty", "");
  EXPECT_EQ(Db().GetValue("empty", "fallback"), "fallback");
  EXPECT_EQ(Db().GetValue("nosuchtable", 0, "k", "fallback"), "fallback");
  EXPECT_TRUE(RawDb(File()).Column("SELECT name FROM sqlite_master WHERE name = 'nosuchtable'").empty())
      << "a read creates no table";
}

TEST_F(GameLocalDBTest, SetValueKeepsOneRowPerUserAndKey) {
  Db().SetValue("k", "first");
  Db().SetValue("k", "second");
  // Table, user and key together identify a value. The four writes leave three rows: user 0 and
  // user 7 in common, and user 7 in scores.
  Db().SetValue(7, "k", "other user");
  Db().SetValue("scores", 7, "k", "other table");
  EXPECT_EQ(Db().GetValue("k"), "second");
  EXPECT_EQ(Db().GetValue(7, "k", ""), "other user");
  EXPECT_EQ(Db().GetValue("scores", 7, "k", ""), "other table");
  // The short overloads mean table common and user 0. A second insert in place of an update would
  // show up here as two rows.
  EXPECT_EQ(RawDb(File()).Column("SELECT value FROM common WHERE userId = 0 AND key = 'k'"),
            (std::vector<std::string>{"second"}));
}

TEST_F(GameLocalDBTest, NumbersAreStoredAsDecimalText) {
  Db().SetValue("three", 3);
  Db().SetValue(42, 2.5);
  // This value does not fit in 32 bits, so it fails if the number is narrowed on its way to text.
  Db().SetValue("big", int64_t{-9'000'000'000});
  EXPECT_EQ(Db().GetValue("three"), "3");
  EXPECT_EQ(Db().GetValue(42), "2.5");
  EXPECT_EQ(Db().GetValue("42"), "2.5") << "a number key is its text";
  EXPECT_EQ(Db().GetValue("big"), "-9000000000");
  EXPECT_EQ(RawDb(File()).Column("SELECT typeof(value) FROM common WHERE key = 'three'"),
            (std::vector<std::string>{"text"}));
}

TEST_F(GameLocalDBTest, KeysValuesAndTableNamesWithSqlSyntaxRoundTripUnchanged) {
  // Covers quotes, statement separators, UTF-8 beyond ASCII, an embedded NUL and a 5000-byte text.
  // Each one serves as key and as value.
  const std::vector<std::string> texts = {
      "O'Brien",
      "a;b;c",
      "'); DROP TABLE common; --",
      "\" OR 1=1 --",
      "x' OR '1'='1",
      "SELECT * FROM sqlite_master",
      "\xE4\xB8\xAD\xE6\x96\x87 and \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A",
      std::string("nul\0inside", 10),
      std::string(5000, 'k'),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    Db().SetValue(text, text);
    EXPECT_EQ(Db().GetValue(text), text);
    // The second write must find the row of the first. If a key were changed or cut on the way,
    // the row count below would not equal the number of texts.
    Db().SetValue(text, text + "!");
    EXPECT_EQ(Db().GetValue(text), text + "!");
  }
  const std::string table = "odd \"table\"; DROP TABLE common; --";
  Db().SetValue(table, 1, "k", "v");
  EXPECT_EQ(Db().GetValue(table, 1, "k", ""), "v");
  Db().DeleteValue(table, 1, "k");
  EXPECT_EQ(Db().GetValue(table, 1, "k", "gone"), "gone");
  RawDb raw(File());
  EXPECT_EQ(raw.Column("SELECT count(*) FROM common"), (std::vector<std::string>{std::to_string(texts.size())}));
  // Exactly these two tables may exist: the odd name became one table, and the DROP inside it
  // never ran.
  EXPECT_EQ(raw.Column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
            (std::vector<std::string>{"common", table}));
}

TEST_F(GameLocalDBTest, DeleteValueRemovesTheRowAndCreatesAMissingTableEmpty) {
  Db().SetValue("k", "v");
  Db().SetValue(1, "k", "stays");
  Db().DeleteValue("k");
  EXPECT_EQ(Db().GetValue("k", "gone"), "gone");
  EXPECT_EQ(Db().GetValue(1, "k", ""), "stays");
  // Unlike a read, a delete creates the table it names, and leaves it empty.
  Db().DeleteValue("fresh", 0, "k");
  EXPECT_EQ(RawDb(File()).Column("SELECT count(*) FROM fresh"), (std::vector<std::string>{"0"}));
}

TEST_F(GameLocalDBTest, GetAllValuesGivesAJsonArrayOrTheSingleValue) {
  // Without a limit of 1 the result is a JSON array, so no rows read as []. With a limit of 1 it
  // is the bare value, and an unknown table gives the empty text.
  EXPECT_EQ(Db().GetAllValues("nosuchtable", 7), "[]");
  EXPECT_EQ(Db().GetAllValues("nosuchtable", 7, 1), "");
  Db().SetValue(1, "someone", "else");
  EXPECT_EQ(Db().GetAllValues(7), "[]");
  // The table exists but has no row for user 7, which gives nullopt and not the empty text that an
  // unknown table gives.
  EXPECT_EQ(Db().GetAllValues("common", 7, 1), std::nullopt);
  Db().SetValue(7, "a", "1");
  Db().SetValue(7, "b", "say \"hi\"");
  Db().SetValue(7, "c", "3");
  EXPECT_EQ(Db().GetAllValues(7), R"(["1","say \"hi\"","3"])");
  EXPECT_EQ(Db().GetAllValues(7, 2), R"(["1","say \"hi\""])");
  EXPECT_EQ(Db().GetAllValues("common", 7, 1), "1");
  EXPECT_EQ(Db().GetAllValues("common", 7, -1), "1") << "below 0: the first value";
}

TEST_F(GameLocalDBTest, ValuesThatAreNotUtf8StillListAsJson) {
  Db().SetValue(3, "bin", std::string("\xFF\xFE", 2));
  // Neither byte can occur in UTF-8, so each becomes U+FFFD, the bytes EF BF BD, in the JSON. That
  // listing is lossy; GetValue still returns the original two bytes.
  EXPECT_EQ(Db().GetAllValues(3), "[\"\xEF\xBF\xBD\xEF\xBF\xBD\"]");
  EXPECT_EQ(Db().GetValue(3, "bin", ""), std::string("\xFF\xFE", 2)) << "the value itself is kept";
}

TEST_F(GameLocalDBTest, EveryKeyValueStatementUsesTheIndex) {
  Db().SetValue("k", "v");
  RawDb raw(File());
  const std::string byKey = " WHERE userId = 0 AND key = 'k'";
  // The statements are spelled out here and not taken from GameLocalDB, so a change to its SQL
  // does not reach this test by itself.
  for (const std::string& sql : {R"(SELECT value FROM "common")" + byKey, R"(UPDATE "common" SET value = 'x')" + byKey,
                                 R"(DELETE FROM "common")" + byKey}) {
    SCOPED_TRACE(sql);
    // The match is literal: a plan that says USING COVERING INDEX would not satisfy it.
    EXPECT_NE(raw.Plan(sql).find("USING INDEX"), std::string::npos) << raw.Plan(sql);
  }
}

TEST_F(GameLocalDBTest, AFileWrittenWithoutTheIndexStaysReadableAndGetsIt) {
  // The component must let go of its connection before the file is removed, or it would keep
  // working on the deleted one.
  engine::DestroyImmediate(GameLocalDB::INSTANCE()->gameObject());
  std::filesystem::remove(File());
  {
    RawDb raw(File());
    raw.Exec("CREATE TABLE common(userId int, key char(32), value text)");
    raw.Exec("INSERT INTO common VALUES (0, 'GameBootVersion', '1.2.3'), (0, 'Language', '13')");
    // A scan proves that the prepared table starts without a usable index, so the index seen at
    // the end was added by GameLocalDB. The block closes this connection before the component
    // opens the file.
    EXPECT_NE(raw.Plan("SELECT value FROM common WHERE userId = 0 AND key = 'x'").find("SCAN"), std::string::npos);
  }
  EXPECT_EQ(Db().GetValue("GameBootVersion"), "1.2.3");
  EXPECT_EQ(Db().GetValue("Language"), "13");
  RawDb raw(File());
  EXPECT_NE(raw.Plan("SELECT value FROM common WHERE userId = 0 AND key = 'x'").find("USING INDEX"), std::string::npos);
}

TEST_F(GameLocalDBTest, ATableWithoutKeyColumnsLogsItsIndexErrorOnceAndStillWorksRaw) {
  // This table has neither userId nor key, so both the index and any key look-up on it must fail
  // in SQLite.
  Db().TryExecNonQuery("items", "(id int, name text)", "INSERT INTO items VALUES (1, 'sword')");
  log_.Clear();
  EXPECT_EQ(Db().GetValue("items", 0, "k", "d"), "d");
  EXPECT_EQ(log_.Count("no such column"), 2) << "the index, then the look-up";
  EXPECT_EQ(Db().GetValue("items", 0, "k", "d"), "d");
  // The count runs on from above: two errors from the first read and one from the second, which
  // repeats only the look-up.
  EXPECT_EQ(log_.Count("no such column"), 3) << "the index is not tried again";
  EXPECT_EQ(Db().TryExecQuery("items", "SELECT name FROM items", "name", 1), "sword");
}

// ---- raw pass-throughs -----------------------------------------------------------------------

TEST_F(GameLocalDBTest, QueryRunnerReadsOneColumnWithARowLimit) {
  Db().TryExecNonQuery("t", "(n int, s text)", "INSERT INTO t VALUES (1, 'a'), (2, NULL), (3, 'c')");
  const std::string all = "SELECT n, s FROM t ORDER BY n";
  std::optional<std::string> value;
  // The return value is the number of rows read, and the text comes back through the last
  // argument. Limit 0 reads all rows into an array.
  EXPECT_EQ(Db().helper().ExecQuery("t", all, "s", 0, value), 3);
  EXPECT_EQ(value, R"(["a","","c"])") << "NULL reads as the empty text";
  EXPECT_EQ(Db().helper().ExecQuery("t", all, "s", 2, value), 2);
  EXPECT_EQ(value, R"(["a",""])");
  EXPECT_EQ(Db().helper().ExecQuery("t", all, "n", -1, value), 3) << "below 0 reads every row";
  // All three rows are counted, yet a negative limit yields only the first value, without array
  // brackets.
  EXPECT_EQ(value, "1");
  EXPECT_EQ(Db().helper().ExecQuery("t", "SELECT s FROM t WHERE n > 9", "s", 1, value), 0);
  // No match gives 0 and nullopt, while an error gives -1 and the empty text, so the return value
  // tells the two apart.
  EXPECT_EQ(value, std::nullopt);
  EXPECT_EQ(Db().helper().ExecQuery("t", all, "nosuchcolumn", 0, value), -1);
  EXPECT_EQ(value, "");
  EXPECT_EQ(Db().helper().ExecQuery("t", "SELEC nonsense", "s", 0, value), -1);
  EXPECT_TRUE(log_.Contains("syntax error"));
  EXPECT_EQ(Db().helper().ExecQuery("t", "", "s", 0, value), -1);
  // The table argument is checked on its own: the SQL reads the existing t, but the unknown name
  // makes the call fail.
  EXPECT_EQ(Db().helper().ExecQuery("unknown", all, "s", 0, value), -1);
}

TEST_F(GameLocalDBTest, ATableMadeByARawStatementIsRefusedUntilTheDatabaseIsReopened) {
  // Creating a table changes no rows, hence 0. The call names common, which is known, so the SQL
  // may touch any table.
  EXPECT_EQ(Db().TryExecNonQuery("common", "", "CREATE TABLE later(x text)"), 0);
  Db().TryExecNonQuery("common", "", "INSERT INTO later VALUES ('seen')");
  // The component's record of tables does not follow raw SQL. The row is in the file, but the name
  // later is refused until the file is opened again.
  EXPECT_EQ(Db().TryExecQuery("later", "SELECT x FROM later", "x", 1), "");
  EXPECT_FALSE(Db().helper().TryCheckTable("later"));
  Reopen();
  EXPECT_EQ(Db().TryExecQuery("later", "SELECT x FROM later", "x", 1), "seen");
}

TEST_F(GameLocalDBTest, TryCreateTableAdoptsATableMadeByARawStatement) {
  Db().TryExecNonQuery("common", "", "CREATE TABLE later(x text)");
  // The table already exists, so success here means that it is entered as known, without the
  // reopening the test above needs.
  EXPECT_TRUE(Db().helper().TryCreateTable("later", "(x text)"));
  EXPECT_TRUE(Db().helper().TryCheckTable("later"));
}

TEST_F(GameLocalDBTest, StatementRunnerCountsChangedRowsAndRunsAListInOneTransaction) {
  EXPECT_EQ(Db().TryExecNonQuery("t", "(n int)", "INSERT INTO t VALUES (1), (2), (3)"), 3);
  // The update turns 1, 2, 3 into 11, 12, 13 and the delete removes 11, leaving 12 and 13. The
  // result 1 is the count of the last statement, not the total of 3 + 1.
  EXPECT_EQ(Db().TryExecNonQuery("t", "", R"(["UPDATE t SET n = n + 10", "DELETE FROM t WHERE n = 11"])", true), 1);
  EXPECT_EQ(Db().TryExecQuery("t", "SELECT n FROM t ORDER BY n", "n", 0), R"(["12","13"])");

  const std::string failsSecond = R"sql(["DELETE FROM t", "INSERT INTO nosuchtable VALUES (1)"])sql";
  EXPECT_EQ(Db().TryExecNonQuery("t", "", failsSecond, true), -2);
  EXPECT_EQ(Db().TryExecQuery("t", "SELECT n FROM t ORDER BY n", "n", 0), R"(["12","13"])")
      << "the first statement was rolled back";
  // An empty statement fails the whole list, and the delete before it is undone: the final count
  // of 2 confirms it.
  EXPECT_EQ(Db().TryExecNonQuery("t", "", R"(["DELETE FROM t", ""])", true), -2);
  EXPECT_EQ(Db().TryExecNonQuery("t", "", "[]", true), -2);
  EXPECT_EQ(Db().TryExecNonQuery("t", "", ""), -2);
  EXPECT_EQ(Db().TryExecQuery("t", "SELECT count(*) AS c FROM t", "c", 1), "2");
}

TEST_F(GameLocalDBTest, AStatementListThatIsNotAJsonArrayOfStringsThrowsBeforeAnythingRuns) {
  // Not JSON, an object in place of an array, a non-string element, and broken JSON. The list is
  // parsed before the table is created, so made must stay unknown each time.
  for (const char* list : {"DELETE FROM common", R"({"a": 1})", R"(["DELETE FROM common", 5])", "[\"unterminated"}) {
    SCOPED_TRACE(list);
    EXPECT_THROW(Db().TryExecNonQuery("made", "(x int)", list, true), std::invalid_argument);
    EXPECT_FALSE(Db().helper().TryCheckTable("made"));
  }
}

TEST_F(GameLocalDBTest, TryAddOrUpdateAddsOrUpdatesByWhatTheQueryFinds) {
  const std::string query = "SELECT v FROM kv WHERE k = 'a'";
  const std::string add = "INSERT INTO kv VALUES ('a', 'added')";
  const std::string update = "UPDATE kv SET v = 'updated' WHERE k = 'a'";
  // The query decides the branch: with the table unknown it finds nothing, so the table is created
  // and the add statement runs.
  EXPECT_EQ(Db().TryAddOrUpdate("kv", "(k text, v text)", query, "v", add, update), 1) << "unknown table: add";
  EXPECT_EQ(Db().TryExecQuery("kv", query, "v", 1), "added");
  EXPECT_EQ(Db().TryAddOrUpdate("kv", "(k text, v text)", query, "v", add, update), 1);
  EXPECT_EQ(Db().TryExecQuery("kv", query, "v", 1), "updated");
  // Emptying the table shows that the choice depends on the rows found and not on whether the
  // table exists.
  Db().TryExecNonQuery("kv", "", "DELETE FROM kv");
  EXPECT_EQ(Db().TryAddOrUpdate("kv", "(k text, v text)", query, "v", add, update), 1);
  EXPECT_EQ(Db().TryExecQuery("kv", query, "v", 1), "added");
  // A query that fails gives -2; it is not taken as "nothing found", which would lead to the add.
  EXPECT_EQ(Db().TryAddOrUpdate("kv", "", "SELECT broken FROM", "v", add, update), -2);
}

// ---- damaged and busy files ------------------------------------------------------------------

TEST_F(GameLocalDBTest, ACorruptFileGivesDefaultsAndLogsWithoutThrowing) {
  engine::DestroyImmediate(GameLocalDB::INSTANCE()->gameObject());
  // Written while no component has the file open. The 4096 equal bytes lack the SQLite header, so
  // opening reports that it is not a database.
  qvtest::WriteFile(File(), std::string(4096, '\x5A'));
  // Cleared before Db() creates the component, since the error to look for is logged during
  // opening.
  log_.Clear();
  GameLocalDB& db = Db();
  EXPECT_FALSE(db.helper().TryCheckConnection());
  EXPECT_TRUE(log_.Contains("file is not a database"));
  EXPECT_EQ(db.GetValue("k", "d"), "d");
  EXPECT_EQ(db.GetAllValues(0), "[]");
  EXPECT_EQ(db.TryExecQuery("common", "SELECT 1", "1", 1), "");
  EXPECT_EQ(db.TryExecNonQuery("common", "", "DELETE FROM common"), -2);
  EXPECT_EQ(db.TryAddOrUpdate("common", "(x)", "SELECT 1", "1", "SELECT 1", "SELECT 1"), -2);
  EXPECT_FALSE(db.helper().TryCreateTable("t", "(x)"));
  // These two return nothing, so the log line below is the only sign that they failed.
  db.SetValue("k", "v");
  db.DeleteValue("k");
  EXPECT_TRUE(log_.Contains("Try query tableName[common] userId[0] key[k] failed"));
  EXPECT_EQ(qvtest::ReadFile(File()), std::string(4096, '\x5A')) << "the damaged file is left as it was";
}

TEST_F(GameLocalDBTest, AFileLockedByAnotherWriterGivesDefaultsAndLogs) {
  engine::DestroyImmediate(GameLocalDB::INSTANCE()->gameObject());
  // A file another program made, still in its rollback-journal mode: its exclusive lock keeps
  // readers out too.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(File().string() + suffix);
  RawDb other(File());
  other.Exec("CREATE TABLE common(userId int, key char(32), value text)");
  // The lock is held before the component first opens the file, so opening itself meets it.
  other.Exec("BEGIN EXCLUSIVE");
  log_.Clear();
  EXPECT_EQ(Db().GetValue("k", "d"), "d");
  EXPECT_FALSE(Db().helper().TryCheckConnection());
  EXPECT_TRUE(log_.Contains("database is locked"));
  other.Exec("COMMIT");
  // A new component opens the file now that the lock is released.
  Reopen();
  Db().SetValue("k", "v");
  EXPECT_EQ(Db().GetValue("k"), "v");
}

TEST_F(GameLocalDBTest, ALockTakenAfterOpeningFailsWritesWithoutLosingDataWhileReadsGoOn) {
  // This write comes first so that the component has opened the file and its table before the
  // other connection takes the lock.
  Db().SetValue("k", "v");
  RawDb other(File());
  other.Exec("BEGIN EXCLUSIVE");
  other.Exec("UPDATE common SET value = 'uncommitted'");
  log_.Clear();
  // The write is dropped, not queued: after the rollback the value is still v, and only a repeated
  // SetValue stores new. The open connection recovers by itself, with no Reopen.
  Db().SetValue("k", "new");
  EXPECT_TRUE(log_.Contains("database is locked"));
  // With the write-ahead log a writer does not keep readers out: they see what was committed.
  EXPECT_EQ(Db().GetValue("k", "d"), "v");
  other.Exec("ROLLBACK");
  EXPECT_EQ(Db().GetValue("k"), "v");
  Db().SetValue("k", "new");
  EXPECT_EQ(Db().GetValue("k"), "new");
}

}  // namespace

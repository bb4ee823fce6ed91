/*
 * Pins down the helper's contract in two halves. The statement checks and identifier quoting are
 * static and need no database, while table checks and statements need an open connection. A helper
 * that was never opened answers with false or a negative code instead of throwing, and a failed
 * open leaves it in that same state, from which a later open still succeeds.
 */
#include "services/database/sqlite_helper.h"

#include <gtest/gtest.h>

#include "support/engine_test.h"

namespace {

using qv::SQliteHelper;

TEST(SQliteHelperTest, StatementChecksRefuseOnlyEmptyTexts) {
  EXPECT_FALSE(SQliteHelper::TryCheckSQL(""));
  EXPECT_TRUE(SQliteHelper::TryCheckSQL(" "));
  EXPECT_TRUE(SQliteHelper::TryCheckSQL(std::vector<std::string>{}));
  EXPECT_TRUE(SQliteHelper::TryCheckSQL(std::vector<std::string>{"a", "b"}));
  // One empty text refuses the whole list, whereas an empty list passes because it holds no empty
  // text.
  EXPECT_FALSE(SQliteHelper::TryCheckSQL(std::vector<std::string>{"a", ""}));
}

TEST(SQliteHelperTest, IdentifiersAreQuotedWithInnerQuotesDoubled) {
  EXPECT_EQ(SQliteHelper::QuoteIdentifier("common"), "\"common\"");
  EXPECT_EQ(SQliteHelper::QuoteIdentifier("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(SQliteHelper::QuoteIdentifier(""), "\"\"");
}

TEST(SQliteHelperTest, AClosedHelperRefusesEverything) {
  SQliteHelper helper;
  // Starts non-empty so that the later comparison proves the refused query overwrote the caller's
  // value.
  std::optional<std::string> value = "stale";
  EXPECT_FALSE(helper.TryCheckConnection());
  EXPECT_FALSE(helper.TryCheckTable("sqlite_master"));
  EXPECT_FALSE(helper.TryCreateTable("t", "(x)"));
  EXPECT_EQ(helper.ExecQuery("sqlite_master", "SELECT 1", "1", 1, value), -1);
  EXPECT_EQ(value, "");
  EXPECT_EQ(helper.ExecNonQuery("t", "(x)", "SELECT 1"), -2);
}

TEST(SQliteHelperTest, AFileThatCannotBeOpenedLeavesItClosedAndLogs) {
  qvtest::TempDir dir;
  engine::LogRecorder log;
  SQliteHelper helper;
  // SQLite creates a missing database file but not missing parent folders, so this path fails to
  // open.
  helper.TryOpen((dir.path() / "no" / "such" / "folder" / "gamedata.db").string());
  EXPECT_FALSE(helper.TryCheckConnection());
  EXPECT_TRUE(log.Contains("unable to open database file"));
  helper.TryOpen((dir.path() / "gamedata.db").string());
  EXPECT_TRUE(helper.TryCheckConnection());
  EXPECT_TRUE(helper.TryCheckTable("sqlite_master"));
}

}  // namespace

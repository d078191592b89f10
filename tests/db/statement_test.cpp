// Prepared statements and the repository write helper on a real file, and the clock.

#include <gtest/gtest.h>

#include "db/utils/repository_call.h"
#include "db/utils/statement.h"
#include "db/utils/time.h"
#include "db_test_support.h"

namespace quillmark::db {
namespace {

using testing::LogRecorder;
using testing::RawDb;
using testing::TempDir;

// The statements under test run on the raw connection's own handle, so what they write is visible
// at once to the checks made through raw_.
class StatementTest : public ::testing::Test {
 protected:
  // The two rows differ in where they hold NULL: row 1 in note, row 2 in n and r. The tests for
  // column types and row mapping rely on this.
  void SetUp() override {
    raw_.exec(
        "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT NOT NULL, note TEXT, n INTEGER, "
        "r REAL);"
        "INSERT INTO t VALUES (1, 'one', NULL, 10, 1.5), (2, 'two', 'x', NULL, NULL)");
  }

  // The order of these members matters: raw_ opens a file inside dir_, and db_ is the handle that
  // raw_ owns. In destruction the connection goes before the folder.
  TempDir dir_;
  RawDb raw_{dir_.path() / "t.sqlite"};
  sqlite3* db_ = raw_.get();
};

TEST_F(StatementTest, PrepareRefusesBadAndHiddenSql) {
  struct Case {
    std::string sql;
    std::string error;  // "" when it prepares
  };
  // White space after the final semicolon is accepted, but a second statement is refused rather
  // than silently dropped. SQLite itself prepares blank text to no statement at all, so that case
  // needs an error of its own.
  const Case cases[] = {
      {"SELECT name FROM t;  \n", ""},
      {"SELEC name FROM t", "near \"SELEC\": syntax error"},
      {"SELECT nope FROM t", "no such column: nope"},
      {"SELECT 1; DELETE FROM t", "Multiple statements provided"},
      {"  ", "SQL text holds no statement"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    auto statement = Statement::prepare(db_, c.sql);
    EXPECT_EQ(statement.ok() ? "" : statement.error().chain(), c.error);
  }
  // Both rows are still there, so the DELETE behind the semicolon did not run.
  EXPECT_EQ(raw_.scalar("SELECT count(*) FROM t"), "2");
}

TEST_F(StatementTest, BindsEveryKindAndReadsItBack) {
  // Parameters count from 1 and result columns from 0, so the value bound to ?3 is read back as
  // column 2.
  auto statement = Statement::prepare(db_, "SELECT ?1, ?2, ?3, ?4, ?5, ?6");
  ASSERT_TRUE(statement.ok());
  // The length is given explicitly because the text holds a zero byte: a read up to the terminator
  // would yield "tex", 3 bytes instead of 5.
  ASSERT_TRUE(statement->bind_text(1, std::string_view("tex\0t", 5)).ok());
  // An empty optional binds NULL, just as the monostate alternative of Value does below.
  ASSERT_TRUE(statement->bind(2, std::optional<std::string>()).ok());
  ASSERT_TRUE(statement->bind(3, std::optional<std::int64_t>(-9)).ok());
  ASSERT_TRUE(statement->bind_bool(4, true).ok());
  ASSERT_TRUE(statement->bind(5, Value(2.25)).ok());
  ASSERT_TRUE(statement->bind(6, Value(std::monostate{})).ok());
  ASSERT_EQ(*statement->step(), true);
  EXPECT_EQ(*statement->column_text(0), std::string("tex\0t", 5));
  EXPECT_EQ(*statement->column_optional_text(1), std::nullopt);
  EXPECT_EQ(*statement->column_optional_int64(2), -9);
  EXPECT_EQ(*statement->column_bool(3), true);
  EXPECT_EQ(*statement->column_double(4), 2.25);
  EXPECT_TRUE(statement->column_is_null(5));
  // A step answers true while it has a row and false at the end, which is not an error.
  EXPECT_EQ(*statement->step(), false);

  // The finished statement is rewound and run again without binding anew. Column 2 must still give
  // -9.
  ASSERT_TRUE(statement->reset().ok());
  EXPECT_EQ(*statement->step(), true) << "reset keeps the bindings";
  EXPECT_EQ(*statement->column_int64(2), -9);
}

TEST_F(StatementTest, ColumnReadersRefuseWrongTypes) {
  auto statement = Statement::prepare(db_, "SELECT id, name, note, n, r FROM t WHERE id = 1");
  ASSERT_TRUE(statement.ok());
  ASSERT_TRUE(*statement->step());
  // The text reader refuses NULL rather than returning an empty string; column_optional_text is
  // the reader for columns that may be NULL.
  EXPECT_EQ(statement->column_text(2).error().chain(),
            "Invalid column type Null at index: 2, name: note, expected Text");
  EXPECT_EQ(statement->column_int64(1).error().chain(),
            "Invalid column type Text at index: 1, name: name, expected Integer");
  EXPECT_EQ(statement->column_text(3).error().chain(),
            "Invalid column type Integer at index: 3, name: n, expected Text");
  // The query has five columns, so the valid indexes are 0 to 4.
  EXPECT_EQ(statement->column_int64(9).error().chain(), "Invalid column index: 9");
  // The double reader also accepts an Integer column: n holds 10 and reads as 10.0. The text and
  // integer readers make no such conversion here.
  EXPECT_EQ(*statement->column_double(3), 10.0);
  EXPECT_EQ(*statement->column_double(4), 1.5);
}

TEST_F(StatementTest, RowMappingStopsAtTheFirstFailureAndSingleRowNeedsARow) {
  auto names = query_rows<std::string>(db_, "test", "SELECT name FROM t ORDER BY id", {},
                                       [](const Statement& row) { return row.column_text(0); });
  EXPECT_EQ(*names, (std::vector<std::string>{"one", "two"}));

  // Row 1 has a NULL note, so mapping fails there. The query as a whole then fails, although row 2
  // holds a readable 'x'.
  auto notes = query_rows<std::string>(db_, "test", "SELECT note FROM t ORDER BY id", {},
                                       [](const Statement& row) { return row.column_text(0); });
  ASSERT_FALSE(notes.ok());
  EXPECT_NE(notes.error().chain().find("Invalid column type Null"), std::string::npos);

  // The inner braces make one Value for ?1. An id that matches nothing is an error for query_one,
  // not an empty result.
  auto none = query_one<std::string>(db_, "test", "SELECT name FROM t WHERE id = ?1", {{99}},
                                     [](const Statement& row) { return row.column_text(0); });
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().chain(), "Query returned no rows");
}

TEST_F(StatementTest, QueriesLogTheirStatement) {
  LogRecorder logs;
  const std::string sql = "SELECT name FROM t WHERE id = ?1";
  auto found = query_one<std::string>(db_, "db::test", sql, {{1}},
                                      [](const Statement& row) { return row.column_text(0); });
  EXPECT_EQ(*found, "one");
  // The last argument replaces the default lead-in "Executing query: " of the log line.
  auto other = query_one<std::string>(
      db_, "db::test", sql, {{2}}, [](const Statement& row) { return row.column_text(0); },
      "Executing sql: ");
  EXPECT_EQ(*other, "two");
  auto lines = logs.matching("][db::test][DEBUG] Executing ");
  ASSERT_EQ(lines.size(), 2u);
  // The line shows the SQL with its ?1 placeholder, followed by nothing this test depends on.
  EXPECT_NE(lines[0].find("] Executing query: " + sql), std::string::npos);
  EXPECT_NE(lines[1].find("] Executing sql: " + sql), std::string::npos);
}

// A write has two possible outcomes in the log: one DEBUG line with the row count, or one ERROR
// line with SQLite's text. The loop checks that the one appears and the other does not.
TEST_F(StatementTest, WritesLogTheirCountOrExactlyOneRawError) {
  struct Case {
    std::string sql;
    std::vector<Value> values;
    std::string success_line;  // "" when the write must fail
    std::string error;
  };
  // The cases run in order on the same table. The UPDATE with id > 0 touches both rows, hence the
  // count of 2; deleting id 42 matches nothing and still succeeds with 0. The last two bring
  // correct counts of values and fail on constraints instead.
  const Case cases[] = {
      {"UPDATE t SET note = ?1 WHERE id > ?2",
       {std::string("y"), std::int64_t{0}},
       "t update successful, 2 rows affected",
       ""},
      {"DELETE FROM t WHERE id = ?1",
       {std::int64_t{42}},
       "t update successful, 0 rows affected",
       ""},
      // Too few and too many values fail before anything runs.
      {"DELETE FROM t WHERE id = ?1 OR id = ?2",
       {std::int64_t{1}},
       "",
       "Wrong number of parameters passed to query. Got 1, needed 2"},
      {"DELETE FROM t WHERE id = ?1",
       {std::int64_t{1}, std::int64_t{2}},
       "",
       "Wrong number of parameters passed to query. Got 2, needed 1"},
      {"INSERT INTO t (id, name) VALUES (?1, ?2)",
       {std::int64_t{1}, std::string("dup")},
       "",
       "UNIQUE constraint failed: t.id"},
      {"INSERT INTO t (id, name) VALUES (?1, ?2)",
       {std::int64_t{3}, std::monostate{}},
       "",
       "NOT NULL constraint failed: t.name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    // A new recorder for each case keeps lines of earlier cases out of the counts below.
    LogRecorder logs;
    auto changed = execute_write(db_, "db::test", c.sql, c.values, "t update successful, ");
    auto errors = logs.matching("][db::test][ERROR] Raw Sqlite error: ");
    auto successes = logs.matching(" rows affected");
    if (c.error.empty()) {
      ASSERT_TRUE(changed.ok()) << changed.error().chain();
      EXPECT_TRUE(errors.empty());
      ASSERT_EQ(successes.size(), 1u);
      EXPECT_NE(successes[0].find("[DEBUG] " + c.success_line), std::string::npos);
    } else {
      ASSERT_FALSE(changed.ok());
      EXPECT_EQ(changed.error().chain(), c.error);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("Raw Sqlite error: " + c.error), std::string::npos);
      EXPECT_TRUE(successes.empty());
    }
  }
  // The final table shows the UPDATE and nothing else: the refused deletes removed neither row,
  // and id 3 was not inserted.
  EXPECT_EQ(raw_.rows("SELECT id, name, note FROM t ORDER BY id"),
            (std::vector<std::string>{"1|one|y", "2|two|y"}));
}

TEST(TimeTest, WholeSecondsSinceTheEpoch) {
  using namespace std::chrono;
  const system_clock::time_point epoch{};
  struct Case {
    system_clock::time_point when;
    std::optional<std::int64_t> seconds;
  };
  // Fractions of a second are cut off, so 999 ms gives 0 and 1,700,000,000.5 s gives
  // 1,700,000,000. One millisecond before the epoch must give no value, whereas a plain cast,
  // which rounds towards zero, would give 0.
  const Case cases[] = {
      {epoch, 0},
      {epoch + milliseconds(999), 0},
      {epoch + seconds(1), 1},
      {epoch + seconds(1'700'000'000) + milliseconds(500), 1'700'000'000},
      {epoch - milliseconds(1), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(unix_seconds_at(c.when), c.seconds);

  std::int64_t before = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  std::int64_t now = now_unix_seconds();
  EXPECT_GE(now, before);
  // The clock may pass a second boundary between the two readings, so one second more is accepted.
  EXPECT_LE(now, before + 1);
}

}  // namespace
}  // namespace quillmark::db

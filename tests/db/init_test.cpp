// Start-up of the database on real files: a fresh start, a second start and the failures
// that must leave the file untouched (the failure path with its dialog is the wiring's:
// tests/lib/run/database_start_test.cpp).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <functional>

#include "db/connection/connection.h"
#include "db/connection/init.h"
#include "db/utils/statement.h"
#include "db_test_support.h"

namespace quillmark::db {
namespace {

using ::testing::ExitedWithCode;
using testing::LogRecorder;
using testing::RawDb;
using testing::read_file;
using testing::TempDir;

// "LEVEL message" of each line of `target`, in order.
std::vector<std::string> messages_of(const std::vector<std::string>& lines,
                                     std::string_view target) {
  // A recorded line holds its fields in brackets, with the target before the level, so the level
  // and the text can be cut out by position. Lines of other targets are skipped, and an empty
  // result means the target logged nothing.
  std::vector<std::string> out;
  // The brackets on both sides make the target match as a whole field: "][db::connection][" does
  // not match a longer target that merely begins with that name.
  std::string marker = "][" + std::string(target) + "][";
  for (const auto& line : lines) {
    auto at = line.find(marker);
    if (at == std::string::npos) continue;
    auto message = line.find("] ", at + marker.size());
    // The level runs from the end of the marker to the next "] ", and the text starts two
    // characters after that. With the 18-character marker of "db::connection" found at 30, "INFO"
    // starts at 48 and "] " is found at 52, so the level is 52 - 30 - 18 = 4 characters long and
    // the text starts at 54.
    out.push_back(line.substr(at + marker.size(), message - at - marker.size()) + " " +
                  line.substr(message + 2));
  }
  return out;
}

// Two levels of parent folder are absent here, so success depends on initialisation creating both.
// Standard output and the log are compared in full; the file is then inspected through a separate
// raw connection.
TEST(InitTest, FirstStartCreatesFolderFileSchemaAndWal) {
  TempDir dir;
  auto file = dir.path() / "missing" / "nested" / "quillmark.sqlite";
  LogRecorder logs;
  ::testing::internal::CaptureStdout();
  Status ready = initialize_database(file);
  // The capture ends before the first assertion, because a failing ASSERT returns from the test at
  // once and would leave standard output redirected.
  std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(ready.ok()) << ready.error().chain();

  EXPECT_EQ(out, "Database path: " + file.string() +
                     "\nSuccessfully connected to SQLite version: " + sqlite3_libversion() + "\n");
  // Comparing the whole list fixes the order of the lines and also fails if a further line appears
  // under this target.
  EXPECT_EQ(
      messages_of(logs.lines(), "db::connection"),
      (std::vector<std::string>{
          "INFO Database initialized at: " + file.string(),
          std::string("INFO Successfully connected to SQLite version: ") + sqlite3_libversion(),
          "INFO Database initialization completed successfully"}));
  // The schema version and WAL mode are both stored in the database file, so a connection that
  // took no part in the start-up can report them.
  RawDb raw(file);
  EXPECT_EQ(raw.scalar("PRAGMA user_version"), "1");
  EXPECT_EQ(raw.scalar("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.scalar("SELECT count(*) FROM sqlite_schema WHERE type = 'table'"), "8");
  // SQLite builds indexes of its own for the TEXT primary keys and stores NULL as their sql; the
  // filter leaves those out and counts the nine declared ones.
  EXPECT_EQ(raw.scalar("SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND sql NOT NULL"),
            "9");
}

TEST(InitTest, PathBytesThatAreNotUtf8AreShownAsReplacementCharacters) {
  TempDir dir;
  // A stray continuation byte and a truncated sequence become one U+FFFD each; an overlong
  // "/" is two bytes that each start nothing valid.
  auto file = dir.path() / "caf\xC3\xA9-\x80-\xE2\x82-\xC0\xAF" / "quillmark.sqlite";
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(initialize_database(file).ok());
  std::string out = ::testing::internal::GetCapturedStdout();
  // The valid two-byte "\xC3\xA9" passes through unchanged. The invalid bytes give four
  // replacement characters in total: one for \x80, one for \xE2\x82 and two for \xC0\xAF.
  std::string shown = dir.path().string() +
                      "/caf\xC3\xA9-\xEF\xBF\xBD-\xEF\xBF\xBD-\xEF\xBF\xBD\xEF\xBF\xBD/"
                      "quillmark.sqlite";
  // The version line follows on the same stream, so the comparison stops at the first line break.
  EXPECT_EQ(out.substr(0, out.find('\n')), "Database path: " + shown);
}

TEST(InitTest, SecondStartChangesNothing) {
  TempDir dir;
  auto file = dir.path() / "quillmark.sqlite";
  ASSERT_TRUE(initialize_database(file).ok());
  {
    // The block closes this connection before the second start, so the second start opens a file
    // nobody else is using.
    RawDb raw(file);
    raw.exec("INSERT INTO projects VALUES ('p1', 'u', 'Kept', NULL, NULL, 1, 2)");
    // Moves the inserted row from the log into the main file and cuts the log to zero length.
    raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  // Joins the stored CREATE statements into one string, so an altered, added or dropped
  // declaration shows up as a difference. group_concat skips the NULL sql of automatic indexes.
  const std::string kSchema = "SELECT group_concat(sql, ';') FROM sqlite_schema";
  // The temporary RawDb is destroyed at the end of this statement, so it holds no lock during the
  // second start.
  std::string schema_before = RawDb(file).scalar(kSchema);
  LogRecorder logs;
  ::testing::internal::CaptureStdout();
  Status again = initialize_database(file);
  ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(again.ok()) << again.error().chain();

  EXPECT_TRUE(logs.matching("Applying migration").empty());
  // The same number of lines as on a first start: a second start reports its path and version too,
  // and differs in applying no migration.
  EXPECT_EQ(messages_of(logs.lines(), "db::connection").size(), 3u);
  RawDb raw(file);
  EXPECT_EQ(raw.scalar(kSchema), schema_before);
  EXPECT_EQ(raw.rows("SELECT * FROM projects"),
            std::vector<std::string>{"p1|u|Kept|NULL|NULL|1|2"});
  EXPECT_EQ(raw.scalar("PRAGMA user_version"), "1");
}

// Each case prepares a file that initialisation must refuse without changing a byte.
TEST(InitTest, RefusedFilesStayUnchanged) {
  // `make` builds the file at the given path, and `outermost_contains` is looked for in the
  // outermost error message rather than in the whole chain.
  struct Case {
    std::string name;
    std::function<void(const std::filesystem::path&)> make;
    std::string outermost_contains;
  };
  // The newer schema carries version 2 where this program writes 1. The second file is 4106 bytes
  // of text without a SQLite header. The third keeps the default version 0, so the migration does
  // run and fails on its own CREATE TABLE; whatever it had done by then has to be rolled back for
  // the bytes to match.
  const Case cases[] = {
      {"newer schema",
       [](const auto& file) {
         RawDb raw(file);
         raw.exec("CREATE TABLE kept (x); INSERT INTO kept VALUES (1); PRAGMA user_version = 2");
       },
       "version 2"},
      {"not a database",
       [](const auto& file) {
         std::ofstream(file, std::ios::binary) << std::string(4096, 'x') << "plain text";
       },
       "file is not a database"},
      {"migration table already there",
       [](const auto& file) {
         RawDb raw(file);
         raw.exec("CREATE TABLE conversations (id TEXT); INSERT INTO conversations VALUES ('c')");
       },
       "table conversations already exists"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto file = dir.path() / "quillmark.sqlite";
    c.make(file);
    // Read after `make` has returned and closed its connection, so the bytes are the finished
    // file.
    std::string before = read_file(file);
    ::testing::internal::CaptureStdout();
    Status ready = initialize_database(file);
    ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(ready.ok());
    EXPECT_NE(ready.error().outermost().find(c.outermost_contains), std::string::npos)
        << ready.error().chain();
    // WAL mode is recorded in the file header, so this also catches a refusal that comes after the
    // journal mode was switched.
    EXPECT_EQ(read_file(file), before);
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
  }
}

TEST(InitTest, UnusablePathsFailWithTheSystemsMessage) {
  TempDir dir;
  // An ordinary file standing where a parent folder is needed makes creating that folder fail.
  std::ofstream(dir.path() / "plain-file") << "x";
  std::filesystem::create_directory(dir.path() / "a-directory");
  struct Case {
    std::filesystem::path file;
    std::string message;
  };
  const Case cases[] = {
      // The parent cannot be created: the operating system's message, nothing added.
      {dir.path() / "plain-file" / "quillmark.sqlite", "Not a directory"},
      // The path names a folder: SQLite's open error.
      {dir.path() / "a-directory", "unable to open database file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ::testing::internal::CaptureStdout();
    Status ready = initialize_database(c.file);
    ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(ready.ok());
    // The whole chain must equal the message, so a context line wrapped around the system's or
    // SQLite's text would fail the test.
    EXPECT_EQ(ready.error().chain(), c.message);
  }
}

// Two initialised databases exist side by side and one row goes into one of them. A connection
// that ignored its argument would give the same count for both.
TEST(InitTest, AConnectionOpensTheFileItIsHanded) {
  const DatabaseLocation& shared = testing::shared_database();
  TempDir dir;
  const DatabaseLocation other{dir.path() / "other" / "quillmark.sqlite"};
  ::testing::internal::CaptureStdout();
  Status ready = initialize_database(other.file);
  ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(ready.ok()) << ready.error().chain();
  RawDb(other.file)
      .exec(
          "INSERT INTO projects (id, user_id, name, created_at, updated_at) "
          "VALUES ('only-here', 'u', 'n', 1, 1)");

  auto count_in = [](const DatabaseLocation& database) {
    auto connection = get_connection(database);
    EXPECT_TRUE(connection.ok()) << connection.error().chain();
    return connection->call([](sqlite3* db) -> Result<std::string> {
      // The count is cast to TEXT because column_text refuses an Integer column instead of
      // converting it.
      QM_TRY_ASSIGN(Statement statement,
                    Statement::prepare(db,
                                       "SELECT CAST(count(*) AS TEXT) FROM projects "
                                       "WHERE id = 'only-here'"));
      return statement.map_one<std::string>(
          [](const Statement& row) { return row.column_text(0); });
    });
  };
  EXPECT_EQ(*count_in(other), "1");
  EXPECT_EQ(*count_in(shared), "0");
}

}  // namespace
}  // namespace quillmark::db

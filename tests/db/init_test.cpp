// Start-up of the database on real files: a fresh start, a second start, the failures
// that must leave the file untouched, and the failure path with its dialog and exit code.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <functional>

#include "db/connection/connection.h"
#include "db/connection/init.h"
#include "db_test_support.h"
#include "shell/app.h"

namespace quillmark::db {
namespace {

using ::testing::ExitedWithCode;
using testing::LogRecorder;
using testing::RawDb;
using testing::read_file;
using testing::TempDir;

// Records each message dialog as one line "title|text|kind|buttons" in a file, so a
// death test's parent can read what its child showed.
class RecordingDialogs : public shell::Dialogs {
 public:
  explicit RecordingDialogs(std::filesystem::path file) : file_(std::move(file)) {}
  bool message(const shell::MessageDialogOptions& options) override {
    std::ofstream out(file_, std::ios::app);
    out << options.title << "|" << options.text << "|"
        << (options.kind == shell::MessageKind::Info ? "info" : "other") << "|"
        << (options.buttons == shell::MessageButtons::Ok ? "ok" : "other") << "\n";
    return true;
  }
  std::optional<std::vector<std::filesystem::path>> open(const shell::FileDialogOptions&) override {
    return std::nullopt;
  }
  std::optional<std::filesystem::path> save(const shell::FileDialogOptions&) override {
    return std::nullopt;
  }

 private:
  std::filesystem::path file_;
};

class RecordingApp : public shell::App {
 public:
  explicit RecordingApp(std::filesystem::path dialog_file) : dialogs_(std::move(dialog_file)) {}
  const shell::Context& context() const override { std::abort(); }
  shell::Dialogs& dialogs() override { return dialogs_; }
  shell::Opener& opener() override { std::abort(); }
  shell::Clipboard& clipboard() override { std::abort(); }
  std::shared_ptr<shell::Window> get_window(std::string_view) override { return nullptr; }
  void exit(int) override { std::abort(); }

 private:
  RecordingDialogs dialogs_;
};

// "LEVEL message" of each line of `target`, in order.
std::vector<std::string> messages_of(const std::vector<std::string>& lines,
                                     std::string_view target) {
  std::vector<std::string> out;
  std::string marker = "][" + std::string(target) + "][";
  for (const auto& line : lines) {
    auto at = line.find(marker);
    if (at == std::string::npos) continue;
    auto message = line.find("] ", at + marker.size());
    out.push_back(line.substr(at + marker.size(), message - at - marker.size()) + " " +
                  line.substr(message + 2));
  }
  return out;
}

TEST(InitTest, FirstStartCreatesFolderFileSchemaAndWal) {
  TempDir dir;
  auto file = dir.path() / "missing" / "nested" / "quillmark.sqlite";
  LogRecorder logs;
  ::testing::internal::CaptureStdout();
  Status ready = prepare_database_file(file);
  std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(ready.ok()) << ready.error().chain();

  EXPECT_EQ(out, "Database path: " + file.string() +
                     "\nSuccessfully connected to SQLite version: " + sqlite3_libversion() + "\n");
  EXPECT_EQ(
      messages_of(logs.lines(), "db::connection"),
      (std::vector<std::string>{
          "INFO Database initialized at: " + file.string(),
          std::string("INFO Successfully connected to SQLite version: ") + sqlite3_libversion(),
          "INFO Database initialization completed successfully"}));
  RawDb raw(file);
  EXPECT_EQ(raw.scalar("PRAGMA user_version"), "1");
  EXPECT_EQ(raw.scalar("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.scalar("SELECT count(*) FROM sqlite_schema WHERE type = 'table'"), "8");
  EXPECT_EQ(raw.scalar("SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND sql NOT NULL"),
            "9");
}

TEST(InitTest, PathBytesThatAreNotUtf8AreShownAsReplacementCharacters) {
  TempDir dir;
  // A stray continuation byte and a truncated sequence become one U+FFFD each; an overlong
  // "/" is two bytes that each start nothing valid.
  auto file = dir.path() / "caf\xC3\xA9-\x80-\xE2\x82-\xC0\xAF" / "quillmark.sqlite";
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(prepare_database_file(file).ok());
  std::string out = ::testing::internal::GetCapturedStdout();
  std::string shown = dir.path().string() +
                      "/caf\xC3\xA9-\xEF\xBF\xBD-\xEF\xBF\xBD-\xEF\xBF\xBD\xEF\xBF\xBD/"
                      "quillmark.sqlite";
  EXPECT_EQ(out.substr(0, out.find('\n')), "Database path: " + shown);
}

TEST(InitTest, SecondStartChangesNothing) {
  TempDir dir;
  auto file = dir.path() / "quillmark.sqlite";
  ASSERT_TRUE(prepare_database_file(file).ok());
  {
    RawDb raw(file);
    raw.exec("INSERT INTO projects VALUES ('p1', 'u', 'Kept', NULL, NULL, 1, 2)");
    raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  const std::string kSchema = "SELECT group_concat(sql, ';') FROM sqlite_schema";
  std::string schema_before = RawDb(file).scalar(kSchema);
  LogRecorder logs;
  ::testing::internal::CaptureStdout();
  Status again = prepare_database_file(file);
  ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(again.ok()) << again.error().chain();

  EXPECT_TRUE(logs.matching("Applying migration").empty());
  EXPECT_EQ(messages_of(logs.lines(), "db::connection").size(), 3u);
  RawDb raw(file);
  EXPECT_EQ(raw.scalar(kSchema), schema_before);
  EXPECT_EQ(raw.rows("SELECT * FROM projects"),
            std::vector<std::string>{"p1|u|Kept|NULL|NULL|1|2"});
  EXPECT_EQ(raw.scalar("PRAGMA user_version"), "1");
}

// Each case prepares a file that initialisation must refuse without changing a byte.
TEST(InitTest, RefusedFilesStayUnchanged) {
  struct Case {
    std::string name;
    std::function<void(const std::filesystem::path&)> make;
    std::string outermost_contains;
  };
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
    std::string before = read_file(file);
    ::testing::internal::CaptureStdout();
    Status ready = prepare_database_file(file);
    ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(ready.ok());
    EXPECT_NE(ready.error().outermost().find(c.outermost_contains), std::string::npos)
        << ready.error().chain();
    EXPECT_EQ(read_file(file), before);
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
  }
}

TEST(InitTest, UnusablePathsFailWithTheSystemsMessage) {
  TempDir dir;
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
    Status ready = prepare_database_file(c.file);
    ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(ready.ok());
    EXPECT_EQ(ready.error().chain(), c.message);
  }
}

TEST(InitTest, ASecondInitialisationFailsAndKeepsTheStoredPath) {
  const auto& stored = testing::shared_database();
  TempDir dir;
  auto other = dir.path() / "other" / "quillmark.sqlite";
  Status again = initialize_database(other);
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error().chain(), "Database path already initialized");
  EXPECT_EQ(*database_path(), stored);
  EXPECT_FALSE(std::filesystem::exists(other.parent_path()));
  EXPECT_EQ(set_database_path(other).error().chain(), "Database path already initialized");
  EXPECT_EQ(*database_path(), stored);
}

TEST(InitDeathTest, ConnectionBeforeInitialisationIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no path stored yet
  EXPECT_EXIT((void)get_connection(), ExitedWithCode(101), "^Database path not initialized\n$");
}

// The whole start-up through the App, in a child process with its own data home.
class InitDatabaseDeathTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }

  // Runs init_database in a child with XDG_DATA_HOME=`data_home`; a success exits 0.
  void start(const std::filesystem::path& data_home, int code, const std::string& stderr_text) {
    EXPECT_EXIT(
        {
          setenv("XDG_DATA_HOME", data_home.c_str(), 1);
          log::add_sink([this](std::string_view line) {
            std::ofstream(log_file_, std::ios::app) << line << "\n";
          });
          RecordingApp app(dialog_file_);
          init_database(app);
          std::exit(0);
        },
        ExitedWithCode(code), stderr_text);
  }

  TempDir dir_;
  std::filesystem::path dialog_file_ = dir_.path() / "dialogs.txt";
  std::filesystem::path log_file_ = dir_.path() / "log.txt";
  std::filesystem::path data_dir_ = dir_.path() / "data" / "com.quillmark.app";
};

TEST_F(InitDatabaseDeathTest, FreshHomeGetsItsDatabase) {
  start(dir_.path() / "data", 0, "");
  EXPECT_EQ(RawDb(data_dir_ / "quillmark.sqlite").scalar("PRAGMA user_version"), "1");
  EXPECT_FALSE(std::filesystem::exists(dialog_file_));
}

TEST_F(InitDatabaseDeathTest, NewerSchemaShowsTheDialogAndStops) {
  std::filesystem::create_directories(data_dir_);
  auto file = data_dir_ / "quillmark.sqlite";
  RawDb(file).exec("PRAGMA user_version = 2");
  std::string before = read_file(file);

  start(dir_.path() / "data", 101, "^Cannot continue without database: Database schema version 2 ");

  std::string dialog = read_file(dialog_file_);
  EXPECT_EQ(
      dialog.rfind("Database Error|Failed to initialize database: Database schema version 2 ", 0),
      0u)
      << dialog;
  EXPECT_NE(dialog.find("|info|ok\n"), std::string::npos) << dialog;
  EXPECT_NE(read_file(log_file_).find("][quillmark][ERROR] Database initialization failed: "
                                      "Database schema version 2 "),
            std::string::npos);
  EXPECT_EQ(read_file(file), before);
}

TEST_F(InitDatabaseDeathTest, DataFolderFailuresStopWithoutADialog) {
  std::ofstream(dir_.path() / "plain-file") << "x";
  start(dir_.path() / "plain-file", 101, "^Failed to create app data directory\n$");
  EXPECT_FALSE(std::filesystem::exists(dialog_file_));

  EXPECT_EXIT(
      {
        unsetenv("XDG_DATA_HOME");
        unsetenv("HOME");
        RecordingApp app(dialog_file_);
        init_database(app);
        std::exit(0);
      },
      ExitedWithCode(101), "^Failed to get app data directory\n$");
  EXPECT_FALSE(std::filesystem::exists(dialog_file_));
}

}  // namespace
}  // namespace quillmark::db

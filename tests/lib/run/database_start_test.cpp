// The database's start-up through the App, in a child process with its own data home: a
// fresh home, the failure path with its dialog and exit code, and the data-folder failures
// that stop without one.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>

#include "db/connection/init.h"
#include "db/db_test_support.h"
#include "lib/run/database_start.h"
#include "shell/app.h"

namespace quillmark::db {
namespace {

using ::testing::ExitedWithCode;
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

// The whole start-up through the App, in a child process with its own data home.
class InitDatabaseDeathTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }

  // Runs the start-up in a child with XDG_DATA_HOME=`data_home`; a success exits 0.
  void start(const std::filesystem::path& data_home, int code, const std::string& stderr_text) {
    EXPECT_EXIT(
        {
          setenv("XDG_DATA_HOME", data_home.c_str(), 1);
          log::add_sink([this](std::string_view line) {
            std::ofstream(log_file_, std::ios::app) << line << "\n";
          });
          RecordingApp app(dialog_file_);
          run::start_database(app, locate_database());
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
        run::start_database(app, locate_database());
        std::exit(0);
      },
      ExitedWithCode(101), "^Failed to get app data directory\n$");
  EXPECT_FALSE(std::filesystem::exists(dialog_file_));
}

}  // namespace
}  // namespace quillmark::db

#pragma once
// Helpers for the database tests: a private temporary folder, direct SQLite access to
// inspect files independently of the layer under test, and a log recorder.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "common/log.h"
#include "db/connection/connection.h"
#include "db/connection/init.h"
#include "support/temp_home.h"

namespace quillmark::db::testing {

using quillmark::testing::read_file;
using quillmark::testing::TempDir;

// A plain SQLite connection for setting up and inspecting files.
class RawDb {
 public:
  explicit RawDb(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
    // The program's own connection may still be closing after its reply: wait for it, as
    // the program's connections do, instead of failing with "database is locked".
    sqlite3_busy_timeout(db_, 5000);
  }
  ~RawDb() { sqlite3_close_v2(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (message ? message : "?");
    }
    sqlite3_free(message);
  }

  // Every row, each column as text ("NULL" for NULL), joined by "|".
  std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return out;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        if (i) row += "|";
        const auto* text = sqlite3_column_text(stmt, i);
        row += text ? reinterpret_cast<const char*>(text) : "NULL";
      }
      out.push_back(row);
    }
    sqlite3_finalize(stmt);
    return out;
  }

  std::string scalar(const std::string& sql) {
    auto all = rows(sql);
    return all.empty() ? "<no row>" : all.front();
  }

  sqlite3* get() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

struct LogRecord {
  std::string line;
};

// Collects formatted log lines while alive.
class LogRecorder {
 public:
  LogRecorder() {
    id_ = log::add_sink([this](std::string_view line) {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  ~LogRecorder() { log::remove_sink(id_); }
  std::vector<std::string> lines() const {
    log::flush();
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Lines containing `needle`.
  std::vector<std::string> matching(std::string_view needle) const {
    std::vector<std::string> out;
    for (const auto& line : lines()) {
      if (line.find(needle) != std::string::npos) out.push_back(line);
    }
    return out;
  }

 private:
  int id_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// One initialised database in a private folder, made on first use and shared by the
// tests that open connections, so they run in any order in one process.
inline const DatabaseLocation& shared_database() {
  static TempDir dir;
  static const DatabaseLocation database = [] {
    DatabaseLocation made{dir.path() / "quillmark.sqlite"};
    ::testing::internal::CaptureStdout();
    Status ready = initialize_database(made.file);
    ::testing::internal::GetCapturedStdout();
    if (!ready) ADD_FAILURE() << ready.error().chain();
    return made;
  }();
  return database;
}

// Number of threads of this process.
inline std::size_t thread_count() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

}  // namespace quillmark::db::testing
